/*
 * Keeps track of who controls each country and runs the computer opponents accordingly. The player
 * list, the controller kind per country index and the local player's tag are shared state: StartAI
 * reads the last two to decide which AI objects this machine needs, so they must be settled before
 * it runs. SetController changes one country and raises the flag that TestAndClearPlayersChanged
 * reports once and lowers. The AI objects are owned by m_aiObjects, which MakeAI keeps sorted by
 * country index.
 */
#include <algorithm>

#include "morvanelib/core/random.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "source/ai/aisavedstate.h"
#include "source/ai/aisubscriber.h"
#include "source/ai/kovai.h"
#include "source/country/country.h"
#include "source/diplomacy/war.h"
#include "source/game/gamestate.h"

// Only the first entry with this machine id goes, and the loop ends there, so it never steps on
// from a removed node. The changed flag goes up even when no entry matched.
void CGameState::RemovePlayer(const CPlayer& player)
{
    for (auto* node = m_players.GetHead(); node; node = node->next) {
        if (node->value.machineId == player.machineId) {
            m_players.RemoveNode(node);
            break;
        }
    }
    m_playersChanged = true;
}

// The entry and its country tag stay in the list with machine id -1, so ReleaseOrphanedControllers
// still finds a player for that country.
void CGameState::ForgetMachine(int machineId)
{
    for (auto* node = m_players.GetHead(); node; node = node->next) {
        if (node->value.machineId == machineId)
            node->value.machineId = -1;
    }
}

void CGameState::ClearPlayers()
{
    m_players.RemoveAll();
    // Refills the table at its present length, so every country index that was valid stays valid.
    m_controllers.assign(m_controllers.size(), kAIController);
    m_player = CCountryTag();
}

void CGameState::ClearPlayerCountries()
{
    for (auto* node = m_players.GetHead(); node; node = node->next)
        node->value.tag = CCountryTag();
}

bool CGameState::TestAndClearPlayersChanged()
{
    const bool changed = m_playersChanged;
    m_playersChanged = false;
    return changed;
}

void CGameState::SetController(const CCountryTag& tag, int kind)
{
    const int index = tag.GetIndex();
    if (index < 0 || index >= static_cast<int>(m_controllers.size()))
        return;
    m_controllers[static_cast<std::size_t>(index)] = kind;
    m_playersChanged = true;
    // Only the local kind moves m_player; handing a country to another kind leaves the tag as it
    // was.
    if (kind == kLocalController)
        m_player = tag;
}

// An index outside the table, such as -1, counts as AI-controlled, so callers need no range check
// of their own.
int CGameState::GetController(int countryIndex) const
{
    if (countryIndex < 0 || countryIndex >= static_cast<int>(m_controllers.size()))
        return kAIController;
    return m_controllers[static_cast<std::size_t>(countryIndex)];
}

bool CGameState::IsAIControlled(const CCountryTag& tag) const
{
    return GetController(tag.GetIndex()) == kAIController;
}

void CCurrentGameState::StartAI()
{
    CLogStream(__FILE__, __LINE__, LOG_AI) << "Starting AI\n";
    SetUnitCreationFlag(true);
    const bool tickMaster = IsTickMaster();
    for (int index = 0; index < GetNumCountries(); ++index) {
        CCountry* country = GetCountryByIndex(index);
        if (country == nullptr)
            continue;
        // A save's AI state serves only the AI started from it.
        const std::unique_ptr<CSavedAIState> saved = country->TakeSavedAIState();
        const int kind = GetController(index);
        // One machine, the tick master, runs the AI countries. The local player's country gets an
        // AI object on its own machine too, inactive while a human controls it: with player
        // country 5, a machine that is not tick master makes an AI for 5 alone.
        const bool runsHere = kind == kAIController && tickMaster;
        if (!runsHere && country->GetCountryTag().GetIndex() != GetPlayerCountry().GetIndex())
            continue;
        CKovAI& ai = MakeAI(country->GetCountryTag(), kind == kAIController);
        if (saved != nullptr) {
            ai.RestoreState(*saved);
            // The saved hour's work that had not run yet runs first.
            if (saved->IsQueued())
                QueueAIJob(ai);
        } else if (IsLoadedFromSave() && country->Exists()) {
            // A country without land had no AI at work: it sets up once it
            // comes to be, as in the game that was saved.
            ai.SkipInitialSetUp();
        }
        CLogStream(__FILE__, __LINE__, LOG_AI) << "AI created for " << country->GetCountryTag().GetName() << "\n";
    }
    SetUnitCreationFlag(false);
    // Comes after the loop so that AIs made late in country order hear of the wars as well.
    NotifyRunningWars();
}

// The AI learns of the wars under way as if each pair had just met.
void CCurrentGameState::NotifyRunningWars()
{
    for (const auto* war = GetActiveWars().GetHead(); war; war = war->next) {
        for (const auto* attacker = war->value->GetAttackers().GetHead(); attacker; attacker = attacker->next) {
            for (const auto* defender = war->value->GetDefenders().GetHead(); defender; defender = defender->next)
                NotifyAISubscribers(kAIEventWarJoined, &CAISubscriber::OnWarJoined, attacker->value, defender->value);
        }
    }
}

void CCurrentGameState::SetAIController(const CCountryTag& tag)
{
    const int index = tag.GetIndex();
    if (GetCountryByIndex(index) == nullptr)
        return;
    SetController(tag, kAIController);
    // The controller table changes on whichever machine calls this, but the object is made only on
    // the tick master, and not twice for one country.
    if (!IsTickMaster() || FindAI(index) != nullptr)
        return;
    MakeAI(tag, true);
    CLogStream(__FILE__, __LINE__, LOG_AI) << "AI takes over control of " << tag.GetLetters() << "\n";
}

void CCurrentGameState::ReleaseOrphanedControllers()
{
    for (int index = 0; index < GetNumCountries(); ++index) {
        const CCountry* country = GetCountryByIndex(index);
        if (country == nullptr || country->GetCountryTag().GetIndex() == 0)
            continue;
        const int countryIndex = country->GetCountryTag().GetIndex();
        const bool hasPlayer =
            AnyPlayer([countryIndex](const CPlayer& player) { return player.tag.GetIndex() == countryIndex; });
        if (hasPlayer || GetController(index) == kAIController)
            continue;
        // Changes the table only; no AI object is made here, unlike in SetAIController.
        SetController(country->GetCountryTag(), kAIController);
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Human controller set for " << country->GetCountryTag().GetLetters()
                                                  << ", human does not exist. AI takes over\n";
    }
}

CKovAI* CCurrentGameState::FindAI(int countryIndex) const
{
    for (const std::unique_ptr<CKovAI>& ai : m_aiObjects) {
        if (ai->GetCountryIndex() == countryIndex)
            return ai.get();
    }
    return nullptr;
}

// In country order, as a loaded game makes them: the hour's AI work runs
// in this order, so an AI that takes over in play works in its country's
// turn.
CKovAI& CCurrentGameState::MakeAI(const CCountryTag& tag, bool active)
{
    // Finds the first AI with a higher country index: with AIs for 2, 5 and 9, a new one for 7
    // goes in before 9.
    const auto place = std::find_if(m_aiObjects.begin(), m_aiObjects.end(), [&tag](const std::unique_ptr<CKovAI>& ai) {
        return ai->GetCountryIndex() > tag.GetIndex();
    });
    // The container holds pointers, so later insertions move those and not the AI itself; the
    // reference returned and the pointer given to the country stay good.
    CKovAI& ai = **m_aiObjects.insert(place, std::make_unique<CKovAI>(tag.GetLetters(), tag.GetIndex()));
    ai.SetComputerControlled(active);
    if (CCountry* country = GetCountryByIndex(tag.GetIndex()))
        country->SetAI(&ai);
    return ai;
}
