/*
 * Runs one country's AI for an hour and turns its decisions into commands posted through the
 * session. Update first matches the ministers to who controls the country, then ticks them, and
 * last hands over to the military jobs, which wait until the initial set-up has run. The heavy
 * jobs are picked by comparing the game hour with phases derived from the country index. Ministers
 * sit in two places, an owning list that sets the tick order and a table by office for lookup, and
 * both must change together. Save and restore cover the ministers present, the request queue and
 * the first-run flags, and leave the agents to separate methods.
 */
#include "source/ai/kovai.h"

#include "morvanelib/net/command.h"
#include "morvanelib/net/session.h"
#include "source/ai/aisavedstate.h"
#include "source/ai/aistrategy.h"
#include "source/ai/aiunit.h"
#include "source/ai/ministers.h"
#include "source/app/kovidler.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomaticaction.h"
#include "source/game/commandauthority.h"
#include "source/game/gamestate.h"
#include "source/game/player.h"
#include "source/map/theatre.h"
#include "source/map/province.h"
#include "source/units/hierarchycommands.h"
#include "source/units/unit.h"

namespace
{

// The automation flag of each minister, in the order of their creation.
constexpr int kMinisterFlags[] = {0, 1, 4, 2, 3};
constexpr int kDeploymentFlag = 6;
constexpr int kDayHours = 24;
constexpr int kPhaseOffset = 8;

} // namespace

CKovAI::CKovAI(const char* tagLetters, int countryIndex)
    : CReloadableInterface("script/ai_country.lua"), m_country(tagLetters, countryIndex)
{
    // WantsMinister reads the current game state and the local player, so both must be in place
    // before an AI is constructed.
    CreateMinisters();
}

CKovAI::~CKovAI()
{
    m_theatreAgents.DeleteAll();
    while (!m_ministers.IsEmpty()) {
        // The minister leaves the list before it is deleted, so the list holds no dangling pointer
        // at any step.
        CAIAgent* minister = m_ministers.GetHeadData();
        m_ministers.RemoveHead();
        minister->Release();
        delete minister;
    }
    // The offices point at the same objects the list owned, so they are only cleared here, not
    // deleted a second time.
    for (CAIAgent*& office : m_offices)
        office = nullptr;
}

CCountry* CKovAI::GetCountry() const
{
    return GetCommandCountry(m_country);
}

void CKovAI::CreateMinisters()
{
    for (int minister = 0; minister < kMinisterCount; ++minister) {
        if (WantsMinister(static_cast<EMinister>(minister)))
            AddMinister(static_cast<EMinister>(minister));
    }
}

void CKovAI::ApplyAutomationFlags()
{
    // Only differences are acted on: a minister that is still wanted keeps its object and whatever
    // state it has gathered.
    for (int index = 0; index < kMinisterCount; ++index) {
        const auto minister = static_cast<EMinister>(index);
        const bool wanted = WantsMinister(minister);
        if (wanted && m_offices[minister] == nullptr)
            AddMinister(minister);
        else if (!wanted && m_offices[minister] != nullptr)
            RemoveMinister(minister);
    }
}

// Every minister of a computer country where the clock runs, the automated
// ones of the local player's country, none of another machine's player's.
bool CKovAI::WantsMinister(EMinister minister) const
{
    // The local player's country is settled by its flags alone; the computer-control and
    // tick-master tests below apply to the other countries.
    if (IsLocalPlayers())
        return IsMinisterAutomated(minister);
    return GetCurrentGameState().IsAIControlled(m_country) && GetCurrentGameState().IsTickMaster();
}

bool CKovAI::IsLocalPlayers() const
{
    return m_country.GetIndex() == GetCurrentGameState().GetPlayerCountry().GetIndex();
}

bool CKovAI::IsMinisterAutomated(EMinister minister) const
{
    return GetCurrentGameState().GetLocalPlayer().GetAutomationFlag(kMinisterFlags[minister]) == 1;
}

CAIForeignMinister* CKovAI::GetForeignMinister() const
{
    // The cast relies on AddMinister having put the matching class in this office; an empty office
    // gives null, as in the getters below.
    return static_cast<CAIForeignMinister*>(m_offices[kForeign]);
}

CAIProductionMinister* CKovAI::GetProductionMinister() const
{
    return static_cast<CAIProductionMinister*>(m_offices[kProduction]);
}

CAIEspionageMinister* CKovAI::GetEspionageMinister() const
{
    return static_cast<CAIEspionageMinister*>(m_offices[kEspionage]);
}

CAITechMinister* CKovAI::GetTechMinister() const
{
    return static_cast<CAITechMinister*>(m_offices[kResearch]);
}

CAIPoliticsMinister* CKovAI::GetPoliticsMinister() const
{
    return static_cast<CAIPoliticsMinister*>(m_offices[kPolitics]);
}

void CKovAI::AddMinister(EMinister minister)
{
    CAIAgent* agent = nullptr;
    switch (minister) {
    case kForeign:
        agent = new CAIForeignMinister(*this);
        break;
    case kProduction:
        agent = new CAIProductionMinister(*this);
        break;
    case kEspionage:
        agent = new CAIEspionageMinister(*this);
        break;
    case kResearch:
        agent = new CAITechMinister(*this);
        break;
    default:
        agent = new CAIPoliticsMinister(*this);
        break;
    }
    // The list keeps the order of creation, so a minister removed and later added again ticks
    // after the others, whatever its office number.
    m_offices[minister] = agent;
    m_ministers.AddTail(agent);
    // Needed for the hourly tick, since TickMinisters passes over agents that are not active.
    agent->Activate();
}

void CKovAI::SaveState(CSavedAIState& saved) const
{
    static_assert(kMinisterCount == CSavedAIState::kOffices, "one saved record per minister office");
    for (int office = 0; office < kMinisterCount; ++office) {
        if (m_offices[office] != nullptr)
            static_cast<const CAIMinister*>(m_offices[office])->SaveState(saved.GetMinister(office));
    }
    // Entries are appended in queue order, so the saved record must start with an empty request
    // list or they would appear twice.
    for (const auto* node = m_requests.GetHead(); node; node = node->next)
        saved.GetRequests().push_back({node->value.unit, node->value.priority});
    saved.SetQueued(m_queued);
    saved.leadersAssigned = m_leadersAssigned;
    saved.stancesSettled = m_stancesSettled;
    SaveAgents(saved);
}

void CKovAI::RestoreState(const CSavedAIState& saved)
{
    for (int office = 0; office < kMinisterCount; ++office) {
        // Both sides must have the minister: a saved record for an office now empty is dropped,
        // and a minister without a record keeps its fresh state.
        if (m_offices[office] != nullptr && saved.GetMinister(office).present)
            static_cast<CAIMinister*>(m_offices[office])->RestoreState(saved.GetMinister(office));
    }
    // The saved queue replaces the present one. Adding at the tail keeps the saved order, which is
    // already by falling priority, so RequestSubUnit is not needed.
    m_requests.RemoveAll();
    for (const CSavedSubUnitRequest& request : saved.GetRequests())
        m_requests.AddTail({request.type, request.priority});
    m_leadersAssigned = saved.leadersAssigned;
    m_stancesSettled = saved.stancesSettled;
    RestoreAgents(saved);
}

void CKovAI::RemoveMinister(EMinister minister)
{
    CAIAgent* agent = m_offices[minister];
    m_ministers.Remove(agent);
    agent->Release();
    delete agent;
    m_offices[minister] = nullptr;
}

void CKovAI::Update()
{
    // Reset ahead of the early returns below, so an hour that is cut short shows no jobs of an
    // earlier one, is no longer queued and still counts as an update.
    m_jobCalls.clear();
    m_queued = false;
    ++m_updates;
    const CCurrentGameState& state = GetCurrentGameState();
    const CCountry* country = GetCountry();
    // Nothing runs while the theatres are dirty, as the later steps walk them and hold agents for
    // them.
    if (country == nullptr || country->GetStrategy().AreTheatresDirty())
        return;
    // Control may have changed hands since the last hour.
    const bool local = IsLocalPlayers();
    m_computerControlled = !local && state.IsAIControlled(m_country);
    // Must come before TickMinisters, so that a minister switched off this hour does not tick
    // again and a new one starts at once.
    ApplyAutomationFlags();
    m_jobCalls.push_back(kJobRefreshDestinations);
    RefreshUnitDestinations();
    if (!country->Exists() && !country->IsGovernmentInExile())
        return;
    // This is the same hour as phase A in RunMilitaryJobs, but it is tested here so that
    // headquarters are asked for even while the set-up is pending.
    if (state.GetDate().GetHour() == m_country.GetIndex() % kDayHours)
        RequestHeadquarters(*country);
    m_started = true;
    TickMinisters();
    if (local && GetCurrentGameState().GetLocalPlayer().GetAutomationFlag(kDeploymentFlag) == 1)
        RunJob(kJobDeployment, &CKovAI::DeployUnits);
    if (local && m_theatreAgents.IsEmpty() && state.IsLoadedFromSave())
        RunJob(kJobRecreateAgents, &CKovAI::RestorePlayerUnitAgents);
    if (m_initialSetUpPending) {
        // The set-up is tried again each hour until the requested headquarters exist. The return
        // below also ends the hour in which it runs, so the military jobs start an hour later.
        if (EveryTheatreHasHeadquarters(*country)) {
            RunJob(kJobInitialSetUp, &CKovAI::RunInitialSetUp);
            m_initialSetUpPending = false;
        }
        return;
    }
    if (m_allocationRequested) {
        // Cleared before the job runs, so a request made during the allocation stays for the next
        // hour.
        m_allocationRequested = false;
        RunJob(kJobUnitAllocation, &CKovAI::AllocateUnits);
    }
    RunMilitaryJobs(state.GetDate().GetHour());
}

// One new headquarters a day for each theatre that has none, posted from
// the AI's own hour so that a save between the hours loses no request.
void CKovAI::RequestHeadquarters(const CCountry& country) const
{
    for (const auto* node = country.GetStrategy().GetAreaTheatres().GetHead(); node; node = node->next) {
        if (node->value->GetHeadquarters() != nullptr)
            continue;
        // A theatre with no suitable province is passed over and tried again at the same hour the
        // next day.
        if (const CProvince* place = node->value->PickHeadquartersProvince())
            Post(CCreateNewHQCommand(m_country, place->GetId(), 0));
    }
}

bool CKovAI::EveryTheatreHasHeadquarters(const CCountry& country)
{
    for (const auto* node = country.GetStrategy().GetAreaTheatres().GetHead(); node; node = node->next) {
        // The headquarters must be an actual CUnit; null fails the cast too. A country without
        // theatres passes, so its set-up is not held up.
        if (dynamic_cast<CUnit*>(node->value->GetHeadquarters()) == nullptr)
            return false;
    }
    return true;
}

void CKovAI::RunJob(const char* name, void (CKovAI::*job)())
{
    m_jobCalls.push_back(name);
    (this->*job)();
}

void CKovAI::RunInitialSetUp()
{
    // RunJob takes only methods without parameters, so this wrapper supplies the argument.
    InitialSetup(IsLocalPlayers());
}

void CKovAI::TickMinisters()
{
    m_ministers.BeginWalk();
    for (const auto* node = m_ministers.GetHead(); node; node = node->next) {
        // Entries marked deleted stay linked during the walk and are skipped; RemoveMarked takes
        // them out once it is over.
        if (!node->deleted && node->value->IsActive())
            node->value->Update();
    }
    m_ministers.RemoveMarked();
}

void CKovAI::RunMilitaryJobs(int hour)
{
    for (const auto* node = m_theatreAgents.GetHead(); node; node = node->next) {
        // Each agent's counters are cleared just before its own update, ahead of the phase jobs
        // below.
        static_cast<CAIUnit*>(node->value)->ResetTypeCounters();
        node->value->Update();
    }
    // With country index 44, phase A is 44 % 24 = 20, the next phase (20 + 8) % 24 = 4 and phase C
    // (20 + 16) % 24 = 12.
    const int phaseA = m_country.GetIndex() % kDayHours;
    const int phaseC = (phaseA + 2 * kPhaseOffset) % kDayHours;
    if (hour == phaseA)
        RunJob(kJobTargetAssignment, &CKovAI::AssignNavalTargets);
    // For the local player's country the hour ends here, so agents, stances and the other phase
    // jobs below are left to computer countries.
    if (IsLocalPlayers()) {
        if (hour == (phaseA + kPhaseOffset) % kDayHours)
            RunJob(kJobSubUnitRequests, &CKovAI::BuildSubUnitRequests);
        return;
    }
    if (hour == phaseC)
        RunJob(kJobStrandedArmies, &CKovAI::RecallStrandedArmies);
    // Agents are created before they are prepared and before the phase jobs, so a new theatre has
    // its agent in the same hour.
    RunJob(kJobCreateTheatreAgents, &CKovAI::CreateTheatreAgents);
    RunJob(kJobPrepareTheatreAgents, &CKovAI::PrepareTheatreAgents);
    RunPhaseJobs(hour);
    m_jobCalls.push_back(kJobStances);
    // Called directly because it takes an argument, with its name recorded by hand above. Phase C
    // forces the update even once the stances are settled.
    UpdateTheatreStances(hour == phaseC);
}

void CKovAI::RunPhaseJobs(int hour)
{
    const int phaseA = m_country.GetIndex() % kDayHours;
    if (hour == phaseA) {
        RunJob(kJobDivisionBalancing, &CKovAI::BalanceDivisions);
        // The target areas are rebuilt just before the objectives are set, so that job sees the
        // current list.
        RunJob(kJobTargetAreas, &CKovAI::BuildTargetAreas);
        RunJob(kJobObjectives, &CKovAI::SetTheatreObjectives);
    } else if (hour == (phaseA + kPhaseOffset) % kDayHours) {
        RunJob(kJobTransports, &CKovAI::AssignTransports);
        RunJob(kJobDeployment, &CKovAI::DeployUnits);
        RunJob(kJobLeaderAssignment, &CKovAI::AssignLeaders);
        RunJob(kJobSubUnitRequests, &CKovAI::BuildSubUnitRequests);
    } else if (hour == (phaseA + 2 * kPhaseOffset) % kDayHours) {
        RunJob(kJobFleets, &CKovAI::OrganiseFleets);
        RunJob(kJobUnitAllocation, &CKovAI::AllocateUnits);
        // Promotion waits until the leader assignment has had its first run, which belongs to the
        // phase eight hours earlier.
        if (m_leadersAssigned)
            RunJob(kJobLeaderPromotion, &CKovAI::PromoteLeaders);
    }
}

void CKovAI::RequestSubUnit(const CSubUnitDefinition* type, int priority)
{
    auto* position = m_requests.GetTail();
    // Walks from the tail past lower priorities only. With 9, 5, 2 queued, a new 5 passes the 2
    // and goes in after the old 5; a new 10 passes them all and becomes the head.
    while (position != nullptr && position->value.priority < priority)
        position = position->prev;
    if (position == nullptr)
        m_requests.AddHead({type, priority});
    else
        m_requests.InsertAfter({type, priority}, position);
}

bool CKovAI::Post(const CCommand& command) const
{
    // The caller keeps its command and the session gets a copy, which is freed here if either test
    // refuses it.
    std::unique_ptr<CCommand> copy = command.Clone(CString());
    return copy->GetActingCountryIndex() == m_country.GetIndex() && PostOwnCommand(std::move(copy));
}

bool CKovAI::PostOwnCommand(std::unique_ptr<CCommand> command) const
{
    CSession* session = GetCurrentSession();
    if (session == nullptr || !command->IsAllowedFrom({session->GetMachineId(), session->IsHost()}))
        return false;
    // The session takes over ownership. True means the command was posted, not that it has taken
    // effect.
    session->PostCommand(command.release());
    return true;
}

// Only the AI's own country proposes (as actor) or answers (as recipient)
// through it.
bool CKovAI::PostAction(CDiplomaticAction& action) const
{
    // Checked before the command is made, which stamps the action as sent.
    if (!(action.GetActingCountry() == m_country))
        return false;
    return Post(*action.CreateCommand());
}
