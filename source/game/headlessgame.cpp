#include "source/game/headlessgame.h"

#include "morvanelib/gui/textlayout.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "source/app/messagetype.h"
#include "source/app/updateable.h"
#include "source/country/country.h"
#include "source/game/autosaveschedule.h"
#include "source/game/controlcommands.h"
#include "source/game/gamestate.h"
#include "source/game/worldload.h"
#include "source/history/historydatabase.h"
#include "source/map/area.h"
#include "source/units/unit.h"
#include "source/units/unitlist.h"

namespace
{

// Real seconds that every frame reports to the clock: a constant, so that
// no wall-clock time reaches the game. Above the fastest speed's time per
// hour, so every frame posts an hour unless the AI is still at work.
constexpr float kFrameSeconds = 1.0f / 60.0f;

// The in-game chat shows as many lines.
constexpr int kInGameChatLines = 10;

// Stands for the chat view: each chat line is a line of the game log.
class CChatLogOutput : public CTextLayout
{
public:
    CChatLogOutput() : CTextLayout(m_clipboard, nullptr) {}

    void InsertText(const CString& text) override
    {
        if (!(text == "\n"))
            CLogStream(__FILE__, __LINE__, LOG_GAME) << "Chat: " << text << "\n";
    }

private:
    CString m_clipboard;
};

CSessionParameters OfflineSession()
{
    CSessionParameters parameters;
    parameters.name = "SESSION";
    parameters.mode = kSessionModeOffline;
    return parameters;
}

// Each country's national modifier with the triggered modifiers that hold
// (a loaded game keeps those it saved until the monthly step), and its
// sliders once with a zero budget, so that their needs are known before the
// first day; a new game first takes its shares from the demand for consumer
// goods.
void PrimeSliders(const CCurrentGameState& state)
{
    for (int index = 0; index < state.GetNumCountries(); ++index) {
        if (CCountry* country = state.GetCountryByIndex(index)) {
            country->UpdateRelationLists();
            if (!state.IsLoadedFromSave())
                country->UpdateTriggeredModifiers();
            country->UpdateGlobalModifier();
            country->PrimeSliders(!state.IsLoadedFromSave());
        }
    }
}

// Armies carried by a fleet or air units were saved inside their carrier;
// they go back under their commanders once every unit is read.
void ResolveParentLinks(const CCurrentGameState& state)
{
    for (int index = 0; index < state.GetNumCountries(); ++index) {
        const CCountry* country = state.GetCountryByIndex(index);
        for (const auto* node = country ? country->GetUnits().GetHead() : nullptr; node; node = node->next) {
            if (CArmy* army = node->value->AsArmy())
                army->ResolveParentLink();
        }
    }
}

// A new game's units bring their stock of days from their countries' pools
// into the provinces they stand in.
void DepositStartingSupplies(const CCurrentGameState& state)
{
    for (int index = 0; index < state.GetNumCountries(); ++index) {
        const CCountry* country = state.GetCountryByIndex(index);
        for (const auto* node = country ? country->GetUnits().GetHead() : nullptr; node; node = node->next) {
            if (CProvince* location = node->value->GetLocationProvince())
                node->value->DepositSupplies(*location);
        }
    }
}

// A new game's countries read their orders of battle; their ranked leaders
// take up service, every unit without a name or a leader gets one, and units
// standing where their country has no access are expelled.
void LoadOrdersOfBattle(const CCurrentGameState& state)
{
    for (int index = 0; index < state.GetNumCountries(); ++index) {
        CCountry* country = state.GetCountryByIndex(index);
        if (!country)
            continue;
        country->LoadOrderOfBattle();
        country->RebuildActiveLeaders();
        for (const auto* node = country->GetUnits().GetHead(); node; node = node->next) {
            CUnit& unit = *node->value;
            if (unit.GetName().IsEmpty())
                unit.SetName(country->GetUnitName(unit, unit.GetLocationProvince()));
            if (!unit.HasLeader())
                unit.AutoAssignLeader();
        }
        country->UpdateUnitTotals();
        CUnitList(country->GetUnits()).ExpelFromInaccessibleProvinces();
    }
}

// A new game's fleets and air groups take their owners' nearest bases once
// the countries' base lists are built; a loaded game keeps the saved ones.
void AssignNearestBases(const CCurrentGameState& state)
{
    for (int index = 0; index < state.GetNumCountries(); ++index) {
        const CCountry* country = state.GetCountryByIndex(index);
        for (const auto* node = country ? country->GetUnits().GetHead() : nullptr; node; node = node->next)
            node->value->AssignNearestBase();
    }
}

} // namespace

CHeadlessGame::CHeadlessGame() : CHeadlessGame(OfflineSession())
{
}

CHeadlessGame::CHeadlessGame(const CSessionParameters& session)
    : m_session(session), m_chat(MakeChatBuffer(std::make_unique<CChatLogOutput>(), kInGameChatBufferId))
{
    m_chat->SetLineLimit(kInGameChatLines);
    SetSession(&m_session);
    SetMultiplayerFlag(session.mode != kSessionModeOffline);
    SetCurrentIdler(this);
    SetRunningGame(&GetState());
}

CHeadlessGame::~CHeadlessGame()
{
    GetState().SetHasInterface(false);
    GetState().SetInPlay(false);
    SetRunningGame(nullptr);
    SetCurrentIdler(nullptr);
}

bool CHeadlessGame::OnPauseCommand(bool force, const CString& playerName, double hostClock)
{
    return m_pause.Apply(force, playerName, hostClock);
}

void CHeadlessGame::AddDiplomaticOffer(std::unique_ptr<CUpdateable> dialog, int, const CCountryTag&)
{
    AddUpdateable(std::move(dialog));
}

bool CHeadlessGame::OnMonth()
{
    ScheduleAutosave(*this);
    return true;
}

CCurrentGameState& CHeadlessGame::GetState() const
{
    return GetCurrentGameState();
}

// The scenario read afresh, its undated history first, then the dated
// history up to the start date; the players stay.
void CHeadlessGame::StartNewGame()
{
    ResetGameToScenario(false);
}

// A loaded game goes on with the generators' state its save holds.
void CHeadlessGame::SetUp(int seed)
{
    if (!GetState().IsLoadedFromSave())
        m_session.PostCommand(new CSetRandomSeed(seed, 0));
    m_session.PostCommand(new CStartGame());
    m_session.Update();
}

void CHeadlessGame::RequestStart()
{
    Launch();
}

// The scenario's wars and relations go to the game, and the owner areas and
// the provinces' time and the supply network are set up, as the game's
// screen does when it opens.
void CHeadlessGame::Launch()
{
    GetHistoryDataBase().MoveToGameState(GetState().GetDate());
    BuildAllOwnerAreas();
    RebuildAreaGroups();
    GetState().StartProvinceTime();
    if (!GetState().IsLoadedFromSave())
        LoadOrdersOfBattle(GetState());
    ResolveParentLinks(GetState());
    GetState().PrepareCountriesForNewGame();
    PrimeSliders(GetState());
    if (!GetState().IsLoadedFromSave())
        AssignNearestBases(GetState());
    GetState().RefreshModifierTotals();
    // After the sliders' priming, which builds the relation lists that
    // intel shares with friends.
    GetState().RecomputeIntel();
    GetState().CheckConsistency();
    GetState().BuildSupplyNetwork();
    GetState().RebuildConvoyLinks();
    if (!GetState().IsLoadedFromSave()) {
        DepositStartingSupplies(GetState());
        // New convoys sail full while the flag is set.
        SetStartingUp(true);
        GetState().MoveFirstDayGoods();
        SetStartingUp(false);
        GetState().UpdateAllSupplyLevels();
    }
    if (!GetState().IsLoadedFromSave() && !GetState().IsTutorial())
        GetState().WarmUpWeather();
    GetState().SetHasInterface(true);
    GetState().SetInPlay(true);
    GetState().StartAI();
    GetState().SetGameSpeed(CGameClock::kFastestSpeed);
}

void CHeadlessGame::OnMessagePause(const CMessageType& type)
{
    m_messagePauses.push_back(type.GetName());
}

void CHeadlessGame::LiftMessagePauses()
{
    if (m_messagePauses.empty())
        return;
    // The pause commands of the messages run first.
    m_session.Update();
    for (const CString& type : m_messagePauses) {
        if (m_pause.IsForced())
            break;
        if (IsPaused()) {
            m_session.PostCommand(new CPauseGame(GetState().GetLocalPlayer().name, false, false));
            m_session.Update();
        }
        CLogStream(__FILE__, __LINE__, LOG_GAME) << "Message pause lifted: " << type << "\n";
    }
    m_messagePauses.clear();
}

bool CHeadlessGame::RunUntil(const CKovDate& date)
{
    while (GetState().GetDate() < date) {
        LiftMessagePauses();
        if (IsPaused())
            return false;
        RunFrame();
    }
    return true;
}

void CHeadlessGame::RunFrame()
{
    GetState().AdvanceClock(kFrameSeconds);
    m_session.Update();
    GetState().RunAllAIJobs();
    // What the AI posted runs within its frame, so that a game saved after
    // it holds the commands' effects rather than losing them with the queue.
    m_session.Update();
    Update(kFrameSeconds);
}
