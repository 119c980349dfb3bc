#pragma once

#include <memory>
#include <vector>

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/string.h"
#include "morvanelib/tokens/cid.h"
#include "morvanelib/tokens/referenceobject.h"
#include "source/country/countrytag.h"
#include "source/units/subunitdefinition.h"

class CCountry;
class CProvince;
class CTechnology;
class CUnit;
class CUnitBaseCarrier;
class CUnitTotals;

// The men of a strength: strength x 100, "123K" from 100000 on, "1,234"
// from 1000 on.
CString FormatStrengthText(CFixedPoint strength);

// What a brigade's type adds to its division's class
// (CArmy::GetCompositionType).
struct CCompositionTraits
{
    CFixedPoint softness;
    CFixedPoint speed;
    bool narrow = false;
    // One bit per class that the type's key names.
    unsigned int keyed = 0;
};

// One brigade, ship or air wing of a unit: its state, and a copy of its type
// rebuilt from the database type plus the technologies it carries.

class CSubUnit : public CReferenceObject
{
public:
    static constexpr unsigned int kIdType = 41;

    struct CTechnologyEntry
    {
        const CTechnology* technology;
        int level;
        // Towards the next level, 0 to 1.000.
        CFixedPoint progress;
    };

    struct CBattleModifier
    {
        int kind;
        CFixedPoint attack;
        CFixedPoint defence;
    };

    CSubUnit();
    ~CSubUnit() override;
    CSubUnit(const CSubUnit&) = delete;
    CSubUnit& operator=(const CSubUnit&) = delete;

    void WriteFields(CTokenWriter& writer) override;
    void Read(CTokenReader& reader) override;
    void ReadField(CTokenReader& reader, int key) override;
    void AfterRead() override;

    virtual const CString& GetName() const { return m_name; }
    virtual bool IsRegiment() const { return false; }
    virtual bool IsShip() const { return false; }
    virtual bool IsWing() const { return false; }
    // The reserve cut applies in peace, or always with ignoreWar.
    virtual CFixedPoint GetMaxStrength(bool ignoreWar) const;
    virtual CFixedPoint GetMaxOrganisation(bool ignoreWar) const;
    // With the share of the unit's headquarters given: the same for each of
    // the unit's sub-units (CUnit::GetHeadquartersOrganisation).
    CFixedPoint GetMaxOrganisationWith(CFixedPoint headquarters, bool ignoreWar) const;
    virtual CString GetStrengthText() const = 0;
    // Men lost per point of strength.
    virtual CFixedPoint GetManpowerFactor() const { return CFixedPoint(1); }
    virtual CString GetTooltip() const = 0;

    CFixedPoint GetStrength() const { return m_strength; }
    CFixedPoint GetOrganisation() const { return m_organisation; }
    CFixedPoint GetExperience() const { return m_experience; }
    CFixedPoint GetHighestStrength() const { return m_highest; }
    CUnit* GetUnit() const { return m_unit; }
    void SetUnit(CUnit* unit) { m_unit = unit; }
    CProvince* GetHome() const { return m_home; }
    void SetHome(CProvince* home) { m_home = home; }
    const CCountryTag& GetOwnerTag() const { return m_owner; }
    void SetOwnerTag(const CCountryTag& owner) { m_owner = owner; }
    // The builder, or the owner when none is stored.
    const CCountryTag& GetBuilderTag() const { return m_builder.IsNull() ? m_owner : m_builder; }
    void SetBuilderTag(const CCountryTag& builder) { m_builder = builder; }
    bool IsReserve() const { return m_reserve; }
    void SetReserve(bool reserve);
    const CSubUnitDefinition& GetDefinition() const { return *m_definition; }
    // The type's index, kept beside the strength so that totals over many
    // sub-units need not reach the type itself.
    int GetTypeIndex() const { return m_typeIndex; }
    // Kept beside the type index too: the classes of the divisions are
    // asked for every hour.
    const CCompositionTraits& GetCompositionTraits() const { return m_compositionTraits; }
    std::vector<CTechnologyEntry>& GetTechnologyEntries() { return m_entries; }
    const std::vector<CTechnologyEntry>& GetTechnologyEntries() const { return m_entries; }
    // Null when the sub-unit carries no such technology.
    CTechnologyEntry* FindEntry(const CTechnology& technology);
    const CTechnologyEntry* FindEntry(const CTechnology& technology) const;
    int GetTechnologyLevelSum() const { return m_levelSum; }
    int GetHistoricalModel() const { return m_historicalModel; }
    CFixedPoint GetAttackFactor() const { return m_attackFactor; }
    CFixedPoint GetDefenceFactor() const { return m_defenceFactor; }
    const std::vector<CBattleModifier>& GetBattleModifiers() const { return m_battleModifiers; }
    CFixedPoint GetCurrentDistance() const { return m_currentDistance; }
    void SetCurrentDistance(CFixedPoint distance) { m_currentDistance = distance; }

    // Within 0 and the maximum; raises the highest strength.
    void SetStrength(CFixedPoint strength);
    void SetOrganisation(CFixedPoint organisation);
    // At most 100.
    void AddExperience(CFixedPoint experience);
    void SetExperience(CFixedPoint experience);
    // Moves the name in the owner's used names.
    // By value: a name read from a save is moved in rather than copied.
    void SetName(CString name);
    void SetSunkBy(const CReferenceObject* object);
    CReferenceObject* GetSunkBy() const;
    void SetTargetUnit(const CReferenceObject* unit);
    CReferenceObject* GetTargetUnit() const;
    // Copies the type and adds a level-0 entry for each of its technologies
    // the sub-unit lacks. A sub-unit only checked takes a type of the
    // database as it is, without a copy: it is thrown away with the check,
    // and its technologies never change its type.
    void SetDefinition(const CSubUnitDefinition& type);
    // Keeps the levels of the technologies both types share.
    void ChangeType(const CSubUnitDefinition& type);
    // The database type plus each technology's increments times its level.
    void RebuildDefinition();
    // Holds the strength, and outside a save's read the organisation, to the
    // type's maximum.
    void LimitToType();

    void AddCounters(CFixedPoint strengthDamage, CFixedPoint organisationDamage);
    // Answers the men lost.
    CFixedPoint ApplyPendingDamage();
    bool IsBelowStrengthThreshold() const;
    void AddBattleModifier(int kind, CFixedPoint attack, CFixedPoint defence);
    // Drops the battle modifiers.
    void ResetTechnologyList();
    void RegainOrganisation(CFixedPoint factor, CFixedPoint headquarters);
    bool IsCombatReady() const;
    // One draw of the shared generator; the defence does not count.
    bool FailsToAvoidHit(CFixedPoint defence) const;
    bool NeedsReinforcement() const;
    // Industrial capacity a day.
    CFixedPoint GetReinforcementCost() const;
    CFixedPoint GetSupplyConsumption(bool withoutModifiers) const;
    CFixedPoint GetFuelConsumption(bool withoutModifiers) const;
    CFixedPoint GetDistance() const;
    CFixedPoint GetCommandBonus() const;

    // Model, strength, organisation, experience and equipment.
    CString GetStatusTooltip() const;
    // The equipment lines as one text.
    CString GetSizeText() const;
    // The equipment lines one by one, with the technology's level name.
    std::vector<CString> GetTechnologyLines() const;

protected:
    CCountry* GetOwner() const;
    // The "Y/Z" of the strength in the status tooltip.
    virtual CString GetMaxStrengthText() const;

private:
    bool IsReserveCut(const CCountry& owner, bool ignoreWar) const;
    bool IsStrategicallyRedeploying() const;
    CFixedPoint GetConsumptionFactor(bool withoutModifiers) const;
    CFixedPoint ScaleByStrength(CFixedPoint value) const;
    CFixedPoint GetBaseCapacityShare() const;
    void ReadEntry(CTokenReader& reader, CTechnologyEntry& entry);
    void ApplyHistoricalModel();
    void RebuildType();
    // What is kept of the definition elsewhere follows it: the traits and
    // defaults kept here, the unit's composition and the owner's figures of
    // its units.
    void AfterDefinitionChange();
    // The sub-unit's own copy of its type, made when it has none, which the
    // type in force is from then on.
    CSubUnitDefinition& OwnType();
    void ReportStrengthAboveType() const;
    CString GetEquipmentLine(const CTechnologyEntry& entry, bool levelName) const;
    CCountry* GetTextCountry() const;

    // Read while a save is only checked: the sub-unit touches no country.
    const bool m_checkOnly;
    CFixedPoint m_highest;
    CCountryTag m_builder;
    CFixedPoint m_experience;
    std::vector<CBattleModifier> m_battleModifiers;
    CFixedPoint m_attackFactor;
    CFixedPoint m_defenceFactor;
    // The sub-unit's own type, which its technologies adjust; none for a
    // sub-unit only checked until it copies one.
    std::unique_ptr<CSubUnitDefinition> m_type;
    // The type in force: the own one, or a type of the database that a
    // sub-unit only checked reads as it is (SetDefinition).
    const CSubUnitDefinition* m_definition;
    CFixedPoint m_strength;
    int m_typeIndex;
    CCompositionTraits m_compositionTraits;
    CFixedPoint m_organisation;
    // The type's, kept beside the organisation for the hourly regain, which
    // would otherwise wait on the type of every sub-unit.
    CFixedPoint m_defaultOrganisation;
    CFixedPoint m_defaultMorale;
    CProvince* m_home = nullptr;
    CString m_name;
    std::vector<CTechnologyEntry> m_entries;
    CCountryTag m_owner;
    CID m_sunkBy;
    bool m_reserve = false;
    CFixedPoint m_pendingStrength;
    CFixedPoint m_pendingOrganisation;
    CUnit* m_unit = nullptr;
    CID m_targetUnit;
    CFixedPoint m_currentDistance;
    int m_levelSum = 0;
    int m_historicalModel = -1;
    // The reader of the block being read once it gave a strength, which
    // only the whole block can check; null otherwise.
    CTokenReader* m_strengthReader = nullptr;

    // Strength and type change only through these, which keep the totals
    // the sub-unit counts in (unittotals.cpp; not saved).
    void StoreStrength(CFixedPoint strength);
    void StoreTypeIndex(int index);
    friend class CUnitTotals;
    CUnitTotals* m_countedIn = nullptr;
    bool m_countedWhole = false;
};

class CRegiment : public CSubUnit
{
public:
    bool IsRegiment() const override { return true; }
    CString GetStrengthText() const override;
    CFixedPoint GetManpowerFactor() const override { return CFixedPoint(100); }
    CString GetTooltip() const override;

protected:
    CString GetMaxStrengthText() const override;
};

// A ship, the base of the air groups it carries.
class CShip : public CSubUnit
{
public:
    CShip();
    ~CShip() override;

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

    bool IsShip() const override { return true; }
    CString GetStrengthText() const override;
    CString GetTooltip() const override;
    CUnitBaseCarrier& GetCarrierBase() { return *m_carrierBase; }

private:
    void ReadCarriedAir(CTokenReader& reader);

    std::unique_ptr<CUnitBaseCarrier> m_carrierBase;
};

class CWing : public CSubUnit
{
public:
    bool IsWing() const override { return true; }
    CString GetStrengthText() const override;
    CString GetTooltip() const override { return CString(); }
};

// A new sub-unit of the class the type asks for: a ship for a naval type, a
// wing for an air type, else a regiment.
std::unique_ptr<CSubUnit> CreateSubUnitFor(const CSubUnitDefinition& type);
