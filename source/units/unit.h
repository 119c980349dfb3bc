#pragma once

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/list.h"
#include "morvanelib/core/prefetch.h"
#include "morvanelib/core/string.h"
#include "morvanelib/tokens/cid.h"
#include "morvanelib/tokens/referenceobject.h"
#include "source/config/selectable.h"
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

class CAIAgent;
class CArmy;
class CBrelAvatar;
class CCombat;
class CCommand;
struct CAdjacency;
class CCountry;
class CCurrentGameState;
class CKovIdler;
class CLeader;
class COrder;
class CProvince;
class CSubUnit;
class CSubUnitDefinition;
struct CCompositionTraits;
class CTheatre;
class CUnitBase;
class CObjective;
class CUnitPlan;
class CUnitTotals;

// A node of a country's order of battle: a theatre down to a division, a
// fleet or an air group, with its sub-units in falling priority order.
class CUnit : public CSelectable, public CReferenceObject
{
public:
    static constexpr unsigned int kIdType = 41;

    // Levels 0 theatre, 1 army group, 2 army, 3 corps, 4 division, 5 fleet, 6 air group.
    explicit CUnit(int level);
    CUnit(const CUnit&) = delete;
    CUnit& operator=(const CUnit&) = delete;
    // Leaves its parent, its children, its province, its base and its
    // battles, and deletes its sub-units.
    ~CUnit() override;

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    // Registers the identity (type 41 and the next unit number when it has
    // none) and rebuilds the statistics.
    void AfterRead() override;

    int GetLevel() const { return m_level; }
    void SetLevel(int level) { m_level = level; }
    // The keyword of the level.
    int GetLevelToken() const;
    CUnit* GetParent() const { return m_parent; }
    bool IsTopLevel() const { return m_parent == nullptr; }
    // In order of attachment.
    const CList<CUnit*>& GetChildren() const { return m_children; }
    // Whether the outliner lists the children: interface state, never saved
    // nor read by the game.
    bool IsOutlinerExpanded() const { return m_outlinerExpanded; }
    void ToggleOutlinerExpanded() { m_outlinerExpanded = !m_outlinerExpanded; }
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

    // The AI's plan for the unit, made and deleted with it.
    CUnitPlan& GetPlan() { return *m_plan; }
    const CUnitPlan& GetPlan() const { return *m_plan; }

    // The AI agent that commands the unit, or null; never saved.
    CAIAgent* GetAIUnit() const { return m_aiUnit; }
    // The lines of the parent, the level and the agent, which the country
    // AI's hourly walk over all its units reads. Reads nothing.
    void PrefetchHierarchyLines() const
    {
        Prefetch(&m_parent);
        Prefetch(&m_level);
        Prefetch(&m_aiUnit);
    }
    void SetAIUnit(CAIAgent* agent)
    {
        m_aiUnit = agent;
        NoteCommandChange();
    }
    // Changes whenever a unit takes another parent or agent, is destroyed, or
    // joins or leaves a country's units: what the AI keeps of which agent
    // controls which unit holds while it stays the same.
    static unsigned long long GetCommandRevision() { return s_commandRevision; }
    static void NoteCommandChange() { ++s_commandRevision; }

    // The AI's working state of the unit: written by the agents of one
    // machine only, so it stays out of the save, the sync words and the
    // simulation.
    bool IsAIReserve() const { return m_aiReserve; }
    void SetAIReserve(bool mark) { m_aiReserve = mark; }
    bool IsAIGarrison() const { return m_aiGarrison; }
    void SetAIGarrison(bool mark) { m_aiGarrison = mark; }
    bool IsAIAssigned() const { return m_aiAssigned; }
    void SetAIAssigned(bool mark) { m_aiAssigned = mark; }
    float GetAIValue(int which) const { return m_aiValues[which]; }
    void SetAIValue(int which, float value) { m_aiValues[which] = value; }
    // Subordinates gained (above 0) or lost in the agent's running
    // organisation pass.
    int GetPendingSubordinates() const { return m_pendingSubordinates; }
    void SetPendingSubordinates(int count) { m_pendingSubordinates = count; }
    // The objectives the agent above hands this headquarters, before they
    // go into its plan.
    std::vector<CObjective>& GetAIObjectives() { return m_aiObjectives; }
    const CUnit* GetArmyHQ() const;
    // The corps being or directly above a corps or division.
    CUnit* GetCorps();
    const CUnit* GetCorps() const;
    // The display size: theatre 5 down to a division of several sub-units 1,
    // fleet 1, anything else 0.
    int GetEchelonSize() const;
    // The children, not counting air groups based on a carrier.
    int CountBasedAirChildren() const;
    // Based on a carrier, which writes the unit in its own block.
    bool IsBasedOnCarrier() const;
    // Written in the block of the fleet, air group or ship that carries it,
    // not under its parent.
    virtual bool IsWrittenByCarrier() const { return IsBasedOnCarrier(); }
    // Attaches a unit its carrier wrote under the parent read from its save.
    void ResolveParentLink();
    virtual bool IsArmy() const { return false; }
    virtual CArmy* AsArmy() { return nullptr; }
    virtual bool IsNavy() const { return false; }
    virtual bool IsAir() const { return false; }

    const CCountryTag& GetOwner() const { return m_owner; }
    // Null for the null tag.
    CCountry* GetOwnerCountry() const;
    // The sub-units take the owner too.
    void SetOwner(const CCountryTag& owner);
    // The screen the unit is shown on; null on a machine without one.
    virtual void SetIdler(CKovIdler* idler) { m_idler = idler; }
    // The null leader when the unit has none.
    CLeader* GetLeader() const;
    // The old leader leaves the unit and the new one, unless null or the
    // null leader, is bound to it.
    void SetLeader(CLeader* leader);
    // The best free active leader of the owner that the unit may take,
    // judged by skill and by how its traits suit the unit; on equal scores
    // the first. Nothing changes without one.
    void AutoAssignLeader();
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
    CString GetName() const override { return m_name; }
    // Moves the name in the owner's name registry.
    // By value: a name read from a save is moved in rather than copied.
    void SetName(CString name);
    // Moves the other unit's sub-units, cargo and, when better, leader to
    // this unit; nothing for the unit itself or another owner's.
    void Merge(CUnit& other);
    // The unit's sub-units, then its children's, recursively.
    CList<CSubUnit*> CollectSubUnits() const;
    // Adds the unit's ships to five groups: 0 submarines, 1 transports, 2
    // other ships, 3 carriers, 4 capital ships.
    void CountShipsByCategory(std::vector<int>& counters, bool reset) const;
    // The name cut to maxLength with "..." when longer and maxLength is
    // above 2; the whole name otherwise.
    CString GetShortName(int maxLength) const;
    // 0 to 9; 9 for own and friendly units.
    int GetIntelLevel() const { return m_intelLevel; }
    void SetIntelLevel(int level) { m_intelLevel = level; }

    // The province id, 0 for none.
    int GetLocation() const;
    CProvince* GetLocationProvince() const { return m_location; }
    // Moves the unit out of its old province's unit lists into the new
    // one's (a fleet in a land province also into the port); null leaves it
    // nowhere.
    void SetLocation(CProvince* province);
    // The provinces still to pass, the next first.
    const CList<int>& GetPath() const { return m_path; }
    void SetPath(const CList<int>& path) { m_path = path; }
    bool IsMoving() const { return !m_path.IsEmpty(); }
    CFixedPoint GetMovementProgress() const { return m_movementProgress; }
    void SetMovementProgress(CFixedPoint progress) { m_movementProgress = progress; }
    // Null without a base.
    CUnitBase* GetBase() const { return m_base; }
    // Moves the unit from its old base to the new one.
    void SetBase(CUnitBase* base);
    // Stands in its base's province.
    bool IsAtBase() const;
    bool CanReinforce() const { return m_canReinforce; }
    void ToggleReinforce() { m_canReinforce = !m_canReinforce; }
    bool CanUpgrade() const { return m_canUpgrade; }
    void SetCanUpgrade(bool canUpgrade) { m_canUpgrade = canUpgrade; }
    // Served first by reinforcement and upgrade.
    bool IsPrioritized() const { return m_isPrioritized; }
    void SetPrioritized(bool prioritized) { m_isPrioritized = prioritized; }
    CFixedPoint GetSupplies() const { return m_supplies; }
    void SetSupplies(CFixedPoint supplies) { m_supplies = supplies; }
    CFixedPoint GetFuel() const { return m_fuel; }
    void SetFuel(CFixedPoint fuel) { m_fuel = fuel; }
    // The keyword of the unit's order kind; "none" without an order.
    int GetOrderType() const;
    // Stands where its country may no longer go; rebels never are.
    bool IsExpelled() const { return m_expelled; }
    void SetExpelled(bool expelled);
    bool IsRetreating() const { return m_retreating; }
    void SetRetreating(bool retreating) { m_retreating = retreating; }
    // Came down by parachute into its current attack.
    bool WasParadropped() const { return m_wasParadropped; }

    // Battle membership: a bombing raid is kept apart from the battle list.
    const CList<CCombat*>& GetCombats() const { return m_combats; }
    // Once each.
    void AddCombat(CCombat* combat);
    void RemoveCombat(CCombat* combat);
    bool IsInCombat() const { return !m_combats.IsEmpty(); }
    // Leaves every battle and the raid as a destroyed unit.
    void LeaveAllCombats();

    // Engagement (unitcombat.cpp).
    // Whether the unit can fight the other one in the province, in the air
    // or on the surface.
    bool CanEngage(const CUnit& other, bool air, const CProvince& province) const;
    // Its own country, one of the owner's faction, or an ally of the owner.
    bool IsFriendlyTo(const CCountryTag& tag) const;
    // The unit's part in a battle begins: its break-off count starts again.
    void EnterCombat(bool attacking);
    // Ships, and unless spared brigades and wings, below 0.1 strength leave
    // the unit and its battles and are disposed of.
    void RemoveDestroyedSubUnits(bool spareBrigades);
    // Out of battle: a fleet, unless its count is kept, stays at sea for 8
    // to 15 hours.
    void PlayIdleAnimation(bool keepAtSea);
    CCombat* GetBombingRaid() const { return m_bombingRaid; }
    bool IsInBombing() const { return m_bombingRaid != nullptr; }
    // Above 0 in the hours after the unit bombed or, an air group, fought
    // in the air.
    int GetBombingMarker() const { return m_bombingMarker; }
    int GetAirCombatMarker() const { return m_airCombatMarker; }
    // Raids the convoys passing through the unit's province; true when a
    // convoy was hit.
    bool RaidConvoys();
    // One of its battles is fought in the province.
    bool IsFightingIn(const CProvince& province) const;
    bool IsTracked() const { return m_track; }
    // A patrol follows the fleet; saved as "track".
    void SetShadowed(bool shadowed) { m_track = shadowed; }
    // A join air mission is on its way to the group. Not saved: the join
    // missions read set it again.
    bool IsAwaitingReinforcement() const { return m_awaitingReinforcement; }
    void SetAwaitingReinforcement(bool awaiting) { m_awaitingReinforcement = awaiting; }
    // Part of the men lost come back to the owner's manpower, and officers
    // fall with them.
    void ReturnCasualties(CFixedPoint men);

    // The sub-unit list, in falling priority order.
    const CList<CSubUnit*>& GetSubUnitList() const { return m_subUnits; }
    int GetSubUnitCount() const { return m_subUnits.GetSize(); }
    // Takes the sub-unit after the last one of at least its priority, gives
    // it the unit's owner and rebuilds the statistics.
    void AddSubUnit(CSubUnit* subUnit);
    // A sub-unit's composition traits changed: the army's class is worked
    // out again when next asked.
    void ForgetComposition() { m_compositionKnown = false; }
    // Unlinks the sub-unit, which the caller then owns, and rebuilds the
    // statistics.
    void RemoveSubUnit(CSubUnit* subUnit);
    // The type of the first sub-unit; null without sub-units.
    const CSubUnitDefinition* GetFirstSubUnitDefinition() const;

    // Unit statistics: the combined block and what derives from it.
    // The sums, means and minimums of the sub-units' rebuilt types.
    void RecalculateStatistics();
    const CSubUnitDefinition& GetStatistics() const { return *m_statistics; }
    CFixedPoint GetAverageOrganisation() const;
    CFixedPoint GetAverageStrength() const;
    CFixedPoint GetAverageExperience() const;
    CFixedPoint GetMaxStrength() const;
    CFixedPoint GetHighestStrength() const;
    CFixedPoint GetStrengthFraction() const;
    CFixedPoint GetOrganisationFraction() const;
    CFixedPoint GetCombatValue() const;
    virtual bool CanFight() const;
    CFixedPoint GetMaxOrganisation() const;
    CFixedPoint GetStrength() const;
    // 100.000 without sub-units.
    CFixedPoint GetMinOrganisation() const;
    // 100000.000 without sub-units.
    CFixedPoint GetMinStrength() const;
    CFixedPoint GetStrengthOfType(const CSubUnitDefinition& type) const;
    int CountSubUnitsOfType(const CSubUnitDefinition& type) const;
    // The sub-units of the unit and of all its descendants. The unit's own
    // are left out when it is no land unit and only land units are asked
    // for, or when it is a headquarters and its own are not asked for; the
    // descendants' headquarters always are.
    int CountSubUnitsRecursive(bool landOnly, bool ownHeadquarters) const;
    // Strength / maximum rounded down to a tenth, at least 0.100.
    CFixedPoint GetStrengthRatio() const;
    bool AllSubUnitsBelowThreshold() const;
    int GetTransportWeight() const;
    int GetTransportCapacity() const;
    CFixedPoint GetSoftness() const;
    CFixedPoint GetSuppression() const;
    // Supply and fuel (unitsupply.cpp).
    // What each sub-unit's consumption is scaled by: 1 when plain, else the
    // owner's consumption modifier, the army group's leader and the unit's
    // leader traits; never below 0.
    CFixedPoint GetConsumptionFactor(bool plain) const;
    // The daily needs. An army redeploying strategically needs no fuel and
    // supplies scaled by STRAT_REDEP_SUPPLY_MOD.
    CFixedPoint GetSupplyConsumption(bool plain = false) const;
    CFixedPoint GetFuelConsumption(bool plain = false) const;
    // The province whose pool the unit draws from: a carrier's or the
    // unit's base, else its location; null nowhere.
    CProvince* GetSupplyingProvince() const;
    // Adds the unit's needs to the day's demand of the province it draws
    // from, when it may draw there.
    void RegisterSupplyDemand() const;
    // The day's draw of supplies and fuel, which sets both levels.
    void UpdateSupplyLevels();
    // Each sub-unit's strength above its maximum is cut, and its
    // organisation is cut to its maximum.
    void FitSubUnitsToMaxima();
    // The radio value of the definition of the unit's first sub-unit.
    CFixedPoint GetFirstSubUnitRadioValue() const;
    // The counter's ratings; -1 below intel level 7, at most 9.
    int GetAttackRating() const;
    int GetDefenceRating() const;
    CFixedPoint GetCombatWidth() const;
    CFixedPoint GetCombatPower() const;
    // The strength fraction below which a land unit shatters.
    CFixedPoint GetShatterThreshold() const;
    // The RADIO_STRENGTH statistic, stretched by the leader distance define
    // of a headquarters level.
    CFixedPoint GetRadioStrength() const;
    // How well the unit stands within the headquarters' radio range: 1.000
    // within it (or without a location to measure from), 0 for a negative
    // range, else -(d - r) / d, between 0 and -1.
    CFixedPoint GetCommandRangeFactor(const CUnit& headquarters) const;
    // What the leader of the army headquarters above adds to the maximum
    // organisation of each of the unit's sub-units, by the command range.
    CFixedPoint GetHeadquartersOrganisation() const;
    // Below full range towards any unit above.
    bool IsOutOfCommandRange() const;
    // The unit's leader's traits of the kind, plus half of a positive value
    // of the parent's, scaled by the command-range factor towards it.
    CFixedPoint GetLeaderTraitValue(int kind) const;
    CFixedPoint GetBattleReinforceChance(bool attacking) const;
    CFixedPoint GetAttackDelay() const { return m_attackDelay; }
    // One draw: the define's hours plus a random part, less the owner's
    // technology; at least 12 hours.
    void ResetAttackDelay();
    // Two draws, the parry fraction then the hit: true when the hit lands.
    bool RollHitAgainstDefence(CFixedPoint defence);
    int GetParries() const { return m_parries; }
    void ResetParries() { m_parries = 0; }
    // Shares the damage out by each sub-unit's part of the maximum strength.
    void ShareDamage(CFixedPoint strengthDamage, CFixedPoint organisationDamage);
    // Both answer the men lost. A land unit that lost men and stands below
    // its shatter threshold is shattered by its owner.
    CFixedPoint ApplyPendingDamage();
    CFixedPoint ApplyPendingDamageOf(const CSubUnitDefinition& type);
    void ShatterIfBroken(CFixedPoint menLost);
    void RegainOrganisation();
    struct CHourModifier
    {
        int kind;
        CFixedPoint attack;
        CFixedPoint defence;
    };
    void ResetBattleModifiers();
    void AddBattleModifier(int kind, CFixedPoint attack, CFixedPoint defence);
    // The battle modifiers of the last combat hour, in the order applied.
    const std::vector<CHourModifier>& GetBattleModifiers() const { return m_hourModifiers; }
    CFixedPoint GetAttackFactor() const { return m_attackFactor; }
    CFixedPoint GetDefenceFactor() const { return m_defenceFactor; }
    // 0 without a path, 12.000 for a land unit changing between land and
    // sea, else the adjacency's cost or 1.000.
    CFixedPoint GetNextStepCost() const;
    CFixedPoint GetMovementProgressFraction() const;
    void SetMovementProgressFraction(CFixedPoint fraction);
    // Whether the unit takes up a fight with the other unit.
    bool WillEngage(const CUnit& other) const;

    // Not fighting, not retreating, not empty, and owned by an enemy of the
    // province's controller.
    bool CanBlockade(const CProvince& province) const;

    // The unit's order and its movement along its path (unitorders.cpp).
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
    // With reset the path is replaced, else the provinces are appended.
    void AddMovementProgress(const CList<int>& path, bool reset);
    // Halts the unit: default dates, no path; with resetOrder also a "none"
    // order in place of the old one, which is destroyed.
    void EnterProvince(bool resetOrder);
    // True without a base; else the province within the unit's range of the
    // base's province, by sea for a fleet and by map distance otherwise.
    bool IsInRangeOfBase(int provinceId) const;
    // Land for an army, any province for a fleet or an air group.
    bool CanEnter(const CProvince& province) const;

    // The hourly and daily step (unitupdate.cpp), movement (unitmovement.cpp)
    // and the retreat search (unitretreat.cpp).
    virtual void HourlyUpdate();
    void DailyUpdate();
    // Experience from fighting; a basis of 0 is taken from the battles, and
    // a basis that stays 0 draws nothing.
    void CombatHourly(CFixedPoint basis);
    // The province holds an enemy army that is not retreating.
    bool HasEnemyArmyIn(const CProvince& province) const;
    // An army's daily losses out of battle; answers the strength lost.
    CFixedPoint ApplyAttrition();
    // The progress of one hour towards the next province.
    CFixedPoint GetMovementSpeed() const;
    // One hour's movement; with add the hour's speed is earned first. True
    // when a further step can be taken in the same hour.
    bool ProgressMovement(bool add);
    // When the unit reaches its next province; never before the end date.
    CKovDate GetEstimatedArrival() const;
    // The summed step costs of the plain path between the provinces; 0
    // without one.
    CFixedPoint GetPathLength(const CProvince& start, const CProvince& target) const;
    // Whether the unit may stand in the province: the kind of province and
    // the controller's leave.
    virtual bool MayStayIn(const CProvince* province) const;
    // Whether the unit may be sent into the province now.
    virtual bool CanMoveTo(const CProvince& province) const;
    // Whether the unit can be sent there and find a way; safe keeps to
    // safe routes, notIntoEnemy out of enemy-held land.
    bool CanReach(const CProvince& province, bool safe, bool notIntoEnemy) const;
    // The path's last province is held by an enemy.
    bool IsDestinationHostile() const;
    CFixedPoint GetDigIn() const { return m_digIn; }
    void SetDigIn(CFixedPoint digIn) { m_digIn = digIn; }
    void SetAttackDelay(CFixedPoint delay) { m_attackDelay = delay; }
    CProvince* GetPreviousProvince() const { return m_previous; }
    int GetDisengageCounter() const { return m_disengage; }
    void SetDisengageCounter(int hours) { m_disengage = hours; }
    // The province id a fleet breaks off towards; 0 for none.
    int GetPossibleRetreat() const { return m_possibleRetreat; }
    // The disengage counter has reached 5 hours scaled by the leader.
    bool CanDisengage() const;
    // Where a beaten unit falls back to; null when nowhere. With randomise
    // each land candidate draws once.
    CProvince* FindRetreatProvince(bool randomise) const;
    // Not into enemy land while disorganised, nor among enemies of strength.
    bool CanRetreatInto(const CProvince& province) const;

    // Lent to another country: the country it serves, the null tag when at home.
    const CCountryTag& GetExpeditionaryOwner() const { return m_expeditionaryOwner; }
    void SetExpeditionaryOwner(const CCountryTag& tag) { m_expeditionaryOwner = tag; }
    bool IsExpeditionary() const { return !m_expeditionaryOwner.IsNull(); }
    // The day a lent unit goes back to its lender.
    const CKovDate& GetExpeditionaryDate() const { return m_expeditionaryDate; }
    void SetExpeditionaryDate(const CKovDate& date) { m_expeditionaryDate = date; }

    // Texts about the unit (unittexts.cpp).
    // The localised name and description of a level; "NONE" for no level.
    static CString GetLevelName(int level);
    static CString GetLevelDescription(int level);
    // One line: the order's status, else what the unit does or lacks.
    CString GetStatusText() const;
    // The active plan's objectives by name, up to three; more are summed up
    // by the most important one.
    CString GetObjectivesSummary() const;
    // What makes the shatter threshold.
    CString GetStrengthTooltip() const;
    // The stack the unit stands in: flags, the best leader and the
    // sub-units by type, as far as the intel level shows them.
    CString GetTooltip() const override;
    // The map counter: the number of sub-units.
    virtual CString GetCounterText() const;
    // Strength / highest strength; -1 when the highest strength is 0.
    CFixedPoint GetStrengthOfHighest() const;

    // Queries of the tree, its agents and its battles (unitqueries.cpp).
    // The most hours a bombing or air-combat marker holds.
    static constexpr int kCombatMarkerHours = 2;
    // The first sub-unit's type key above intel level 2; "unknown" otherwise
    // or without sub-units.
    const CString& GetCounterTypeKey() const;
    const CString& GetCounterTypeKeyForLevel(int intelLevel) const;
    // The agent of the highest unit up the tree that has one; the unit's own
    // (perhaps null) when no ancestor has one.
    CAIAgent* GetControllingAIUnit() const;
    // The first agent on the unit or, walking up, an ancestor.
    CAIAgent* FindAIUnit() const;
    bool IsAIControlled() const { return FindAIUnit() != nullptr; }
    // One count per sub-unit type index; the array is reset first.
    void CountSubUnitsByType(std::vector<int>& counts) const;
    // Adds the unit's and its children's sub-units, recursively; with
    // skipAIRun, children that have an agent of their own are left out.
    void CountSubUnitsByTypeRecursive(std::vector<int>& counts, bool skipAIRun) const;
    // On land: while it has a path; at sea: whether the owner is among the
    // attackers of the province's first naval battle, or else of the unit's
    // first battle.
    bool IsAttackerInCombat() const;
    // The local player's country takes part in one of the unit's battles.
    bool IsLocalPlayerInBattle() const;
    // Retreating, fighting, or holding sub-units that can fight.
    bool IsEngaged() const;
    // The names of the active plan's objective provinces, ", " between them.
    CString GetPlanObjectivesText() const;
    // The area theatre of the owner's AI strategy that the unit's root
    // commands; null when none.
    CTheatre* GetAreaTheatre() const;

    // The unit on the map (unitselection.cpp): 0 for an army, 1 for a fleet,
    // 2 for an air group. Only the local player's own units shown by an
    // interface are selected; without a map view the rest does nothing.
    int GetSelectableType() const override { return IsArmy() ? 0 : IsNavy() ? 1 : 2; }
    bool CanBeSelected() const override;
    void OnSelect(CSelection& selection) override;
    void OnDeselect() override;
    void ShowOrders(CProvince* province, int modifier) override;
    // Rebuilds the first or second list of arrows along the path.
    void BuildArrows(bool second);
    // A projection object of the type in the province, while selected.
    void ShowProjectionAt(const CProvince& province, const CString& type) const;
    // The counters of the descendants not selected themselves take the
    // graphics state: 0 plain, 3 under the selected unit.
    void SetDescendantHighlight(short state) const;

    // The unit's model on the map (unitavatar.cpp): made, shown and turned
    // only while the unit has an idler and the game a graphical map.
    // The first sub-unit type's sprite; the kind's default without one.
    const CString& GetAvatarTypeName() const;
    // The culture of the first sub-unit's builder; "Generic" without one.
    CString GetGraphicalCultureName() const;
    // The builder's numbered model of the first sub-unit's type, else the
    // culture's look of the type, else the generic one; a missing look is
    // logged and stood in for by the generic infantry.
    std::unique_ptr<CBrelAvatar> CreateAvatar(const CString& culture, const CString& typeName,
                                              const CSubUnit* first) const;
    // A rebuilt avatar's close counter takes the old one's place on the
    // location's counter stack before the old avatar goes.
    void RebuildMapObjects();
    // The avatar.
    CBrelAvatar* GetMapObject() const { return m_avatar.get(); }
    void PlayMoveAnimation();
    // Turns towards the next province of the path, across the map's seam
    // where that is shorter.
    void FaceNextProvince();
    // A display angle, never saved.
    void SetHeading(float angle);
    float GetHeading() const { return m_heading; }
    // The frame's update: the model takes the display flag and the map
    // counter the value; the intel level follows what the local player
    // sees, and a change rebuilds the map objects.
    virtual void UpdateMapObjects(float elapsed, bool displayFlag, int counterValue);

    // Bases and range (unittransport.cpp).
    // A fleet or air group without a base takes the owner's nearest.
    virtual void AssignNearestBase() {}
    bool IsProvinceInRangeOfBase(const CProvince& province) const;
    // Every sub-unit is a carrier air group.
    bool IsCarrierAirGroup() const;
    void SetWasParadropped(bool paradropped) { m_wasParadropped = paradropped; }
    // Brings SUPPLYPOOL_DAYS (at least one) of the unit's daily supplies and
    // fuel into a land province's pool, as much as the source holds: the
    // pool of the land province the unit came from, else the owner's.
    void DepositSupplies(CProvince& province);

    // Withdrawal and move records (unitretreat.cpp, unitmovement.cpp).
    // The province a fleet that may not yet break off withdraws to; its
    // break-off count starts when it stood at 0.
    void SetRetreatTarget(int provinceId);
    // A move command found no path to the province on the date: for two
    // days the army is not sent into that owner area again.
    void RecordFailedMove(int provinceId, const CKovDate& date);

    // Plans of headquarters (unitplanning.cpp).
    // The land levels above the division: theatre to corps.
    bool IsHeadquarters() const;
    // Posts the plan's axis: the planned path to the province from the
    // location, or with append from the end of the axis, after it. False for
    // a unit that is no headquarters with sub-units, or without a path.
    bool PlanAxis(CProvince& target, bool append);
    // The plan's counts per sub-unit type against what the unit and its
    // descendants hold, for the computer players.
    void RecountSubUnitTypes();
    // Per sub-unit type index, from the last recount.
    const std::vector<int>& GetFirstShortfall() const { return m_firstShortfall; }
    const std::vector<int>& GetSecondShortfall() const { return m_secondShortfall; }
    const std::vector<int>& GetGroupShortfall() const { return m_groupShortfall; }
    const std::vector<int>& GetAssignableCount() const { return m_assignableCount; }

protected:
    // The composition class of the sub-units (CArmy::GetCompositionType),
    // which the computer players ask about every unit every hour.
    mutable bool m_compositionKnown = false;
    mutable int m_composition = 0;
    // The counter ratings' sums and divisors of the unit's branch.
    virtual CFixedPoint GetAttackRatingSum() const = 0;
    virtual CFixedPoint GetDefenceRatingSum() const = 0;
    virtual int GetRatingDivisor(bool attack) const = 0;
    // The owner's organisation modifier of the unit's branch.
    virtual int GetOrganisationModifier() const = 0;
    // The keys of a subclass, tried before the unit's own.
    virtual bool ReadOwnField(CTokenReader&, int) { return false; }
    // Creates and reads a child unit under the keyword.
    CUnit* ReadChildUnit(CTokenReader& reader, int key);
    // The parent of a unit its carrier writes; a game saved between its load
    // and its start has not linked it yet, and writes the one it read.
    void WriteParentLink(CTokenWriter& writer) const;
    // The local player's intel level of the unit: full for friends, else
    // the player's view of the location; a change rebuilds the map objects.
    void UpdateIntelLevel();
    // The model takes the frame's display flag, the map counter its value.
    void ShowFrameFlagAndValue(bool displayFlag, int counterValue) const;

private:
    CID m_pendingParent;
    void RunAttackTimer();
    void AttackNextProvince();
    void ResetDigInWhenMoving();
    void GrowDigIn();
    void RotateManpower();
    bool IsNextProvinceAcross() const;
    CFixedPoint GetOrderedSpeed() const;
    // Steps 4 to 6 of an hour's movement: false when the unit stops.
    bool EarnProgress(bool add, CProvince& next);
    bool TakeStep(CProvince& next, CFixedPoint cost);
    void ArriveIn(CProvince& next, CFixedPoint cost);
    bool BoardFleetIn(CProvince& sea);
    void MoveCarriedUnits(const CProvince* old);
    void MoveMapObjects(const CProvince* old);
    void SetCounterState(short state) const;
    bool HasMapObjects() const;
    // Step 5 of the rebuild for the small or the map counter.
    void SetUpCounter(int counter) const;
    // The new avatar's close counter shows the unit and stands in the stack.
    void RenewCloseCounter() const;
    // After a sub-unit came or went: the counters follow a new type key
    // (the small one only with both), else only the echelon size.
    void UpdateCountersAfterChange(const CString& oldKey, bool both);
    void ShowIdleAvatar();
    // A new counter shows whether the unit is selected.
    void RefreshCounterState() const;
    void PostOrder(std::unique_ptr<CCommand> command) const;
    // The right-click of a land unit run by its own agent, of a fleet, of an
    // air group, and of any other unit.
    void OrderThroughAgent(CProvince& province, int modifier);
    void OrderFleet(CProvince& province, int modifier);
    void OrderAirGroup(CProvince& province, int modifier);
    void OrderUnit(CProvince& province, int modifier, bool local);
    bool AcceptsRetreatCandidate(const CProvince& candidate, const CAdjacency& adjacency) const;
    const CUnit* FindUpwards(int level) const;
    // The hub the unit's supplies come through, when its controller is a
    // friend of the owner; null otherwise.
    CProvince* GetFriendlySupplyHub(const CProvince& source) const;
    // Draws one good from the source's pool: answers the amount taken and
    // sets the level, unless the need is 0.
    CFixedPoint DrawGood(CProvince& source, int goods, CFixedPoint need, bool take, CFixedPoint& level);
    bool TakesFuel() const;
    void ReleaseOrder();
    int CountLandChildren() const;
    // A fleet's or air group's sub-units that a leader of the rank asks for.
    int GetSubUnitsForRank(int rank) const;
    int ScoreLeader(const CLeader& leader) const;
    int ScoreTrait(int kind) const;
    CFixedPoint SumOverSubUnits(CFixedPoint (*value)(const CSubUnit&)) const;
    CFixedPoint AverageOverSubUnits(CFixedPoint (*value)(const CSubUnit&)) const;
    void RegisterIdentity();
    void ReadSubUnit(CTokenReader& reader, int key);
    void ReadLocation(CTokenReader& reader, CProvince*& province);
    void ReadCombatMarker(CTokenReader& reader, int& marker);
    void NameSubUnit(CSubUnit& subUnit, int key);
    void ReadPath(CTokenReader& reader);
    void ReadLeader(CTokenReader& reader);
    void ReadOrder(CTokenReader& reader, int key);
    void WriteStateFields(CTokenWriter& writer);
    void WriteTailFields(CTokenWriter& writer);

    CList<CSubUnit*> m_subUnits;
    // Read while a save is only checked: the unit touches no country.
    const bool m_checkOnly;
    bool m_loading = false;
    bool m_track = false;
    bool m_awaitingReinforcement = false;
    bool m_isReserve = false;
    bool m_wasParadropped = false;
    CUnitBase* m_base = nullptr;
    bool m_isPrioritized = false;
    bool m_canUpgrade = true;
    bool m_canReinforce = true;
    int m_disengage = 0;
    int m_possibleRetreat = 0;
    COrder* m_order = nullptr;
    std::unique_ptr<CSubUnitDefinition> m_statistics;
    CKovDate m_startDate;
    CKovDate m_endDate;
    CFixedPoint m_attackDelay;
    std::vector<CHourModifier> m_hourModifiers;
    CFixedPoint m_attackFactor;
    CFixedPoint m_defenceFactor;
    CFixedPoint m_supplies;
    CFixedPoint m_fuel;
    CList<CCombat*> m_combats;
    CCombat* m_bombingRaid = nullptr;
    CCountryTag m_owner;
    CLeader* m_leader = nullptr;
    CProvince* m_location = nullptr;
    CProvince* m_previous = nullptr;
    CList<int> m_path;
    CFixedPoint m_movementProgress;
    bool m_retreating = false;
    int m_parries = 0;
    CKovIdler* m_idler = nullptr;
    CString m_name;
    int m_arrowState = 0;
    std::unique_ptr<CBrelAvatar> m_avatar;
    float m_heading = 0.0f;
    // The map objects are rebuilt at the next chance.
    bool m_refresh = false;
    bool m_expelled = false;
    CFixedPoint m_digIn;
    CUnit* m_parent = nullptr;
    CList<CUnit*> m_children;
    bool m_outlinerExpanded = false;
    int m_level;
    int m_intelLevel = 0;
    // Hours in which the unit still counts as bombing or as having fought
    // in the air.
    int m_bombingMarker = 0;
    int m_airCombatMarker = 0;
    // Made with the unit; saved while active.
    std::unique_ptr<CUnitPlan> m_plan;
    CAIAgent* m_aiUnit = nullptr;
    static inline unsigned long long s_commandRevision = 0;
    // The AI's working state (see its accessors).
    bool m_aiReserve = false;
    bool m_aiGarrison = false;
    bool m_aiAssigned = false;
    float m_aiValues[2] = {};
    int m_pendingSubordinates = 0;
    std::vector<CObjective> m_aiObjectives;
    CCountryTag m_expeditionaryOwner;
    CKovDate m_expeditionaryDate;

    // The last move whose path search failed, saved while set.
    int m_failedMoveProvince = 0;
    CKovDate m_failedMoveDate;
    bool IsRecentlyFailedMove(const CProvince& target) const;
    // The units a stack tooltip sums up; null without a location.
    const CList<CUnit*>* GetTooltipSourceList() const;

    // Where the unit may go or stay (unitaccessrecord.cpp): the expelled
    // flag and the failed move, written only when set.
    void WriteAccessRecord(CTokenWriter& writer) const;
    // Reads a key of the record; false for any other key.
    bool ReadAccessRecord(CTokenReader& reader);

    // The plan's force bookkeeping, recounted daily. It is saved, as the AI
    // reads it between the recounts, and written only while it counts any.
    void WriteShortfalls(CTokenWriter& writer);
    // Reads a key of the bookkeeping; false for any other key.
    bool ReadShortfall(CTokenReader& reader);
    // Each list of the bookkeeping with its key.
    std::array<std::pair<int, std::vector<int>*>, 4> GetShortfallFields();
    std::vector<int> m_firstShortfall;
    std::vector<int> m_secondShortfall;
    std::vector<int> m_groupShortfall;
    std::vector<int> m_assignableCount;

    // The country totals the unit counts in, and whether as a division
    // (unittotals.cpp; not saved: rebuilt as units join their country).
    friend class CUnitTotals;
    CUnitTotals* m_countedIn = nullptr;
    bool m_countedAsDivision = false;
};

class CCarrierUnit;
class CNavy;
class CAir;

class CArmy : public CUnit
{
public:
    // A division unless another level is given.
    explicit CArmy(int level = 4) : CUnit(level) {}
    // Leaves the fleet or air group that carries it.
    ~CArmy() override;

    void WriteFields(CTokenWriter& writer) override;

    bool IsArmy() const override { return true; }
    CArmy* AsArmy() override { return this; }
    // At sea only beside a fleet that can take it aboard; an expelled army
    // stays within its location's owner's land.
    bool MayStayIn(const CProvince* province) const override;
    bool CanFight() const override;
    // The men of the sub-units, red below the shatter threshold.
    CString GetCounterText() const override;
    // Carried by a fleet or by air units, which write the army.
    CNavy* GetTransport() const;
    bool IsOnTransport() const { return GetTransport() != nullptr; }
    CAir* GetTransportPlane() const;
    bool IsOnPlane() const { return GetTransportPlane() != nullptr; }
    CCarrierUnit* GetCarrier() const { return m_carrier; }
    void SetCarrier(CCarrierUnit* carrier) { m_carrier = carrier; }
    bool IsWrittenByCarrier() const override { return IsOnTransport() || IsOnPlane(); }
    // The province the army gathers in for a landing, and its target; 0
    // for none.
    int GetStagingProvince() const { return m_stagingProvince; }
    void SetStagingProvince(int province) { m_stagingProvince = province; }
    int GetTarget() const { return m_target; }
    void SetTarget(int province) { m_target = province; }
    // The class the computer players group land units by: 9 without
    // sub-units, 0 headquarters, 3 armour, 5 police, 6 mountain, 7 marines,
    // 8 paratroopers, 4 fast; else 2 when fewer than half the sub-units are
    // narrower than 1, otherwise 1.
    int GetCompositionType() const;

protected:
    CFixedPoint GetAttackRatingSum() const override;
    CFixedPoint GetDefenceRatingSum() const override;
    int GetRatingDivisor(bool attack) const override { return attack ? 6 : 16; }
    int GetOrganisationModifier() const override;
    bool ReadOwnField(CTokenReader& reader, int key) override;

private:
    int m_stagingProvince = 0;
    int m_target = 0;
    CCarrierUnit* m_carrier = nullptr;
};

// A fleet or an air group, which carries armies and writes them in its own
// block.
class CCarrierUnit : public CUnit
{
public:
    using CUnit::CUnit;
    // Lets its cargo go.
    ~CCarrierUnit() override;

    void WriteFields(CTokenWriter& writer) override;

    const CList<CUnit*>& GetLoadedUnits() const { return m_loadedUnits; }
    bool HasLoadedUnits() const { return !m_loadedUnits.IsEmpty(); }
    // The army's own, not fighting, not moving, not retreating, and its
    // transport weight fits beside the cargo's within the capacity.
    bool CanLoadUnit(const CArmy& army) const;
    // Takes the army aboard, once each.
    virtual void LoadUnit(CArmy& army);
    // Takes the army off, which then fights in its location; land also
    // lets it bring supplies ashore.
    virtual void UnloadUnit(CArmy& army, bool land = true);
    // Unlinks the army and nothing more.
    void ReleaseCargo(CArmy& army);
    // Takes over the other's cargo.
    void TakeCargo(CCarrierUnit& other);
    // The whole transport weights of the cargo.
    int GetLoadedWeight() const;
    // From the owner's bases of the unit's kind, the nearest by sea for a
    // fleet and by map distance otherwise; a later base only when nearer.
    void AssignNearestBase() override;

protected:
    int GetRatingDivisor(bool) const override { return 10; }
    // Whether the carrier can take an army of such sub-units at all.
    virtual bool CanCarry(const CArmy&) const { return true; }
    // A land unit's level keyword reads a carried army.
    bool ReadCargo(CTokenReader& reader, int key);
    // Links the army once and leaves no one else told.
    void AddCargo(CArmy& army);

private:
    CList<CUnit*> m_loadedUnits;
};

class CNavy : public CCarrierUnit
{
public:
    CNavy() : CCarrierUnit(5) {}
    // Leaves its province while still a fleet, so a port lets it go too.
    ~CNavy() override { SetLocation(nullptr); }

    void WriteFields(CTokenWriter& writer) override;

    bool IsNavy() const override { return true; }
    // Counts the hours at sea down, then the unit's hour.
    void HourlyUpdate() override;
    // In port only where a friendly owner keeps a naval base the fleet may use.
    bool MayStayIn(const CProvince* province) const override;
    bool CanMoveTo(const CProvince& province) const override;
    // Sheds brigades of the cargo until it fits the transport capability.
    void DropExcessCargo();
    // The armies aboard are shown on the same screen.
    void SetIdler(CKovIdler* idler) override;
    // The army's staging province is cleared and the AI told.
    void LoadUnit(CArmy& army) override;
    // The AI is told and the army's staging province and target cleared.
    void UnloadUnit(CArmy& army, bool land = true) override;
    // Every army aboard lands, in cargo order.
    void UnloadAll();
    // Off the map the fleet keeps its intel level; at rest its model is
    // turned to the heading at the avatar's scale every frame.
    void UpdateMapObjects(float elapsed, bool displayFlag, int counterValue) override;
    // Hours the fleet stays at sea, out of reach of searches.
    int GetAtSea() const { return m_atSea; }
    void SetAtSea(int hours) { m_atSea = hours; }
    // Steps of the fleet's hour: it puts to sea from a port it may no longer
    // use, or is lost; without ships at sea it is disbanded.
    void LeaveUnsafePort();
    void DisbandWhenEmptyAtSea();
    bool IsPostedFromHere(const CCurrentGameState& state) const;

protected:
    CFixedPoint GetAttackRatingSum() const override;
    CFixedPoint GetDefenceRatingSum() const override;
    int GetOrganisationModifier() const override;
    bool ReadOwnField(CTokenReader& reader, int key) override;

private:
    int m_atSea = 0;
};

class CAir : public CCarrierUnit
{
public:
    CAir() : CCarrierUnit(6) {}

    bool IsAir() const override { return true; }
    // Every army aboard comes down by parachute where the air group stands.
    void DropAll();

protected:
    // Paratroopers only.
    bool CanCarry(const CArmy& army) const override;
    CFixedPoint GetAttackRatingSum() const override;
    CFixedPoint GetDefenceRatingSum() const override;
    int GetOrganisationModifier() const override;
    bool ReadOwnField(CTokenReader& reader, int key) override;
};

// The parent, its parent and so on: 0 for a unit without a parent.
int CountUnitAncestors(const CUnit& unit);
// The class of GetCompositionType for a division of one sub-unit of the type.
int GetTypeCompositionClass(const CSubUnitDefinition& type);
CCompositionTraits GetTypeCompositionTraits(const CSubUnitDefinition& type);
// Value / maximum; -0.001 when the maximum is 0.
CFixedPoint FractionOf(CFixedPoint value, CFixedPoint maximum);

// The country a unit of the tag joins while it is read: the scratch copy
// while a save is checked.
CCountry* GetCountryBeingRead(const CCountryTag& tag);

// The level of a level keyword (theatre, armygroup, army, corps, division,
// navy, air: 0 to 6), kNoUnitLevel for any other keyword.
constexpr int kNoUnitLevel = 7;
// The lowest land level; the ones above it are headquarters.
constexpr int kDivisionLevel = 4;
int GetUnitLevelFromToken(int keyword);
inline bool IsUnitLevelToken(int keyword)
{
    return GetUnitLevelFromToken(keyword) != kNoUnitLevel;
}
