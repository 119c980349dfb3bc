#pragma once

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/list.h"
#include "morvanelib/lua/reloadableinterface.h"
#include "morvanelib/tokens/cid.h"
#include "source/ai/controlledunits.h"
#include "source/ai/subunitconstructionentry.h"
#include "source/country/countrytag.h"

class CAIAgent;
class CAIUnit;
class CAITacticalUnit;
class CAIEspionageMinister;
class CAIForeignMinister;
class CAIPoliticsMinister;
class CAIProductionMinister;
class CAITechMinister;
class CCommand;
class CConvoy;
class CCountry;
class CDiplomaticAction;
class CLeader;
class CObjective;
class COwnerArea;
class CUnitDeployment;
class CProvince;
class CSavedAIState;
class CSubUnitDefinition;
class CTheatre;
class CTradeRoute;
class CUnit;

// A unit the AI wants built up, with the count it wants of each sub-unit
// type, in the order of the sub-unit database.
struct CProductionNeed
{
    CID unit;
    std::vector<int> wanted;
};

// The AI of one country: its five ministers and its theatre agents, run once
// a game hour from the AI job list, with the heavy military jobs spread over
// three hours of the day that depend on the country index. Lua calls it "CAI".
// It changes the game only by posting commands; what its later decisions
// depend on is saved with its country.
class CKovAI : public CReloadableInterface
{
public:
    // A target area of the objective job: an enemy area with a naval base,
    // valued by what it holds.
    struct CTargetArea
    {
        const COwnerArea* area;
        int value;
    };

    // The jobs of the hourly update, by the name they are recorded under.
    static constexpr const char* kJobRefreshDestinations = "refresh_destinations";
    static constexpr const char* kJobDeployment = "deployment";
    static constexpr const char* kJobRecreateAgents = "recreate_agents";
    static constexpr const char* kJobInitialSetUp = "initial_setup";
    static constexpr const char* kJobTargetAssignment = "target_assignment";
    static constexpr const char* kJobSubUnitRequests = "subunit_requests";
    static constexpr const char* kJobStrandedArmies = "stranded_armies";
    static constexpr const char* kJobCreateTheatreAgents = "create_theatre_agents";
    static constexpr const char* kJobPrepareTheatreAgents = "prepare_theatre_agents";
    static constexpr const char* kJobDivisionBalancing = "division_balancing";
    static constexpr const char* kJobTargetAreas = "target_areas";
    static constexpr const char* kJobObjectives = "objectives";
    static constexpr const char* kJobTransports = "transports";
    static constexpr const char* kJobLeaderAssignment = "leader_assignment";
    static constexpr const char* kJobFleets = "fleets";
    static constexpr const char* kJobUnitAllocation = "unit_allocation";
    static constexpr const char* kJobLeaderPromotion = "leader_promotion";
    static constexpr const char* kJobStances = "stances";

    CKovAI(const char* tagLetters, int countryIndex);
    CKovAI(const CKovAI&) = delete;
    CKovAI& operator=(const CKovAI&) = delete;
    // Releases and deletes the ministers, in list order.
    ~CKovAI() override;

    // The scripts were read again: the AI keeps what it holds.
    bool Reload() override { return true; }

    // The AI's hour: the ministers' ticks, then the heavy jobs of the hour.
    void Update();
    // The ministers of a computer country, or those the local player has
    // handed to the AI.
    void CreateMinisters();
    // Creates or removes ministers as the country's control and the local
    // player's flags now say; run every hour.
    void ApplyAutomationFlags();
    // Whether there is anything for the save: a minister, a request, the
    // hour's work still queued, a job's first run done, the start or an
    // agent.
    bool HasStateToSave() const
    {
        return !m_ministers.IsEmpty() || !m_requests.IsEmpty() || m_queued || m_leadersAssigned || m_stancesSettled ||
               m_started || !m_theatreAgents.IsEmpty();
    }
    // The hour's work is queued and has not run yet.
    void SetQueued(bool queued) { m_queued = queued; }
    bool IsQueued() const { return m_queued; }
    // The ministers' state, the sub-unit requests, the jobs' first runs and
    // the unit agents, for the save; a loaded game's AI takes them back for
    // the ministers it has.
    void SaveState(CSavedAIState& saved) const;
    void RestoreState(const CSavedAIState& saved);
    // The unit agents, the start and the units' marks (kovaisave.cpp).
    void SaveAgents(CSavedAIState& saved) const;
    void RestoreAgents(const CSavedAIState& saved);

    bool IsComputerControlled() const { return m_computerControlled; }
    void SetComputerControlled(bool value) { m_computerControlled = value; }
    const CCountryTag& GetCountryTag() const { return m_country; }
    CCountry* GetCountry() const;
    const char* GetTagLetters() const { return m_country.GetLetters(); }
    int GetCountryIndex() const { return m_country.GetIndex(); }
    // Chooses the list of AI jobs the object's hourly work goes to.
    int GetJobNumber() const { return 0; }
    // The hours for which the AI was run.
    int GetUpdateCount() const { return m_updates; }

    CAIForeignMinister* GetForeignMinister() const;
    CAIProductionMinister* GetProductionMinister() const;
    CAIEspionageMinister* GetEspionageMinister() const;
    CAITechMinister* GetTechMinister() const;
    CAIPoliticsMinister* GetPoliticsMinister() const;
    const CList<CAIAgent*>& GetMinisters() const { return m_ministers; }
    // The jobs the last update ran, in order.
    const std::vector<const char*>& GetJobCalls() const { return m_jobCalls; }

    // The operations the scripts call.
    // Keeps the requests in falling priority; an equal one goes after.
    void RequestSubUnit(const CSubUnitDefinition* type, int priority);
    // The scripts take the queue itself and may remove its entries.
    CList<CSubUnitConstructionEntry>& GetReqProdQueue() { return m_requests; }
    const CList<CSubUnitConstructionEntry>& GetReqProdQueue() const { return m_requests; }
    // The units the AI wants built up, which the production screen lists;
    // none unless the AI names them.
    const std::vector<CProductionNeed>& GetProductionNeeds() const { return m_productionNeeds; }
    void AddProductionNeed(const CProductionNeed& need) { m_productionNeeds.push_back(need); }
    // Posts the command through this machine's session, when it acts for
    // the AI's own country and its own test admits it from here.
    bool Post(const CCommand& command) const;
    bool PostAction(CDiplomaticAction& action) const;

    // Sends the unit of the AI's country towards the province and records it
    // as the unit's destination; with recordOnly of 1 or more it only
    // records. True for a retreating unit, false when the unit may not go
    // there or the move is not posted.
    bool MoveUnit(CUnit& unit, int provinceId, int recordOnly, bool allowRedeployment, bool moveFlag);
    // The province id the AI last sent the unit to, 0 for none; rewritten
    // from the units' paths every hour.
    int GetRecordedDestination(const CUnit& unit) const;
    // The unit has a recorded destination or an active order of its own.
    bool IsUnitBusy(const CUnit& unit) const;
    // The province the unit's recorded destination or active order aims
    // at; 0 for none and for a unit supporting an attack.
    int GetOrderTargetProvince(const CUnit& unit) const;
    // Clears the recorded destination and cancels the unit's movement.
    bool StopUnit(CUnit& unit);
    // Gives the unit the order with the province as its target.
    bool PostOrder(int orderKeyword, CUnit& unit, int provinceId);

    // The agents of the country's units, outside the ministers.
    // A new active agent holding the unit, when one is given.
    CAITacticalUnit* CreateUnitAgent(CUnit* unit);
    // A child agent goes through its parent, a theatre agent is deleted.
    void RemoveAgent(CAIAgent* agent);
    // Removes the theatre agents whose unit lies below the unit.
    void RemoveAgentsUnder(const CUnit& unit);
    // The agent that commands the theatre; null when none does.
    CAITacticalUnit* FindTheatreAgent(const CTheatre& theatre) const;
    // Every theatre of the strategy that no agent commands gets one, which
    // holds the theatre's headquarters when it has one.
    void CreateTheatreAgents();
    // The strategy changed or removed the theatre.
    void OnTheatreChanged(CTheatre& theatre, bool removed);
    // The theatres were planned anew: the agents are set up again.
    void RequestInitialSetUp() { m_initialSetUpPending = true; }
    // A loaded game's AI that ran before the save, whose save does not say
    // how far its set-up came (one written before that was kept), goes on
    // as set up.
    void SkipInitialSetUp() { m_initialSetUpPending = false; }
    const CList<CAIAgent*>& GetTheatreAgents() const { return m_theatreAgents; }
    // The country's units the agent controls, in the country's order.
    const std::vector<CUnit*>& GetUnitsControlledBy(const CCountry& country, const CAIAgent& agent)
    {
        return m_controlledUnits.GetUnitsOf(country, agent);
    }

    // The jobs of the hour (kovaitheatrejobs.cpp, kovaiforcejobs.cpp).
    // Loose units go under the nearest headquarters; stray theatre units
    // are disbanded.
    void PrepareTheatreAgents();
    // Each theatre's stance from its force ratio and its share of the
    // threat; with force, also once the stances are settled.
    void UpdateTheatreStances(bool force);
    // Divisions move from theatres that can spare them to those short of
    // them, connected ones first.
    void BalanceDivisions();
    void BuildTargetAreas();
    void SetTheatreObjectives();
    // Armies standing where no friend holds the land go home.
    void RecallStrandedArmies();
    // Every unit goes under the headquarters of its home province's theatre.
    void InitialSetup(bool localPlayer);
    // The player's units whose plans the AI ran get their agents back.
    void RestorePlayerUnitAgents();
    void DeployUnits();
    void BuildSubUnitRequests();
    void AssignLeaders();
    void PromoteLeaders();
    // Air units go to the theatres that want their types.
    void AllocateUnits();
    // Enemy convoys and fleets go to the theatres whose ports lie nearest.
    void AssignNavalTargets();
    // Transport fleets go to the theatres that gather divisions to ship.
    void AssignTransports();
    // Submarine fleets go where convoys are to be raided, surface fleets
    // where enemy fleets are to be hunted.
    void OrganiseFleets();
    // The province the unit belongs to; null for none.
    CProvince* GetHomeProvince(const CUnit& unit) const;
    // The area's coastal province nearest the capital, weighed by its coastal
    // forts and air base; null for none.
    CProvince* FindNavalBase(const COwnerArea& area) const;
    // The province of the unit's recorded destination or active order.
    CProvince* GetDestination(const CUnit& unit) const;
    // 0 for a leader the unit may not take.
    static float RateLeader(const CLeader& leader, const CUnit& unit);
    bool AreStancesSettled() const { return m_stancesSettled; }
    bool AreLeadersAssigned() const { return m_leadersAssigned; }
    // The unit allocation runs at the next hour, whatever its phase.
    void RequestUnitAllocation() { m_allocationRequested = true; }
    bool IsUnitAllocationRequested() const { return m_allocationRequested; }
    const std::vector<CTargetArea>& GetTargetAreas() const { return m_targetAreas; }
    // The countries at war with the AI's, then those of its threat list it
    // fears or may target; each once.
    std::vector<const CCountry*> GetEnemyList() const;

    // The squared distance of the two countries' alignment points over the
    // faction join distance, and the straight-line distance.
    CFixedPoint GetNormalizedAlignmentDistance(const CCountry& a, const CCountry& b) const;
    CFixedPoint GetCountryAlignmentDistance(const CCountry& a, const CCountry& b) const;
    // The route moves some goods (money aside) one way while the country
    // already trades it the other way today.
    bool AlreadyTradingResourceOtherWay(const CTradeRoute& route) const;

private:
    enum EMinister
    {
        kForeign,
        kProduction,
        kEspionage,
        kResearch,
        kPolitics,
        kMinisterCount,
    };

    bool IsLocalPlayers() const;
    bool IsMinisterAutomated(EMinister minister) const;
    bool WantsMinister(EMinister minister) const;
    void AddMinister(EMinister minister);
    void RemoveMinister(EMinister minister);
    void TickMinisters();
    // Steps 9 to 16 of the hour, past the ministers.
    void RunMilitaryJobs(int hour);
    void RunPhaseJobs(int hour);

    // Runs the job, recorded under its name.
    void RunJob(const char* name, void (CKovAI::*job)());
    static bool EveryTheatreHasHeadquarters(const CCountry& country);
    void RequestHeadquarters(const CCountry& country) const;
    void RunInitialSetUp();
    CUnit* ChooseDeploymentUnit(const CUnitDeployment& item, const std::map<const CUnit*, int>& given) const;
    const CProvince* ChooseDeploymentProvince(const CUnitDeployment& item) const;
    static float GetTraitFactor(int kind, const CUnit& unit);
    void PlaceLooseUnit(CUnit& unit);
    CUnit* FindNearestAgentUnit(const CProvince* location) const;
    float GetFrontThreat(const CAIUnit& agent, std::vector<CCountryTag>& enemies) const;
    void BalancePair(CAIUnit& taker, CAIUnit& donor);
    const CProvince* FindStrandedArmyHome(const CUnit& army) const;
    bool IsHeldByPlayerAgent(const CUnit& unit, const CTheatre& theatre) const;
    CUnit* FindSetUpUnit(CUnit& unit, const CTheatre& theatre) const;
    CProvince* FindHeadquartersNear(const CUnit& unit, CProvince& province) const;
    void AddFrontObjectives(const CAIUnit& agent, const CTheatre& theatre, CList<CObjective>& objectives) const;
    bool IsNearerTheatreOf(const CAIUnit& agent, const COwnerArea& area, const CProvince& province) const;
    void AddInvasionObjective(const CTheatre& theatre, int spare, std::vector<const COwnerArea*>& taken,
                              CList<CObjective>& objectives) const;
    void AssignConvoy(const CConvoy& convoy);
    void AssignEnemyFleet(const CUnit& fleet);
    CUnit* PickTransportFleet(const CAIUnit& agent, const CProvince& embark,
                              const std::vector<const CUnit*>& taken) const;
    void OrganiseSubmarineFleets(const std::vector<CUnit*>& fleets);
    void OrganiseSurfaceFleets(const std::vector<CUnit*>& fleets, int warships);
    // Every unit's recorded destination becomes the end of its path.
    void RefreshUnitDestinations();
    // Posts a command that acts for the AI's own country, when this machine
    // may send it.
    bool PostOwnCommand(std::unique_ptr<CCommand> command) const;
    bool IsRedeploymentWorthIt(const CUnit& unit, const CProvince& target) const;
    void SetRecordedDestination(const CUnit& unit, int provinceId);
    void RestoreUnitMarks(const std::vector<int>& marks);

    CCountryTag m_country;
    bool m_computerControlled = true;
    CList<CSubUnitConstructionEntry> m_requests;
    std::vector<CProductionNeed> m_productionNeeds;
    CList<CAIAgent*> m_theatreAgents;
    // The five ministers by office, null where absent.
    CAIAgent* m_offices[kMinisterCount] = {};
    CList<CAIAgent*> m_ministers;
    bool m_leadersAssigned = false;
    bool m_allocationRequested = false;
    bool m_started = false;
    bool m_initialSetUpPending = true;
    bool m_stancesSettled = false;
    std::vector<CTargetArea> m_targetAreas;
    int m_updates = 0;
    std::vector<const char*> m_jobCalls;
    // The recorded destinations by the unit's identity (type, number).
    std::map<std::pair<unsigned int, unsigned int>, int> m_destinations;
    CControlledUnits m_controlledUnits;
    bool m_queued = false;
};
