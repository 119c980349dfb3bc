/*
 * Reads the building types from a token stream and serves them by name and index. Load puts the
 * null building at index 0, adds one CBuilding per block, and turns names of other buildings into
 * pointers once all are read. Completion categories are looked up by a separate call, as they come
 * from the technology database. The database owns its types except the null building, so it has to
 * be destroyed before DestroyNullBuilding is called.
 */
#include "source/map/building.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/platform/processholder.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/common/datafile.h"
#include "source/common/localisedtext.h"
#include "source/economy/technology.h"
#include "source/modifiers/modifiertype.h"

namespace {

std::unique_ptr<CBuildingDataBase> g_buildingDataBase;
CProcessHolder<CNullBuilding> g_nullBuilding;

bool IsYes(const CTokenReader& reader)
{
    // Any value other than the yes keyword counts as false.
    return reader.GetValue().IsType(kKeywordYes);
}

// Unknown names and the type itself are reported and dropped.
void ResolveList(const CBuildingDataBase& dataBase, const CString& ownName,
                 CArray<CString>& names, CArray<CBuilding*>& buildings, const char* listName,
                 const char* selfName)
{
    for (const CString& name : names) {
        CBuilding* building = dataBase.GetBuildingByName(name);
        if (!building) {
            CLogStream(__FILE__, __LINE__, LOG_ERROR)
                << "Unknown building '" << name << "' referred to in " << listName
                << " list.\n";
        } else if (name == ownName) {
            CLogStream(__FILE__, __LINE__, LOG_ERROR)
                << "Building '" << name << "' defined as its own " << selfName << ".\n";
        } else {
            buildings.Add(building);
        }
    }
    // Once resolved the names are gone, so a second call adds no duplicates.
    names.RemoveAll();
}

} // namespace

CBuilding::CBuilding(const CString& name, int index)
    : m_keywordId(GetOrAddKeywordId(name)),
      m_name(name),
      m_displayName(GetLocalisedText(CSourceLocation(__FILE__, __LINE__), name)),
      m_index(index),
      m_completionCategory(GetNullTechnologyCategory())
{
}

void CBuilding::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordCapital:
        m_isCapital = IsYes(reader);
        break;
    case kKeywordPort:
        m_isPort = IsYes(reader);
        break;
    case kKeywordOnmap:
        m_isOnMap = IsYes(reader);
        break;
    case kKeywordVisibility:
        m_visibility = IsYes(reader);
        break;
    case kKeywordConfirm:
        reader.ReadBool(m_confirm);
        break;
    case kKeywordOrientation:
        reader.ReadBool(m_orientation);
        break;
    case kKeywordCost:
        reader.ReadFixedPoint(m_cost);
        break;
    case kKeywordTime:
        reader.ReadInt(m_time);
        break;
    case kKeywordMaxLevel:
        reader.ReadInt(m_maxLevel);
        break;
    case kKeywordOnCompletion:
        // Kept as text until ResolveCompletionCategory looks it up.
        reader.ReadString(m_onCompletion, false);
        break;
    case kKeywordCompletionSize:
        reader.ReadFixedPoint(m_completionSize);
        break;
    case kKeywordPrerequisites:
        if (ExpectBlock(reader))
            reader.ReadStringList(m_prerequisiteNames);
        break;
    case kKeywordNotIfXExists:
        if (ExpectBlock(reader))
            reader.ReadStringList(m_notIfExistsNames);
        break;
    default:
        // A key that names a modifier sets the building's single effect; a second such key
        // replaces the first. Other unknown keys are skipped with their value.
        if (const CModifierDefinition* effect = FindModifierDefinitionByKeyword(key)) {
            type = effect;
            reader.ReadFixedPoint(value);
        } else {
            reader.SkipValue();
        }
    }
}

CString CBuilding::GetShortName() const
{
    // For the name "fort" the text key is "fort_short".
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), m_name + "_short");
}

CString CBuilding::GetEffectsText() const
{
    CModifier effect;
    effect.AddValue(*this);
    return effect.GetDescription();
}

void CBuilding::ResolveNames(const CBuildingDataBase& dataBase)
{
    ResolveList(dataBase, m_name, m_prerequisiteNames, m_prerequisites, "prerequisited",
                "prerequisit");
    ResolveList(dataBase, m_name, m_notIfExistsNames, m_notIfExists, "not-if", "not-if");
}

void CBuilding::ResolveCompletionCategory()
{
    // An unknown name leaves the null category from the constructor in place.
    if (const CTechnologyCategory* category =
            GetTechnologyDataBase().GetCategoryByName(m_onCompletion))
        m_completionCategory = category;
}

CBuilding* GetNullBuilding()
{
    return &g_nullBuilding.Get();
}

void DestroyNullBuilding()
{
    g_nullBuilding.Release();
}

// Both start at the null building, so callers get an object even when nothing has been loaded.
CBuildingDataBase::CBuildingDataBase()
    : m_navalBaseType(GetNullBuilding()), m_airBaseType(GetNullBuilding())
{
}

CBuildingDataBase::~CBuildingDataBase()
{
    RemoveAll();
}

void CBuildingDataBase::Load(std::unique_ptr<CTokenReader> reader)
{
    RemoveAll();
    // Must be added first to get index 0; the types read below then count from 1, as each takes
    // the list's size before it is added.
    Add(GetNullBuilding());
    // RemoveAll has deleted the types these may have pointed to.
    m_navalBaseType = m_airBaseType = GetNullBuilding();

    while (NextBlockEntry(*reader)) {
        CBuilding* building = new CBuilding(reader->GetKey().text, m_buildings.GetSize());
        Add(building);
        reader->ReadObject(building);
        // If several types have this effect, the last one in the file is kept.
        if (building->type->GetIndex() == kModifierNavalCapacity)
            m_navalBaseType = building;
        if (building->type->GetIndex() == kModifierAirCapacity)
            m_airBaseType = building;
    }

    // Waits for the whole file, since a list may name a building defined further down.
    for (CBuilding* building : m_buildings)
        building->ResolveNames(*this);
    for (CBuilding* building : m_buildings) {
        CLogStream(__FILE__, __LINE__, LOG_SETUP)
            << "Building #" << building->GetIndex() << " tag = " << building->GetKey()
            << " name = " << building->GetName() << "\n";
    }
}

void CBuildingDataBase::ResolveCompletionCategories()
{
    for (CBuilding* building : m_buildings)
        building->ResolveCompletionCategory();
}

void CBuildingDataBase::RemoveAll()
{
    // Emptied while the buildings still exist, because the table's keys are read from them.
    m_names.RemoveAll();
    for (CBuilding* building : m_buildings) {
        // The null building belongs to its process holder and outlives a reload.
        if (building != GetNullBuilding())
            delete building;
    }
    m_buildings.RemoveAll();
}

void CBuildingDataBase::Add(CBuilding* building)
{
    // Of two equal names both stay in the index list, though a lookup by name gives one.
    m_names.Insert(building);
    m_buildings.Add(building);
}

CBuildingDataBase& GetBuildingDataBase()
{
    // Made empty on first use, and again on the first use after DestroyBuildingDataBase; Load has
    // to fill it.
    if (!g_buildingDataBase)
        g_buildingDataBase = std::make_unique<CBuildingDataBase>();
    return *g_buildingDataBase;
}

void DestroyBuildingDataBase()
{
    g_buildingDataBase.reset();
}
