/*
 * Holds the sub-unit types read from the unit files and finds them by key, by index or by fixed
 * slot. A load empties the database and then adds the types file by file, so an index is the
 * type's position in the list, with the null type at 0. The list owns the types other than the
 * null one; the key table and the slots only point to them. A reset or reload therefore
 * invalidates pointers to file types taken earlier.
 */
#include "source/units/subunitdatabase.h"

#include <memory>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/common/datafile.h"
#include "source/config/directorysettings.h"

namespace {

// The position in this table is the slot, so it must follow ESubUnitSlot exactly: "hq_brigade"
// stands at 18, the value of kSlotHq.
const char* const kSlotKeys[kSubUnitSlotCount] = {
    "armor_brigade",      "infantry_brigade", "motorized_brigade",   "mechanized_brigade",
    "bergsjaeger_brigade", "marine_brigade",  "paratrooper_brigade", "police_brigade",
    "garrison_brigade",   "militia_brigade",  "tactical_bomber",     "cas",
    "cag",                "strategic_bomber", "naval_bomber",        "interceptor",
    "multi_role",         "transport_plane",  "hq_brigade",          "cavalry_brigade",
    "anti_tank_brigade",  "light_armor_brigade", "transport_ship",   "submarine",
    "nuclear_submarine",  "battleship",       "battlecruiser",       "heavy_cruiser",
    "light_cruiser",      "destroyer",        "carrier",
};

std::unique_ptr<CSubUnitDataBase> g_subUnitDataBase;

} // namespace

CSubUnitDataBase::CSubUnitDataBase()
{
    Reset();
}

CSubUnitDataBase::~CSubUnitDataBase()
{
    RemoveAll();
}

void CSubUnitDataBase::Reset()
{
    RemoveAll();
    // Slots start at the null type, so a fixed type that no file defines can still be
    // dereferenced.
    m_slots.fill(GetNullSubUnitDefinition());
    // The null type is never changed through the database.
    Add(const_cast<CSubUnitDefinition*>(GetNullSubUnitDefinition()));
}

void CSubUnitDataBase::RemoveAll()
{
    // The key table goes first so that it never points to a deleted type.
    m_names.RemoveAll();
    for (CSubUnitDefinition* type : m_types) {
        if (type != GetNullSubUnitDefinition())
            delete type;
    }
    m_types.RemoveAll();
}

void CSubUnitDataBase::Add(CSubUnitDefinition* type)
{
    m_types.Add(type);
    m_names.Insert(type);
}

void CSubUnitDataBase::TakeSlot(CSubUnitDefinition* type)
{
    for (int slot = 0; slot < kSubUnitSlotCount; ++slot) {
        // A later type with the same key takes the slot over, as it does in the key lookup.
        if (type->GetKey() == kSlotKeys[slot])
            m_slots[slot] = type;
    }
}

void CSubUnitDataBase::LoadFile(CTokenReader& reader)
{
    int count = 0;
    while (NextBlockEntry(reader)) {
        // The index is the list's size before the type is added: with only the null type present,
        // the first type read gets 1.
        auto type = std::make_unique<CSubUnitDefinition>(reader.GetKey().text, m_types.GetSize());
        reader.ReadObject(type.get());
        TakeSlot(type.get());
        Add(type.release());
        ++count;
    }
    CLogStream(__FILE__, __LINE__, LOG_SETUP)
        << "UNITS loaded " << reader.GetFileName() << "' #" << count << "\n";
}

int CSubUnitDataBase::GetPlanCountType(int index) const
{
    const CSubUnitDefinition& type = *GetByIndex(index);
    const CFixedPoint softnessLimit = CFixedPoint(0.5);
    if (type.IsShip()) {
        if (type.IsCarrier())
            return GetFixedType(kSlotCarrier)->GetIndex();
        // Tested before the capital ships, so that a heavy cruiser flagged as capital keeps its
        // own count.
        if (type.GetIndex() == GetFixedType(kSlotHeavyCruiser)->GetIndex())
            return type.GetIndex();
        if (type.IsCapitalShip())
            return GetFixedType(kSlotBattleship)->GetIndex();
        if (!type.IsTransport() && !type.IsSub())
            return GetFixedType(kSlotDestroyer)->GetIndex();
    }
    if (type.IsRegiment()) {
        // Hardness decides first, so even a headquarters below the limit counts as armour.
        if (type.GetSoftness() < softnessLimit)
            return GetFixedType(kSlotArmor)->GetIndex();
        // Addresses can be compared here because the type comes from the database itself. Brigades
        // without combat width fall through and keep their own index.
        if (type.GetCombatWidth() > CFixedPoint() && type.GetIndex() != GetFixedType(kSlotHq)->GetIndex() &&
            !type.CanParadrop() && &type != GetFixedType(kSlotBergsjaeger) && &type != GetFixedType(kSlotMarine))
            return GetFixedType(kSlotInfantry)->GetIndex();
    }
    return type.GetIndex();
}

CSubUnitDataBase& GetSubUnitDataBase()
{
    if (!g_subUnitDataBase)
        g_subUnitDataBase = std::make_unique<CSubUnitDataBase>();
    return *g_subUnitDataBase;
}

void FreeSubUnitDataBase()
{
    g_subUnitDataBase.reset();
}

void LoadSubUnitDatabase()
{
    CSubUnitDataBase& dataBase = GetSubUnitDataBase();
    dataBase.Reset();
    const CList<CString> paths = GetDirectorySettings()->ListFilesBaseFirst(kFolderUnits, "", ".txt");
    for (const auto* node = paths.GetHead(); node; node = node->next)
        dataBase.LoadFile(*OpenDataFile(node->value));
}

bool ReadCountsPerSubUnitType(CTokenReader& reader, CArray<int>& counts, const char* what, const CString& whose)
{
    // The count includes the null type, so the list needs an entry for index 0 too.
    const int types = GetSubUnitDataBase().GetCount();
    counts.RemoveAll();
    counts.Reserve(types);
    reader.ReadIntVectorAppend(counts);
    if (counts.GetSize() == types)
        return true;
    LogDataError(reader, what + whose + " has " + CString::FromInt(counts.GetSize()) + " counts for "
                             + CString::FromInt(types) + " sub-unit types");
    // With 5 types, 7 counts lose the last 2 and 3 counts gain 2.
    if (counts.GetSize() > types)
        counts.RemoveAt(types, counts.GetSize() - types);
    else
        counts.SetSize(types);
    return false;
}
