#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/list.h"
#include "morvanelib/tokens/cid.h"
#include "source/ai/aiagent.h"
#include "source/config/valuerecords.h"

class CAreaBorder;
class CCarrierUnit;
class CCountry;
class CKovAI;
class COwnerArea;
class CProvince;
class CSavedAgent;
class CSubUnit;
class CTheatre;
class CUnit;

// Distances in raw thousandths of a kilometre: sums and the large starting
// costs outgrow the fixed point.
using TDistance = std::int64_t;
constexpr TDistance kKilometres = 1000;

// The agent that commands one headquarters unit of its country AI. It keeps
// sorted lists of the units under that headquarters and of the provinces of
// its operations area, and changes the world only by posting commands
// through its country AI, so that every machine sees the same game.
class CAIUnit : public CAIAgent
{
public:
    explicit CAIUnit(CKovAI& countryAI);
    // Gives its unit up and leaves its events.
    ~CAIUnit() override;

    // Listens to the unit events and ticks every hour.
    void Activate() override;
    void Tick() override;
    // Only switches the unit's plan off; the agent stays as it is.
    void Release() override;
    // Takes the unit from any other agent; false when it holds one already.
    // A released or finished agent keeps the unit without claiming it.
    bool AttachUnit(CUnit* unit) override;
    void DetachUnit(CUnit* unit) override;
    bool IsUnitAgent() const override { return true; }
    void OnConvoyAttacked(CConvoy* convoy) override;
    void OnProvinceControllerChanged(CCountry* country, CProvince* province) override;

    // The hourly schedule of steps.
    virtual void RunPlanningCycle() = 0;
    // The agent in the save (aiunitsave.cpp). Taking it back fails for a
    // record that names no theatre or unit of the country, or is cut short;
    // a province or unit of a list that no longer exists is left out.
    static constexpr std::size_t kSavedScalars = 18;
    virtual void SaveTo(CSavedAgent& saved) const;
    virtual bool RestoreFrom(const CSavedAgent& saved);
    CUnit* GetUnit() const { return m_unit; }
    CKovAI& GetCountryAI() const { return m_countryAI; }
    // Null for an agent of no theatre or of one that no longer exists; a
    // sub-command agent answers with its root's theatre.
    CTheatre* GetTheatre() const;
    bool HasTheatre() const { return m_theatreId.type != 0 || m_theatreId.number != 0; }
    // Posts a split of the sub-units into a new unit of the agent's country
    // in their province and attaches the unit once it appears: its id is not
    // known before every machine has made it.
    void RequestNewUnit(const std::vector<CSubUnit*>& subUnits, int province, int kind, int baseProvince);
    // Sea transport (aiunittransport.cpp).
    // A paratrooper division waiting at its staging province, or an army
    // whose target is its agent's landing and that heads for the area of
    // the embarkation port.
    bool IsUnitCommitted(const CUnit& unit) const;
    // The summed room of the transport fleets.
    int GetTransportCapacity() const;
    // The area's port nearest to the province, weighed by its naval base;
    // without a province the port of the largest base. Null for none.
    CProvince* FindPortNear(const COwnerArea& area, const CProvince* near) const;
    // The divisions of the agent bound for the area, or for an allied area
    // beside it; their fighting power is added to strength.
    int CountDivisionsForArea(const COwnerArea& area, float& strength, bool anyLevel) const;
    // Whether the division may be shipped to the area: not next door, not
    // from under the enemy, and of a kind the area calls for.
    bool MayShipToArea(const CUnit& unit, const COwnerArea& area) const;
    // The transport fleets in the embarkation port put ashore the armies
    // bound elsewhere and merge; true for a merge posted.
    bool ConsolidateTransports();
    // Stand-ins until the plan review of the player's handed-over units
    // comes: no agent reviews a plan yet.
    virtual bool IsPlanner() const { return false; }
    void ReviewPlan() {}
    // The agent's unit's own plan objectives become its working list.
    void RefreshWorkingObjectives();

    // The valued provinces the planners read (aiunitplanning.cpp): the
    // objectives, the unheld provinces of the areas the theatre faces most
    // and the theatre's own, as many as there are divisions to place.
    void ValueProvinces();
    const CList<CProvinceValue*>& GetProvinceValues() const { return m_provinceValues; }
    // The paratroopers waiting for the first landing go to the enemy
    // province beside it worth most.
    void DropParatroopersAtLanding();
    CProvince* ChooseParatrooperTarget() const;
    // Lends divisions standing on a friend's contested front to it and
    // takes lent ones back once that front is quiet (aiunitexpedition.cpp).
    void ManageExpeditionaryForces();
    // The theatre's forces (aiunitforces.cpp): per sub-unit type the
    // brigades, ships and wings its terrain, landings and enemies call for,
    // the counts to aim at, the own strength and the strength needed.
    struct CForceNeeds
    {
        std::vector<int> minimum;
        std::vector<int> optimum;
        float ownPower = 0.0f;
        float neededStrength = 0.0f;
    };
    // False without a unit, a theatre or a province to count the terrain
    // of. Rebuilds the bombing targets and the enemy fleets' locations.
    bool WorkOutTheatreForces(CForceNeeds& needs);
    // Posts the needs into the unit's plan when its force counts differ.
    void PlanTheatreForces();
    const CList<CProvince*>& GetBombingTargets() const { return m_bombingTargets; }
    const CList<CProvince*>& GetFleetTargetLocations() const { return m_fleetTargetLocations; }
    // The airlift (aiunitairlift.cpp). Paratroopers are planned while a
    // landing is under way, a transport plane is at hand and one has a
    // staging province; ready when the first of them waits in it beside a
    // plane fit to fly. Loading boards those waiting on planes there with
    // room and sends each plane that took one to drop them on the target.
    bool AreParatroopersPlanned() const;
    bool AreParatroopersReady() const;
    void LoadParatroopers(CProvince& target);

    // The operations area and what follows from it.
    void SetUpFromTheatre(CTheatre* theatre);
    int CountHostileArmies(const CList<CProvince*>& provinces) const;
    void UpdateFacingProvinces(const CList<CProvince*>& provinces);
    void BuildSecondLine(const CList<CProvince*>& provinces);
    bool UpdateAtFront();
    float GetFrontCoverage() const;
    virtual bool UpdateCommandStructure(bool structureHour) = 0;

    // The order of battle.
    void SortUnits();
    // The readiness share a division must keep under the plan's power ratio.
    static CFixedPoint GetReadinessThreshold(const CUnit& planUnit);
    int GetWantedCommandLevel() const;
    CProvince* ChooseHeadquartersProvince(int level) const;
    void CountUnitsAtProvince(const CProvince& province, const CList<CUnit*>& units, int& count, int& present,
                              bool allLevels) const;
    // The area its parent gives the agent, with the lists derived from it.
    void TakeArea(const CList<CProvince*>& provinces);
    bool AssignOperationAreas();
    bool AssignObjectives();
    TDistance GetObjectiveDistance(const CUnit* unit, int provinceId) const;
    static TDistance GetAverageDistance(const CUnit* unit, int provinceId);
    bool OrganiseUnits();
    bool DistributeUnits(const CList<CUnit*>& lower, const CList<CUnit*>& upper);

    // Valuation of provinces, areas and armies (aiunitvaluation.cpp).
    float GetProvinceValue(const CProvince& province) const;
    float GetProvinceWorth(const CProvince& province, bool holding) const;
    // The divisions an owner area needs; the enemy strength found is added
    // to strength and each area of a group is visited at most once.
    int GetAreaNeed(const COwnerArea& area, float& strength, CList<const COwnerArea*>& visited, bool relaxed) const;
    int GetDivisionsNeeded(float& strength) const;
    int CountUsableDivisions(float& strength, bool anyLevel, bool anyStrength) const;
    int CountFleetTargetShips() const;
    virtual float GetInvasionSuitability(const CUnit& army) const;
    virtual float GetGarrisonSuitability(const CUnit& army) const;
    virtual float GetTerrainModifier(const CProvince& province, const CUnit& unit, bool defence) const;

    // Divisions leaving, counter-attacks and gathering (aiunithandover.cpp).
    // Whether the division may go without baring its province to hostile
    // armies next door; leaving lists the units going too.
    bool MayLeave(const CUnit& division, const CList<CUnit*>* leaving) const;
    // Sends divisions into a small lost area next to the theatre.
    void CounterAttack(CCountry* country, CProvince* province);
    CProvince* ChooseRallyProvince(const CUnit* subCommand) const;
    // In kilometres; to the plan's objectives when the list is empty.
    float GetMeanDistance(const CProvince& province, const CList<CProvince*>& provinces) const;

    // The figures the country AI's jobs keep on the agent.
    bool IsAxisSet() const { return m_axisSet; }
    float GetFrontThreat() const { return m_frontThreat; }
    void SetFrontThreat(float threat) { m_frontThreat = threat; }
    // The divisions and strength the theatre has and needs.
    void CountDivisionFigures();
    int GetNeededDivisionCount() const { return m_divisionsNeeded; }
    int GetAvailableDivisionCount() const { return m_divisionsAvailable; }
    int GetDivisionShortfall() const { return m_divisionsNeeded - m_divisionsAvailable; }
    // Have over need by count and by strength, the smaller; 1 for no need.
    float GetBalanceRatio() const;
    void ShiftDivisions(int count) { m_divisionsAvailable += count; }
    void ShiftStrength(float strength) { m_availableStrength += strength; }
    void ResetTypeCounters();
    std::vector<int>& GetTypeCounters() { return m_typeCounters; }
    int GetConvoyRaidWeight() const { return m_convoyRaidWeight; }
    void ClearNavalTargets();
    void AddConvoyTarget(const CID& convoy, int weight);
    void AddFleetTarget(const CID& fleet) { m_fleetTargets.AddTail(fleet); }
    const CList<CID>& GetConvoyTargets() const { return m_convoyTargets; }
    const CList<CID>& GetFleetTargets() const { return m_fleetTargets; }
    int GetTransportWeightNeeded() const { return m_transportWeightNeeded; }
    // Up to count divisions the agent can spare for the taker's theatre,
    // those that fill the wanted types and stand nearest its fronts first;
    // a headquarters whose children are all chosen goes whole.
    CList<CUnit*> PickDivisionsToHandOver(int count, std::vector<int> wanted, bool behind, const CTheatre& taker,
                                          float factor) const;

    const CList<CProvince*>& GetAreaProvinces() const { return m_areaProvinces; }
    const CList<CProvince*>& GetSecondLineProvinces() const { return m_secondLineProvinces; }
    const CList<CProvince*>& GetFacingProvinces() const { return m_facingProvinces; }
    const std::map<int, float>& GetTargetScores() const { return m_targetScores; }
    const CList<CUnit*>& GetFleets() const { return m_fleets; }
    const CList<CUnit*>& GetTransportFleets() const { return m_transportFleets; }
    const CList<CUnit*>& GetAirUnits() const { return m_airUnits; }
    const CList<CUnit*>& GetLandUnits() const { return m_landUnits; }
    const CList<CUnit*>& GetAvailableDivisions() const { return m_availableDivisions; }
    const CList<CUnit*>& GetSubCommands() const { return m_subCommands; }
    const CList<CUnit*>& GetReserveDivisions() const { return m_reserveDivisions; }
    const CList<CUnit*>& GetParatroopDivisions() const { return m_paratroopDivisions; }
    const CList<CID>& GetRequestedUnits() const { return m_requestedUnits; }
    const CList<CID>& GetAttackedConvoys() const { return m_attackedConvoys; }
    bool IsAtFront() const { return m_atFront; }
    bool IsFirstPass() const { return m_firstPass; }
    bool AreValuesBuilt() const { return m_valuesBuilt; }

protected:
    // Whether the unit belongs to this agent by its controlling agent.
    bool Controls(const CUnit& unit) const;
    bool OwnsByCountry(const CUnit& unit) const;
    // The country's units of the list leave every land list.
    void ForgetLandUnit(CUnit* unit);
    // The expeditionary force's steps for one division.
    void LendIfWanted(const CCountry& country, CUnit& unit, const CProvince& location);
    void ReturnIfDone(CUnit& unit, const COwnerArea& area);
    void ForgetLentUnit(CUnit& unit);
    bool IsComputerControlled() const;
    void PostAreaCommand(const CList<CProvince*>& provinces);
    // Moves a unit under another parent by a detach and an attach command,
    // keeping the pending subordinate counts.
    void PostTransfer(CUnit& unit, CUnit& parent);
    // The province of the unit's recorded destination or order, else its
    // location.
    const CProvince* GetHeadingOrLocation(const CUnit& unit) const;

    CID m_theatreId;
    bool m_axisSet = false;
    bool m_structureResult = true;
    bool m_valuesBuilt = false;
    bool m_firstPass = true;
    CList<CProvince*> m_areaProvinces;
    CList<CProvince*> m_secondLineProvinces;
    CList<CProvince*> m_facingProvinces;
    float m_frontThreat = 0.0f;
    int m_transportWeightNeeded = 0;
    int m_convoyRaidWeight = 0;
    CList<CUnit*> m_fleets;
    CList<CUnit*> m_transportFleets;
    CList<CUnit*> m_airUnits;
    CList<CUnit*> m_transportAirUnits;
    CList<CUnit*> m_landUnits;
    CList<CUnit*> m_availableDivisions;
    CList<CUnit*> m_subCommands;
    CList<CUnit*> m_reserveDivisions;
    CList<CUnit*> m_paratroopDivisions;
    CList<CProvinceValue*> m_provinceValues;
    CList<CProvince*> m_bombingTargets;
    CList<CProvince*> m_fleetTargetLocations;
    CList<CProvince*> m_invasionTargets;
    CList<CProvince*> m_corridorEnemyProvinces;
    CList<CProvince*> m_pocketProvinces;
    // The first sub-unit of each requested unit.
    CList<CID> m_requestedUnits;
    CList<CID> m_convoyTargets;
    CList<CID> m_fleetTargets;
    float m_enemyNavalStrength = 0.0f;
    float m_ownNavalStrength = 0.0f;
    CList<CID> m_attackedConvoys;
    // By province id, so that no address decides an order.
    std::map<int, float> m_targetScores;
    int m_divisionsNeeded = 0;
    int m_divisionsAvailable = 0;
    float m_availableStrength = 0.0f;
    float m_neededStrength = 0.0f;
    bool m_atFront = false;
    // Per sub-unit type; the country AI's allocation counts.
    std::vector<int> m_typeCounters;

private:
    // Whether the unit held is still the one registered under its id: a unit
    // held without claiming it is not detached from here when it is deleted.
    bool HoldsLiveUnit() const;
    // Own front areas without a naval base that another front area reaches
    // within two areas, and the enemy provinces on the land ways there.
    void FindPocketsAndCorridors(const CCountry& country);
    void AddCorridorsBetween(const COwnerArea& from, COwnerArea& pocket);
    // The closeness of the facing provinces to the plan's objectives.
    void ScoreFacingProvinces();
    void SortAvailableOrReserve(CUnit& army, CFixedPoint readiness);
    void RecallFromReserve(CFixedPoint threshold);
    void EmptyUnitLists();
    static int CountShipsIn(const CProvince& province);
    CUnit* PickCounterAttacker(const CProvince& target, const CList<CUnit*>& committed) const;
    // Whether the unit is free to go to another theatre, apart from what its
    // own area needs and what the others chosen leave behind.
    bool MaySpare(const CUnit& unit, bool behind) const;
    bool IsObjectiveOfArea(const CProvince& objective) const;
    int CountAreaObjectives(const COwnerArea& area, CList<const COwnerArea*>& playerAreas) const;
    float CountEnemyFront(const COwnerArea& area, const CList<const COwnerArea*>& playerAreas, bool relaxed,
                          float& strength) const;
    int GetWorthNeed(const COwnerArea& area) const;
    void ClearUnitAIState(CUnit& unit) const;
    void ValueTheatreProvinces(const CCountry& country, const CTheatre& theatre,
                               const std::vector<const CProvince*>& objectives);

    CKovAI& m_countryAI;
    CUnit* m_unit = nullptr;
    CID m_unitId;
};

// A unit agent with its headquarters' target province: the agent of a
// theatre, of a unit the player handed to the AI, or of a headquarters
// below one of them.
class CAITacticalUnit : public CAIUnit
{
public:
    using CAIUnit::CAIUnit;

    bool IsTacticalAgent() const override { return true; }
    void SaveTo(CSavedAgent& saved) const override;
    bool RestoreFrom(const CSavedAgent& saved) override;
    void SetTheatreId(const CID& id) { m_theatreId = id; }
    void RunPlanningCycle() override;
    // The hour of the day when the country's agents plan in full.
    static int GetPlanningHour(int countryIndex);
    bool UpdateCommandStructure(bool structureHour) override;
    // Binds a top-level agent to the theatre its headquarters heads, or
    // gives a free headquarters a share of an ally's front: true only for a
    // share taken.
    bool SetUpCommand();
    void SetStance(int stance);
    void UpdatePlanAxis();
    // The derived area lists and the command structure, down the tree.
    void RefreshTree();
    bool MoveToTargetProvince();
    CProvince* GetTargetProvince() const { return m_targetProvince; }
    CProvince* GetEmbarkProvince() const { return m_embarkProvince; }

    // The attackers' effective fire over the defenders' at the target: 0
    // without attackers, 100 without defenders, 50 when the defenders cannot
    // hurt. With battles the fights the units are in already count; a
    // defender's own attack is estimated without its target province.
    float EstimateBattleRatio(const CList<CUnit*>& attackers, const CList<CUnit*>& defenders,
                              const CProvince& target, const CProvince* excluded, bool withBattles) const;
    // The armies next to the province, seen well enough, whose next step
    // enters it: the country's enemies, or its friends.
    void CollectArmiesMovingInto(const CProvince& province, CList<CUnit*>& out, const CCountry& country,
                                 bool enemies) const;

    // The planners of the hour (aiunitdeployment.cpp, aiunitseatransport.cpp,
    // aiunitair.cpp, aiunitnavy.cpp, aiunitattack.cpp); each answers whether
    // it posted anything.
    bool PlanDeployment(bool planning);
    bool PlanSeaTransport(bool planningHour);
    bool PlanAir(bool planning);
    bool PlanNavy(bool planning);
    bool PlanAttacks(bool planning);
    // Ports and landings (aiunittransport.cpp). The gathering port lies
    // nearest the plan's objectives, the landing port nearest those of the
    // area, the embarkation port nearest the units bound for the landing
    // with a way by sea to it.
    CProvince* FindGatheringPort(const COwnerArea& area) const;
    CProvince* FindLandingPort(const COwnerArea& area) const;
    CProvince* FindEmbarkationPort(const COwnerArea& area, const CProvince& landing,
                                   const CList<CUnit*>& units) const;
    // Boards the army standing in the embarkation port.
    bool LoadOnTransport(CUnit& army);
    // Sends a loaded fleet off once nothing waits; true when it sails.
    bool HandleLoadedTransport(CUnit& fleet);
    const CList<CProvince*>& GetInvasionTargets() const { return m_invasionTargets; }
    float GetOwnNavalStrength() const { return m_ownNavalStrength; }
    float GetEnemyNavalStrength() const { return m_enemyNavalStrength; }

    void OnArmyArrived(CUnit* army) override;
    void OnNavyArrived(CUnit* navy) override;
    void OnArmyUnloaded(CUnit* army) override;
    void OnNewArmy(CUnit* unit) override { AttachRequested(unit); }
    void OnNewNavy(CUnit* unit) override { AttachRequested(unit); }
    void OnNewAir(CUnit* unit) override { AttachRequested(unit); }
    void OnArmyDeleted(CUnit* unit) override;
    void OnNavyDeleted(CUnit* unit) override;
    void OnAirDeleted(CUnit* unit) override;

private:
    void AttachRequested(CUnit* unit);
    float WeighAttacker(const CUnit& unit, const CProvince& target, int subUnits, int directions,
                        bool withBattles) const;
    float WeighDefender(const CUnit& unit, const CProvince& target, int subUnits, int directions,
                        const CProvince* excluded, bool withBattles) const;
    bool TakeShareOfAlliedFront(const CCountry& country);
    CProvince* FindJumpOffProvince(const CCountry& country) const;
    static const CAreaBorder* FindBorderHolding(const CList<const CTheatre*>& theatres, const CProvince& province);
    CProvince* FindProvinceNearObjectives(const CCountry& country, const CList<const CTheatre*>& theatres,
                                          const CAreaBorder*& border) const;
    int CountWantedShare(const CCountry& country, const CAreaBorder& border) const;
    // The calendar's first hour is a midnight.
    static int GetHourOfDay();
    // The value list is built at first, then on planning hours every
    // seventh day of the month, or every planning hour for a player.
    bool IsValuationDue(bool planning) const;
    void RunLandAndSeaPlanners(int hour, bool planning);

    CProvince* m_targetProvince = nullptr;
    CProvince* m_embarkProvince = nullptr;
    bool m_transportDirty = true;

    // Land deployment and attack planners.
    // One run's working lists and counts; nothing of them outlives the run.
    class CDeploymentRun;
    class CAttackRun;

    // Sea transport, air and naval planners.
    struct CSeaRun;
    struct CAirRun;
    struct CNavyRun;
    void FindTheatreSeaTargets(CSeaRun& run);
    void FindObjectiveSeaTargets(CSeaRun& run);
    void ReleaseSurplusShipments(CSeaRun& run);
    void SortShippingAndFreeUnits(CSeaRun& run);
    void EarmarkDivisions(CSeaRun& run);
    CUnit* ChooseDivisionToShip(CSeaRun& run, const COwnerArea& target, bool enemy) const;
    bool ScoreDivisionToShip(CSeaRun& run, const CUnit& unit, const COwnerArea& area, const COwnerArea& target,
                             bool enemy, float& score) const;
    bool IsBoundFor(const CSeaRun& run, const CUnit& unit, const COwnerArea& area) const;
    void StartSeaOperation(CSeaRun& run);
    int ScoreShippingUnit(CSeaRun& run, const CUnit& unit) const;
    const CProvince* ChooseEmbarkationPort(CSeaRun& run, const CProvince& landing) const;
    void RunSeaOperation(CSeaRun& run);
    void CallTransportsTo(CSeaRun& run, const CProvince& port, int weight);
    const COwnerArea* GetMainSeaArea() const;
    bool IsTransportWaiting(const CCarrierUnit& fleet, const CProvince& landing, const CProvince& port) const;
    bool CallEscorts(CUnit& fleet);
    bool PostAirMission(CUnit& unit, int token, const std::vector<const CProvince*>& targets, int hours);
    bool PostNoMission(CUnit& unit, const CProvince& province);
    void SortAirUnits(CAirRun& run);
    bool IsRestedEnough(CAirRun& run, CUnit& unit, const CProvince& base, int stance);
    void ScoreAirBases(CAirRun& run);
    void RebaseOrClassifyAirUnit(CAirRun& run, CUnit& unit);
    const CProvince* ChooseAirBase(CAirRun& run, const CUnit& unit, int list, bool transports);
    void SplitAirUnits(CAirRun& run);
    void MergeAirUnits(CAirRun& run);
    void GiveGroundAttacks(CAirRun& run);
    void GiveInterceptions(CAirRun& run);
    void GiveBombingMissions(CAirRun& run);
    void GiveMissionsTo(CAirRun& run, const std::vector<CUnit*>& units, int token,
                        const std::vector<const CProvince*>& provinces, int hours);
    std::vector<const CProvince*> CollectLogisticalTargets() const;
    void GiveNavalStrikes(CAirRun& run);
    void ForgetOldConvoyAttacks();
    bool IsConvoyEscorted(const CID& convoy) const;
    const CTheatre* FindNavalTheatre() const;
    void BringFleetsHome(CNavyRun& run);
    static bool HasCargo(const CUnit& fleet);
    bool SplitDamagedShips(CNavyRun& run, CUnit& fleet, const CProvince& base);
    void MoveShipsToNewFleet(CNavyRun& run, const std::vector<CSubUnit*>& ships, const CProvince& base);
    void ReviewFleetMissions(CNavyRun& run);
    void SplitAndJoinFleets(CNavyRun& run);
    void JoinSmallFleet(CNavyRun& run, CUnit& fleet);
    void RebaseFleets(CNavyRun& run);
    const CProvince* ChooseFleetBase(CNavyRun& run, const CUnit& fleet) const;
    void RaidConvoys(CNavyRun& run, CUnit& fleet);
    void MeasureNavalStrength(CNavyRun& run);
    static bool IsNearTheatre(const CTheatre& theatre, const CUnit& fleet);
    void InterceptEnemyFleets(CNavyRun& run);
    void EscortAttackedConvoys(CNavyRun& run);
    void PatrolTheatre(CNavyRun& run);
    void SendPatrol(CNavyRun& run, const std::vector<const CProvince*>& patrol);
    bool PostFleetMission(CUnit& fleet, int token, const CProvince& province, int hours, const CID& target);
};

// The divisions the worth of an own owner area's provinces calls for; an
// isolated area has no neighbouring area and is not the capital's.
int GetAreaWorthNeed(float worth, int provinces, bool isolated);

// What the attack planner asks of a stance: the force ratios of a first and
// a second wave, and the organisation and strength shares a division needs.
float GetStanceAttackRatio(int stance);
float GetStanceSecondRatio(int stance);
float GetStanceOrganisationNeeded(int stance);
float GetStanceStrengthNeeded(int stance);
// The stance a target is attacked with: blitz for one worth 500 or more.
int GetTargetStance(int planStance, float priority);

// (1 + the stacking penalty) raised once for each sub-unit beyond three per
// attacking province and one more, at most 99 times.
float GetStackingFactor(int subUnits, int directions);

// The unit changed parent: its agent, when it agrees, goes back to the
// owner's AI and the unit's link is cleared.
void ReleaseAgentOfMovedUnit(CUnit& unit);

// An enemy of the area's controller holds an area beside it.
bool IsAreaContested(const COwnerArea& area);
// An objective of positive weight is sailed for only while the enemy's
// naval strength is at most three times the own.
bool IsSeaObjectiveOpen(int weight, float ownStrength, float enemyStrength);
