#pragma once

#include <memory>

#include "morvanelib/core/array.h"
#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/hashtable.h"
#include "morvanelib/core/string.h"
#include "morvanelib/tokens/persistent.h"

class CTokenReader;

// The kind of a trait that names no effect: it counts towards no kind.
constexpr int kTraitKindNone = -1;
// Kind 12, disengage_timer, is a number of hours; every other a fraction.
constexpr int kTraitKindDisengageTimer = 12;
constexpr int kTraitKindXpGain = 0;
constexpr int kTraitKindCombatMoveSpeed = 5;
// The kinds the land battles' modifiers read.
constexpr int kTraitKindDefenceModifier = 3;
constexpr int kTraitKindOffenceModifier = 4;
constexpr int kTraitKindRiverAttack = 7;
constexpr int kTraitKindFortAttack = 8;
constexpr int kTraitKindCombinedArmsBonus = 9;
constexpr int kTraitKindOutOfSupplyModifier = 10;
constexpr int kTraitKindNightAttack = 18;
constexpr int kTraitKindDissentImpact = 20;
constexpr int kTraitKindEncirclementBonus = 21;
constexpr int kTraitKindEnvelopmentBonus = 22;
constexpr int kTraitKindExperienceBonus = 23;
constexpr int kTraitKindAmphibiousAttack = 25;
constexpr int kTraitKindDigInBonus = 26;
constexpr int kTraitKindParadropMission = 27;
// The kinds the naval battles read besides.
constexpr int kTraitKindSubmarineAttack = 11;
constexpr int kTraitKindSpreadOut = 13;
// Read by the bombing raids.
constexpr int kTraitKindDefenderSoftness = 15;
constexpr int kTraitKindStrategicAttack = 16;
constexpr int kTraitKindNavalAttack = 17;
constexpr int kTraitKindTacticalAttack = 19;
// Read by the provinces' attrition below freezing.
constexpr int kTraitKindWinter = 6;

// A leader trait of "traits.txt": one effect of one kind with its value.
class CTrait : public CPersistent
{
public:
    // The name is the key's localised text; number is the place in the
    // database.
    CTrait(const CString& key, int number);
    CTrait(const CTrait&) = delete;
    CTrait& operator=(const CTrait&) = delete;

    // An effect key sets the kind and reads the value; the last one counts.
    void ReadField(CTokenReader& reader, int key) override;

    const CString& GetKey() const { return m_key; }
    const CString& GetName() const { return m_name; }
    int GetNumber() const { return m_number; }
    virtual bool IsValid() const { return true; }
    int GetKind() const { return m_kind; }
    CFixedPoint GetValue() const { return m_value; }
    void SetEffect(int kind, CFixedPoint value)
    {
        m_kind = kind;
        m_value = value;
    }
    // The kind's text, then the value in green when it helps, else red: a
    // percentage, or hours for the disengage timer.
    CString GetDescription() const;

private:
    CString m_key;
    CString m_name;
    int m_number;
    int m_kind = kTraitKindNone;
    CFixedPoint m_value;
};

// The trait that stands for none: "nulltrait", number 0.
class CNullTrait : public CTrait
{
public:
    CNullTrait() : CTrait("nulltrait", 0) {}
    bool IsValid() const override { return false; }
};

struct CTraitKey
{
    const CString& operator()(const CTrait& trait) const { return trait.GetKey(); }
};

// The traits by key and in file order, the null trait first.
class CTraitDataBase
{
public:
    CTraitDataBase() = default;
    CTraitDataBase(const CTraitDataBase&) = delete;
    CTraitDataBase& operator=(const CTraitDataBase&) = delete;
    ~CTraitDataBase();

    // The trait of the key, the later of two with one key; the null trait
    // when none has it.
    const CTrait* GetTrait(const CString& key) const;
    int GetCount() const { return m_traits.GetSize(); }
    // Replaces the traits by those of the file and logs each.
    void Load(CTokenReader& reader);

private:
    void RemoveAll();

    CHashTable<CTrait, CTraitKey> m_names{511};
    CArray<CTrait*> m_traits;
};

CTraitDataBase& GetTraitDataBase();
void FreeTraitDataBase();
const CTrait* GetNullTrait();
// Fills the trait database from the reader.
void LoadTraits(CTokenReader& reader);
