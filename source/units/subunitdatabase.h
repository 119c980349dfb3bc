#pragma once

#include <array>
#include <string_view>

#include "morvanelib/core/array.h"
#include "morvanelib/core/hashtable.h"
#include "morvanelib/core/string.h"
#include "source/units/subunitdefinition.h"

class CTokenReader;

// The types that program code finds by their fixed keys, in this order.
enum ESubUnitSlot
{
    kSlotArmor,
    kSlotInfantry,
    kSlotMotorized,
    kSlotMechanized,
    kSlotBergsjaeger,
    kSlotMarine,
    kSlotParatrooper,
    kSlotPolice,
    kSlotGarrison,
    kSlotMilitia,
    kSlotTacticalBomber,
    kSlotCas,
    kSlotCag,
    kSlotStrategicBomber,
    kSlotNavalBomber,
    kSlotInterceptor,
    kSlotMultiRole,
    kSlotTransportPlane,
    kSlotHq,
    kSlotCavalry,
    kSlotAntiTank,
    kSlotLightArmor,
    kSlotTransportShip,
    kSlotSubmarine,
    kSlotNuclearSubmarine,
    kSlotBattleship,
    kSlotBattlecruiser,
    kSlotHeavyCruiser,
    kSlotLightCruiser,
    kSlotDestroyer,
    kSlotCarrier,
    kSubUnitSlotCount,
};

struct CSubUnitKey
{
    const CString& operator()(const CSubUnitDefinition& type) const { return type.GetKey(); }
};

// The sub-unit types of the unit files by key and by index; index 0 is the
// null type, which the database does not own.
class CSubUnitDataBase
{
public:
    CSubUnitDataBase();
    CSubUnitDataBase(const CSubUnitDataBase&) = delete;
    CSubUnitDataBase& operator=(const CSubUnitDataBase&) = delete;
    ~CSubUnitDataBase();

    // Exact and case-sensitive; the later of two equal keys; null when no
    // type has the key.
    const CSubUnitDefinition* GetSubUnit(const CString& key) const { return m_names.Find(key); }
    // The same for a key that no CString holds, such as a token's text.
    const CSubUnitDefinition* GetSubUnitByText(std::string_view key) const { return m_names.FindText(key); }
    const CSubUnitDefinition* FindByKey(const CString& key) const { return GetSubUnit(key); }
    // For the technology loader, which lists its technologies in the types.
    CSubUnitDefinition* FindForUpdate(const CString& key) const { return m_names.Find(key); }
    // The index must be below the count.
    const CSubUnitDefinition* GetByIndex(int index) const { return m_types.GetAt(index); }
    // The null type included.
    int GetCount() const { return m_types.GetSize(); }
    const CArray<CSubUnitDefinition*>& GetSubUnitList() const { return m_types; }
    // The type of a fixed key, the null type when no file defines it.
    const CSubUnitDefinition* GetFixedType(ESubUnitSlot slot) const { return m_slots[slot]; }
    // Whether a type, such as a sub-unit's own copy of one, is the fixed
    // key's: copies compare by index, never by address.
    bool IsFixedType(const CSubUnitDefinition& type, ESubUnitSlot slot) const
    {
        return type.GetIndex() > 0 && type.GetIndex() == m_slots[slot]->GetIndex();
    }
    // The index of the type under which unit plans count the type at index.
    int GetPlanCountType(int index) const;

    // Empties the database down to the null type.
    void Reset();
    // Reads every type of one file, with the next indexes.
    void LoadFile(CTokenReader& reader);

private:
    void RemoveAll();
    void Add(CSubUnitDefinition* type);
    void TakeSlot(CSubUnitDefinition* type);

    CHashTable<CSubUnitDefinition, CSubUnitKey> m_names{511};
    CArray<CSubUnitDefinition*> m_types;
    std::array<const CSubUnitDefinition*, kSubUnitSlotCount> m_slots{};
};

// Made empty, with the null type, on first use.
CSubUnitDataBase& GetSubUnitDataBase();
void FreeSubUnitDataBase();
// Reads the "*.txt" files of the units folder: the base files, without
// those whose lower-cased name the mod also has, then the mod's.
void LoadSubUnitDatabase();
// Reads a list of counts, one per sub-unit type, that a block of `what`
// followed by `whose` holds: a shorter list is filled with zeros and a
// longer one cut, so that the counts can be indexed by every type. False,
// logged, when it was either. The two parts of the text are joined only then.
bool ReadCountsPerSubUnitType(CTokenReader& reader, CArray<int>& counts, const char* what,
                              const CString& whose = CString());
