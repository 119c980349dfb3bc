#pragma once

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/list.h"
#include "morvanelib/core/string.h"
#include "source/common/rawblock.h"
#include "source/country/countrytag.h"
#include "source/game/kovdate.h"

// The counter type key of a unit whose counter shows no brigade type.
extern const CString kUnknownCounterType;
// The type names of a land unit, a fleet and an air group without a typed
// first sub-unit.
extern const CString kDefaultLandTypeName;
extern const CString kDefaultNavalTypeName;
extern const CString kDefaultAirTypeName;
// The graphical culture of a unit without sub-units.
extern const CString kDefaultGraphicalCulture;

class CArmy;
class CKovIdler;
class CLeader;
class COrder;
class CProvince;
class CUnitBase;

// A node of a country's order of battle. Until unit blocks are read field by
// field, a read unit keeps its saved block as read and stands at the top.
class CUnit : public CRawBlock
{
public:
    // Levels 0 theatre, 1 army group, 2 army, 3 corps, 4 division, 5 fleet, 6 air group.
    explicit CUnit(int level);
    CUnit(const CUnit&) = delete;
    CUnit& operator=(const CUnit&) = delete;
    // Leaves its parent, its province and its base; its children are left at
    // the top.
    ~CUnit() override;

    int GetLevel() const { return m_level; }
    void SetLevel(int level) { m_level = level; }
    // The keyword of the level.
    int GetLevelToken() const;
    CUnit* GetParent() const { return m_parent; }
    bool IsTopLevel() const { return m_parent == nullptr; }
    // In order of attachment.
    const CList<CUnit*>& GetChildren() const { return m_children; }
    // Whether the unit may be placed under the parent: a lower level, fleets
    // and air groups no lower than a corps, at most five land children below
    // anything but a theatre.
    bool CanAttach(const CUnit& parent) const;
    // Moves the unit under the parent; nothing happens across countries or
    // to a parent whose level is not lower.
    void AttachChild(CUnit& parent);
    void DetachFromParent();
    // The top of the tree; the unit itself without a parent.
    CUnit* GetRoot();
    // The first unit of level 0 or 1 on the way up from the unit itself.
    CUnit* GetTheatreUnit();
    CUnit* GetArmyGroup();
    // The army above (or being) an army, corps or division; null otherwise.
    CUnit* GetArmyHQ();
    const CUnit* GetArmyHQ() const;
    // The corps being or directly above a corps or division.
    CUnit* GetCorps();
    // The display size: theatre 5 down to a division of several sub-units 1,
    // fleet 1, anything else 0.
    int GetEchelonSize() const;
    // The children, not counting air groups based on a carrier.
    int CountBasedAirChildren() const;
    // Based on a carrier, which writes the unit in its own block.
    bool IsBasedOnCarrier() const;
    virtual bool IsArmy() const { return false; }
    virtual CArmy* AsArmy() { return nullptr; }
    virtual bool IsNavy() const { return false; }
    virtual bool IsAir() const { return false; }

    const CCountryTag& GetOwner() const { return m_owner; }
    void SetOwner(const CCountryTag& owner) { m_owner = owner; }
    void SetMapObject(CKovIdler* idler) { m_idler = idler; }
    void MarkNew() { m_new = true; }
    // The null leader when the unit has none.
    CLeader* GetLeader() const;
    void SetLeader(CLeader* leader) { m_leader = leader; }
    // A real leader, not the null one.
    bool HasLeader() const;
    // A ranked leader of the unit's branch; with checkAssignment, also one
    // that commands no other unit.
    bool CanTakeLeader(const CLeader& leader, bool checkAssignment) const;
    // As CanTakeLeader, and a land leader's rank fits the level.
    bool CanAssignLeader(const CLeader& leader, bool checkAssignment) const;
    // The leader's rank suits the command: rank 3 for a theatre or army
    // group, 2 for an army, 1 for a corps; a fleet or air group needs the
    // sub-unit count that the rank's define asks for.
    bool HasQualifiedLeader() const;
    const CString& GetName() const { return m_name; }
    void SetName(const CString& name) { m_name = name; }
    // The name cut to maxLength with "..." when longer and maxLength is
    // above 2; the whole name otherwise.
    CString GetShortName(int maxLength) const;
    // The RADIO_STRENGTH statistic, stretched by the leader distance define
    // of a headquarters level.
    CFixedPoint GetRadioStrength() const;
    // Stand-in until the combined statistics come: the RADIO_STRENGTH sum.
    void SetRadioStatistic(CFixedPoint value) { m_radioStatistic = value; }
    // How well the unit stands within the headquarters' radio range: 1.000
    // within it (or without a location to measure from), 0 for a negative
    // range, else -(d - r) / d, between 0 and -1.
    CFixedPoint GetCommandRangeFactor(const CUnit& headquarters) const;
    // Below full range towards any unit above.
    bool IsOutOfCommandRange() const;
    // The unit's leader's traits of the kind, plus half of a positive value
    // of the parent's, scaled by the command-range factor towards it.
    CFixedPoint GetLeaderTraitValue(int kind) const;
    // The province id, 0 for none.
    int GetLocation() const;
    // Moves the unit out of its old province's unit lists into the new
    // one's (a fleet in a land province also into the port); null leaves it
    // nowhere.
    void SetLocation(CProvince* province);
    // Null without a base.
    CUnitBase* GetBase() const { return m_base; }
    // Moves the unit from its old base to the new one.
    void SetBase(CUnitBase* base);
    // Stands in its base's province.
    bool IsAtBase() const;
    bool CanReinforce() const { return m_reinforce; }
    void ToggleReinforce() { m_reinforce = !m_reinforce; }
    CFixedPoint GetSupplies() const { return m_supplies; }
    void SetSupplies(CFixedPoint supplies) { m_supplies = supplies; }
    // The keyword of the unit's order kind.
    int GetOrderType() const { return m_orderType; }
    void SetOrderType(int keyword) { m_orderType = keyword; }

    // The values the provinces read, set by hand until the sub-units come.
    bool IsInCombat() const { return m_inCombat; }
    void SetInCombat(bool inCombat) { m_inCombat = inCombat; }
    bool IsRetreating() const { return m_retreating; }
    void SetRetreating(bool retreating) { m_retreating = retreating; }
    int GetSubUnitCount() const { return m_subUnitCount; }
    void SetSubUnitCount(int count) { m_subUnitCount = count; }
    CFixedPoint GetStrength() const { return m_strength; }
    // Stand-in until the sub-units come: each sub-unit's strength above its
    // maximum is cut and returned to the owner's manpower, and its
    // organisation is cut to its maximum.
    void FitSubUnitsToMaxima() {}
    CFixedPoint GetMaxStrength() const { return m_maxStrength; }
    void SetStrength(CFixedPoint strength, CFixedPoint maxStrength);
    CFixedPoint GetSuppression() const { return m_suppression; }
    void SetSuppression(CFixedPoint suppression) { m_suppression = suppression; }
    CFixedPoint GetSupplyConsumption() const { return m_supplyConsumption; }
    CFixedPoint GetFuelConsumption() const { return m_fuelConsumption; }
    void SetConsumption(CFixedPoint supplies, CFixedPoint fuel);
    // The radio value of the definition of the unit's first sub-unit.
    CFixedPoint GetFirstSubUnitRadioValue() const { return m_radioValue; }
    void SetFirstSubUnitRadioValue(CFixedPoint value) { m_radioValue = value; }
    // Not fighting, not retreating, not empty, and owned by an enemy of the
    // province's controller.
    bool CanBlockade(const CProvince& province) const;

    // What orders and path searches use of the unit (unitorders.cpp); least
    // forms where the unit's statistics and movement are still to come.
    // The unit owns its order; null until the first one is set.
    COrder* GetOrder() const { return m_order; }
    // Destroys the old order, stores the new one and starts it.
    void SetOrder(COrder* order);
    // Runs the order's hour: a finished order gives way to a "none" order,
    // and an idle air group on a carrier protects it.
    void UpdateOrderHourly();
    // The order's day, while it is active.
    void UpdateOrderDaily();
    const CKovDate& GetStartDate() const { return m_startDate; }
    const CKovDate& GetEndDate() const { return m_endDate; }
    void SetDatePair(const CKovDate& start, const CKovDate& end);
    // The provinces still to walk, the next first.
    const CList<int>& GetPath() const { return m_path; }
    bool IsMoving() const { return !m_path.IsEmpty(); }
    // With reset the path is replaced, else the provinces are appended.
    void AddMovementProgress(const CList<int>& path, bool reset);
    // Halts the unit: default dates, no path; with resetOrder also a "none"
    // order in place of the old one, which is destroyed.
    void EnterProvince(bool resetOrder);
    // True without a base; else the province within the unit's range of the
    // base's province, by sea for a fleet and by map distance otherwise.
    bool IsInRangeOfBase(int provinceId) const;
    // Set by hand until the unit's statistics come: the RANGE statistic.
    CFixedPoint GetRange() const { return m_range; }
    void SetRange(CFixedPoint range) { m_range = range; }
    // Stand-in until the unit's own rules come: land for an army, any
    // province for a fleet or an air group.
    bool CanEnter(const CProvince& province) const;
    bool CanMoveTo(const CProvince& province) const { return CanEnter(province); }
    CFixedPoint GetFuel() const { return m_fuel; }
    void SetFuel(CFixedPoint fuel) { m_fuel = fuel; }
    // Set by hand until the unit's statistics come.
    CFixedPoint GetShatterThreshold() const { return m_shatterThreshold; }
    void SetShatterThreshold(CFixedPoint threshold) { m_shatterThreshold = threshold; }
    CFixedPoint GetAttackDelay() const { return m_attackDelay; }
    void SetAttackDelay(CFixedPoint delay) { m_attackDelay = delay; }
    // Takes over the other unit's sub-units (their count and strength until
    // sub-units are listed); nothing happens for itself or another owner's.
    void Merge(CUnit& other);
    bool IsAwaitingReinforcement() const { return m_awaitingReinforcement; }
    void SetAwaitingReinforcement(bool awaiting) { m_awaitingReinforcement = awaiting; }

private:
    const CUnit* FindUpwards(int level) const;
    void ReleaseOrder();
    int CountLandChildren() const;

    int m_level;
    CUnit* m_parent = nullptr;
    CList<CUnit*> m_children;
    CString m_name;
    CCountryTag m_owner;
    CProvince* m_location = nullptr;
    CKovIdler* m_idler = nullptr;
    bool m_new = false;
    CLeader* m_leader = nullptr;
    CUnitBase* m_base = nullptr;
    bool m_reinforce = true;
    CFixedPoint m_supplies;
    int m_orderType;
    bool m_inCombat = false;
    bool m_retreating = false;
    int m_subUnitCount = 0;
    CFixedPoint m_strength;
    CFixedPoint m_maxStrength;
    CFixedPoint m_suppression;
    CFixedPoint m_supplyConsumption;
    CFixedPoint m_fuelConsumption;
    CFixedPoint m_radioValue;
    CFixedPoint m_radioStatistic;
    CFixedPoint m_fuel = CFixedPoint(1);
    CFixedPoint m_shatterThreshold;
    COrder* m_order = nullptr;
    CKovDate m_startDate;
    CKovDate m_endDate;
    CList<int> m_path;
    CFixedPoint m_range;
    CFixedPoint m_attackDelay;
    bool m_awaitingReinforcement = false;
};

class CArmy : public CUnit
{
public:
    // A division unless another level is given.
    explicit CArmy(int level = 4) : CUnit(level) {}

    bool IsArmy() const override { return true; }
    CArmy* AsArmy() override { return this; }
    // Carried by a fleet or by air units, which write the army; there are no
    // carriers yet.
    bool IsOnTransport() const { return false; }
    bool IsOnPlane() const { return false; }
};

class CNavy : public CUnit
{
public:
    CNavy() : CUnit(5) {}
    // Leaves its province while still a fleet, so a port lets it go too.
    ~CNavy() override { SetLocation(nullptr); }

    bool IsNavy() const override { return true; }
};

class CAir : public CUnit
{
public:
    CAir() : CUnit(6) {}

    bool IsAir() const override { return true; }
};

// The level of a level keyword (theatre, armygroup, army, corps, division,
// navy, air), -1 for any other keyword.
int GetUnitLevelFromToken(int keyword);
