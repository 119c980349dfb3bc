/*
 * Builds the shared database of technology categories, folders and technologies from token
 * readers, and answers whether a country may research a technology. ReadTopObjects empties the
 * database and fills the categories and folders; LoadTechnologyDatabase then makes a technology
 * for each block of the technology files, and ReadField resolves the names inside it against those
 * tables. The sub-unit types and buildings must be loaded before the technologies, because the
 * constructor sizes arrays by the sub-unit count and the fields look both up. Reading also writes
 * links back into sub-unit types and buildings, which RemoveTechnologies undoes before it deletes
 * the technologies.
 */
#include "source/economy/technology.h"

#include <algorithm>
#include <iterator>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "morvanelib/tokens/token.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/common/datafile.h"
#include "source/common/fieldreading.h"
#include "source/common/localisedtext.h"
#include "source/config/directorysettings.h"
#include "source/country/country.h"
#include "source/country/countrytag.h"
#include "source/economy/technologystatus.h"
#include "source/map/building.h"
#include "source/script/eventscope.h"
#include "source/script/trigger.h"
#include "source/units/subunitdatabase.h"

namespace {

std::unique_ptr<CTechnologyDataBase> g_technologyDataBase;

// The words of a brace list, each a new entry with the next index after
// the null object.
template <class T>
void ReadTopObjectList(CTokenReader& reader, CTechnologyTopObjectTable<T>& table)
{
    // The null object goes in before the value is checked, so index 0 is filled even when the
    // value is no block.
    table.AddNull();
    if (!IsBlockValue(reader))
        return;
    CArray<CString> keys;
    reader.ReadStringList(keys);
    // The size is read before Add raises it: with the null object at 0, the first word gets index
    // 1 and the second index 2.
    for (const CString& key : keys)
        table.Add(new T(key, table.GetSize()));
}

CString ValueText(const CTokenReader& reader)
{
    return CString(reader.GetValue().text);
}

// "Unkown <what> '<name>' in <file>:<line>", the loader's words for a key
// that names nothing.
void LogUnknown(const CTokenReader& reader, const char* what, const CString& name)
{
    CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Unkown " << what << " '" << name << "' in "
                                              << reader.GetFileName() << ":" << reader.GetLineNumber() << "\n";
}

// One element per sub-unit type, so that a type's index is its position in each modifier array.
CArray<CFixedPoint> SubUnitSizedArray()
{
    CArray<CFixedPoint> values;
    values.SetSize(GetSubUnitDataBase().GetCount());
    return values;
}

// A value that is no block leaves the array as it was.
void ReadModifierList(CTokenReader& reader, CArray<CFixedPoint>& values)
{
    if (IsBlockValue(reader))
        reader.ReadFixedPointVector(values);
}

// The category or folder that the value names; one that names none is
// logged and the previous one kept.
template <class T>
void TakeNamed(const CTokenReader& reader, const char* what,
               T* (CTechnologyDataBase::*find)(const CString&) const, const T*& target)
{
    // The database's Find gives a null pointer for an unknown name, so the target is set only on a
    // hit. As the constructor starts the fields with null objects, they never become null pointers
    // here.
    const CString name = ValueText(reader);
    if (T* found = (GetTechnologyDataBase().*find)(name))
        target = found;
    else
        LogUnknown(reader, what, name);
}

// The technology's own keys whose value is one word or number: a block in
// their place is passed over whole, so that its pairs are not taken for the
// technology's.
bool TakesSingleValue(int key)
{
    // The keys left out, such as the modifier lists, the research bonus and the allow conditions,
    // take a block and so must not be listed here.
    static constexpr int kSingleValueKeys[] = {
        kKeywordId,           kKeywordDifficulty, kKeywordOnCompletion, kKeywordStartYear,
        kKeywordFirstOffset,  kKeywordAdditionalOffset, kKeywordCanUpgrade, kKeywordFolder,
        kKeywordActivateUnit, kKeywordActivateBuilding, kKeywordChange,
    };
    return std::find(std::begin(kSingleValueKeys), std::end(kSingleValueKeys), key) != std::end(kSingleValueKeys);
}

} // namespace

// The name is looked up once, here, while GetShortName looks its text up at each call.
CTechnologyTopObject::CTechnologyTopObject(const CString& key, int index)
    : m_keywordId(GetOrAddKeywordId(key)),
      m_key(key),
      m_name(GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key)),
      m_index(index)
{
}

CString CTechnologyTopObject::GetShortName() const
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), m_key + "_short");
}

// Fields that a file may leave out start with the null objects, so the getters for category,
// folder, unit and building have something to return for a technology that names none.
CTechnology::CTechnology(const CString& key, int index)
    : m_keywordId(GetOrAddKeywordId(key)),
      m_key(key),
      m_name(GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key)),
      m_index(index),
      m_allow(std::make_unique<CAndTrigger>()),
      m_onCompletion(GetNullTechnologyCategory()),
      m_folder(GetNullTechnologyFolder()),
      m_buildCostIC(SubUnitSizedArray()),
      m_buildCostMP(SubUnitSizedArray()),
      m_buildTime(SubUnitSizedArray()),
      m_activateUnit(GetNullSubUnitDefinition()),
      m_activateBuilding(GetNullBuilding())
{
}

CTechnology::~CTechnology()
{
    // The list holds plain pointers that ReadUnitBlock released into it, so the blocks are freed
    // here.
    m_unitBlocks.DeleteAll();
}

CString CTechnology::GetShortName() const
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), m_key + "_short");
}

void CTechnology::ReadField(CTokenReader& reader, int key)
{
    if (TakesSingleValue(key) && reader.GetValue().type == kTokenOpenBrace) {
        LogDataError(reader, CString("'") + reader.GetKey().text + "' wants a single value");
        reader.SkipValue();
        return;
    }
    switch (key) {
    case kKeywordId:
        CheckId(reader);
        break;
    case kKeywordDifficulty:
        reader.ReadInt(m_difficulty);
        break;
    case kKeywordOnCompletion:
        TakeNamed(reader, "on_completion", &CTechnologyDataBase::GetCategoryByName, m_onCompletion);
        break;
    case kKeywordResearchBonusFrom:
        ReadResearchBonus(reader);
        break;
    case kKeywordStartYear:
        reader.ReadInt(m_startYear);
        break;
    case kKeywordFirstOffset:
        reader.ReadInt(m_firstOffset);
        break;
    case kKeywordAdditionalOffset:
        reader.ReadInt(m_additionalOffset);
        break;
    case kKeywordCanUpgrade:
        // Any word but yes turns the flag off, while a technology without the key keeps the
        // default of true. The same holds for the change flag below.
        m_canUpgrade = reader.GetValue().IsType(kKeywordYes);
        break;
    case kKeywordBuildCostIcModifier:
        ReadModifierList(reader, m_buildCostIC);
        break;
    case kKeywordBuildCostMpModifier:
        ReadModifierList(reader, m_buildCostMP);
        break;
    case kKeywordBuildTimeModifier:
        ReadModifierList(reader, m_buildTime);
        break;
    case kKeywordFolder:
        TakeNamed(reader, "folder", &CTechnologyDataBase::GetFolderByName, m_folder);
        break;
    case kKeywordActivateUnit:
        ReadActivateUnit(reader);
        break;
    case kKeywordActivateBuilding:
        ReadActivateBuilding(reader);
        break;
    case kKeywordChange:
        m_change = reader.GetValue().IsType(kKeywordYes);
        break;
    case kKeywordAllow:
        ReadBlockInto(reader, *m_allow);
        break;
    default:
        // Sub-unit types are found by the key's text, not by a case above, so they are tried
        // first; what is no valid type goes on to the base class's ReadToken.
        if (!ReadUnitBlock(reader))
            ReadToken(reader, key);
        break;
    }
}

// The id in the file is only compared: the index given at loading stays in force, and a difference
// is logged. The first technology loaded has index 1, for instance, so its id should be 1.
void CTechnology::CheckId(CTokenReader& reader)
{
    int id = m_index;
    reader.ReadInt(id);
    if (id != m_index)
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Mismatch in technology id's \n";
}

void CTechnology::ReadResearchBonus(CTokenReader& reader)
{
    ReadEachField(reader, [this](CTokenReader& pairReader, int) {
        const CString name(pairReader.GetKey().text);
        const CTechnologyCategory* category = GetTechnologyDataBase().GetCategoryByName(name);
        if (!category) {
            LogUnknown(pairReader, "research_bonus_from", name);
            // The weight of an unknown category must be passed over, or the reader would not be at
            // the next pair.
            pairReader.SkipValue();
            return;
        }
        CFixedPoint weight;
        pairReader.ReadFixedPoint(weight);
        // Entries are appended without a search for the category, so one named twice has two
        // entries.
        m_researchBonus.AddTail({category, weight});
    });
}

// A name that finds no type keeps the previous unit, and unlike in TakeNamed nothing is logged
// here.
void CTechnology::ReadActivateUnit(CTokenReader& reader)
{
    if (const CSubUnitDefinition* type = GetSubUnitDataBase().GetSubUnit(ValueText(reader)))
        m_activateUnit = type;
}

void CTechnology::ReadActivateBuilding(CTokenReader& reader)
{
    if (CBuilding* building = GetBuildingDataBase().GetBuildingByName(ValueText(reader))) {
        m_activateBuilding = building;
        // The link goes both ways, so RemoveTechnologies has to clear the building's side before
        // this technology is deleted.
        building->SetEnablingTechnology(this);
    }
}

// A block named after a sub-unit type: what one level adds to that type.
bool CTechnology::ReadUnitBlock(CTokenReader& reader)
{
    CSubUnitDefinition* type = GetSubUnitDataBase().FindForUpdate(CString(reader.GetKey().text));
    // False leaves the value unread, so that ReadField can hand the same pair to ReadToken.
    if (!type || !type->IsValid())
        return false;
    // The increments go into a separate definition with the type's key and index, so the type's
    // own values are not changed by the reading.
    auto block = std::make_unique<CSubUnitDefinition>(type->GetKey(), type->GetIndex());
    // Only a block that was read is linked to the type and kept; otherwise the unique_ptr frees
    // it. The key counts as handled either way, so ReadToken does not get it as well.
    if (ReadBlockInto(reader, *block)) {
        type->AddTechnology(this);
        m_unitBlocks.AddTail(block.release());
    }
    return true;
}

bool CTechnology::HasUnitBlock(const CSubUnitDefinition& type) const
{
    for (const auto* node = m_unitBlocks.GetHead(); node; node = node->next) {
        // The blocks are objects of their own, so they are matched by index and not by address.
        if (node->value->GetIndex() == type.GetIndex())
            return true;
    }
    return false;
}

bool CTechnology::HasAllowConditions() const
{
    return !m_allow->IsEmpty();
}

// The level matters only where the additional offset is 0: at level 1 such a technology is
// refused, while one with an offset of 2 goes on to its allow conditions. A tag without a country
// skips the level test.
bool CTechnology::CanResearch(const CCountryTag& tag) const
{
    const CCountry* country = tag.GetCountry();
    if (IsOneLevelOnly() && country && country->GetTechnologyStatus().GetLevel(*this) > 0)
        return false;
    CEventScope scope(0);
    scope.SetCountry(tag);
    return m_allow->IsTrue(scope);
}

CTechnologyDataBase::CTechnologyDataBase()
    : m_categories(GetNullTechnologyCategory()),
      m_folders(GetNullTechnologyFolder()),
      m_technologies(GetNullTechnology())
{
}

const CArray<CTechnologyCategory*>& CTechnologyDataBase::GetCategories()
{
    return GetTechnologyDataBase().m_categories.GetAll();
}

const CArray<CTechnology*>& CTechnologyDataBase::GetTechnologies()
{
    return GetTechnologyDataBase().m_technologies.GetAll();
}

const CTechnology* CTechnologyDataBase::GetTechnologyByName(const CString& name) const
{
    return m_technologies.Find(name);
}

// The sub-unit types and buildings forget the technologies first, which
// they point at.
void CTechnologyDataBase::RemoveTechnologies()
{
    const CArray<CSubUnitDefinition*>& types = GetSubUnitDataBase().GetSubUnitList();
    for (int index = 1; index < types.GetSize(); ++index)
        types.GetAt(index)->RemoveTechnologies();
    const CBuildingDataBase& buildings = GetBuildingDataBase();
    for (int index = 0; index < buildings.GetBuildingCount(); ++index)
        buildings.GetBuilding(index)->SetEnablingTechnology(nullptr);
    // This deletes the technologies, so pointers to them kept elsewhere are no longer valid. The
    // null technology is not deleted, and it returns to index 0 so that the next one loaded gets
    // index 1.
    m_technologies.RemoveAll();
    m_technologies.AddNull();
}

void CTechnologyDataBase::LoadFile(CTokenReader& reader)
{
    int count = 0;
    while (NextBlockEntry(reader)) {
        // The index is the table's size, so numbering runs on across files: after a first file
        // with two technologies, the next file starts at 3.
        auto* technology = new CTechnology(reader.GetKey().text, m_technologies.GetSize());
        // The technology is added before its body is read, so the table already owns it and a
        // lookup by its key during the reading finds it.
        m_technologies.Add(technology);
        reader.ReadObject(technology);
        ++count;
    }
    CLogStream(__FILE__, __LINE__, LOG_SETUP)
        << "TECHNOLOGIES loaded " << reader.GetFileName() << "' #" << count << "\n";
}

void CTechnologyDataBase::ReadTopObjects(CTokenReader& reader)
{
    // The technology files put the null technology back.
    RemoveTechnologies();
    // Technologies go before the categories and folders that they point at. This also takes out
    // the null entry, so until LoadTechnologyDatabase runs the technology count is 0 and no index
    // is valid.
    m_technologies.RemoveAll();
    m_categories.RemoveAll();
    m_folders.RemoveAll();
    // A table gets its null object only when its key is read, so a file without "folders" leaves
    // the folder table empty.
    ReadPairs(reader, [this](CTokenReader& pairReader, int key) {
        switch (key) {
        case kKeywordCategories:
            ReadTopObjectList(pairReader, m_categories);
            break;
        case kKeywordFolders:
            ReadTopObjectList(pairReader, m_folders);
            break;
        default:
            CLogStream(__FILE__, __LINE__, LOG_ERROR)
                << "Unknown top object <" << pairReader.GetKey().text << "> in technology database.\n";
            pairReader.SkipValue();
            break;
        }
    });
}

CTechnologyDataBase& GetTechnologyDataBase()
{
    if (!g_technologyDataBase)
        g_technologyDataBase = std::make_unique<CTechnologyDataBase>();
    return *g_technologyDataBase;
}

void DestroyTechnologyDataBase()
{
    // The null objects live outside the database and survive this; a later GetTechnologyDataBase
    // makes a new, empty one.
    g_technologyDataBase.reset();
}

CTechnologyCategory* GetNullTechnologyCategory()
{
    // There must be one instance only, as the table compares addresses with it to tell which entry
    // it must not delete.
    static CNullTechnologyCategory nullCategory;
    return &nullCategory;
}

CTechnologyFolder* GetNullTechnologyFolder()
{
    static CNullTechnologyFolder nullFolder;
    return &nullFolder;
}

CTechnology* GetNullTechnology()
{
    static CNullTechnology nullTechnology;
    return &nullTechnology;
}

void ReadTechnologyTopObjects(std::unique_ptr<CTokenReader> reader)
{
    GetTechnologyDataBase().ReadTopObjects(*reader);
}

void LoadTechnologyDatabase()
{
    CTechnologyDataBase& dataBase = GetTechnologyDataBase();
    dataBase.RemoveTechnologies();
    // With the base files first, a mod's technology is added after a base one of the same key and
    // is the one found by name, though both keep their indexes.
    const CList<CString> paths = GetDirectorySettings()->ListFilesBaseFirst(kFolderTechnologies, "", ".txt");
    for (const auto* node = paths.GetHead(); node; node = node->next)
        dataBase.LoadFile(*OpenDataFile(node->value));
}
