/*
 * Carries out the commands that move countries between players and the AI and that bring players
 * in and out. Fields travel as keyed tokens: a command handles the keys it knows and passes the
 * others to CCommand. IsAllowedFrom weighs the sender against the current players, while Execute
 * changes the game state and, for player and country changes, then informs the game setup if there
 * is one. Lobby arrivals and departures go to the lobby object instead and leave the game state
 * alone.
 */
#include "source/game/playercommands.h"

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/app/kovidler.h"
#include "source/common/fieldforms.h"
#include "source/common/onelinetext.h"
#include "source/country/chatbuffer.h"
#include "source/country/country.h"
#include "source/frontend/gamesetup.h"
#include "source/game/gamestate.h"
#include "source/game/ingamelobby.h"

namespace
{

// The machine's own player is left out, so a country it already holds does not count as taken.
bool IsHeldByAnotherMachine(const CGameState& state, const CCountryTag& tag, int machineId)
{
    return state.AnyPlayer(
        [&](const CPlayer& player) { return player.machineId != machineId && player.tag == tag; });
}

bool IsNameOfAnotherMachine(const CGameState& state, const CString& name, int machineId)
{
    return state.AnyPlayer(
        [&](const CPlayer& player) { return player.machineId != machineId && player.name == name; });
}

bool HasPrimaryLocalPlayer(const CGameState& state, const CCountryTag& tag)
{
    return state.AnyPlayer([&tag](const CPlayer& player) { return player.primaryLocal && player.tag == tag; });
}

} // namespace

void CSetCountryControllerCommand::WriteFields(CTokenWriter& writer)
{
    CCommand::WriteFields(writer);
    writer.WriteInt(kKeywordMachineid, m_machineId);
    // A release writes no country key, so the reader's m_countryRead stays false and the command
    // is still a release after the trip.
    if (!IsRelease())
        WriteCountryTag(writer, kKeywordCountry, m_country);
    if (!m_other.IsNull())
        WriteCountryTag(writer, kKeywordOther, m_other);
}

void CSetCountryControllerCommand::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordMachineid:
        reader.ReadInt(m_machineId);
        break;
    case kKeywordCountry:
        m_country = ReadCountryTag(reader);
        // Set even when the tag comes out null. Otherwise an unknown country sent along with
        // another to give up would pass for a release and hand that other country to the AI.
        m_countryRead = true;
        break;
    case kKeywordOther:
        m_other = ReadCountryTag(reader);
        break;
    default:
        CCommand::ReadField(reader, key);
        break;
    }
}

void CSetCountryControllerCommand::Execute()
{
    CCurrentGameState& state = GetCurrentGameState();
    CPlayer& player = state.FindPlayer(m_machineId);
    // The old flag is cleared first, so that the search for a primary player below finds only
    // other players, even when this one takes the same country again.
    if (player.primaryLocal) {
        player.primaryLocal = false;
        CLogStream(__FILE__, __LINE__, LOG_GAME) << "Human " << player.name << " unset as primary local\n";
    }
    // Giving up comes before taking. If both tags name the same country, it goes to the AI here
    // and back to the player below; in the reverse order it would end with the AI.
    if (!m_other.IsNull())
        ReleaseOther();
    if (IsRelease())
        return;
    // Machine id -1 marks a record that belongs to no player. By this point the other country has
    // already been given up.
    if (player.machineId == -1 || m_country.IsNull()) {
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Attempted to assign " << m_country.GetLetters()
                                                  << " to nonextistant human " << m_machineId << "\n";
        return;
    }
    // The first player on a country becomes its primary one; a second player who joins the same
    // country finds the flag taken and stays without it.
    if (!HasPrimaryLocalPlayer(state, m_country)) {
        player.primaryLocal = true;
        CLogStream(__FILE__, __LINE__, LOG_GAME) << "Human " << player.name << " set as primary local\n";
    }
    player.tag = m_country;
    // The same command gives different controllers on different machines: local where the player
    // sits, remote elsewhere.
    if (m_machineId == GetLocalMachineId()) {
        state.SetController(m_country, CGameState::kLocalController);
        CLogStream(__FILE__, __LINE__, LOG_AI) << "Local player will control " << m_country.GetName() << "\n";
    } else {
        CLogStream(__FILE__, __LINE__, LOG_AI) << "Remote player will control " << m_country.GetName() << "\n";
        state.SetController(m_country, CGameState::kRemoteController);
    }
    // Told last, so the setup sees the player with its new country and flag.
    if (CGameSetup* setup = FindGameSetup())
        setup->OnPlayerCountryChanged(player);
}

// The country the player gave up goes to the AI, unless another machine's
// player holds it; the intel of every province is computed again either way.
void CSetCountryControllerCommand::ReleaseOther()
{
    CCurrentGameState& state = GetCurrentGameState();
    // The player's own record can still carry this tag here, since Execute sets the new one later,
    // so the search has to skip its machine.
    if (!IsHeldByAnotherMachine(state, m_other, m_machineId)) {
        // A lost player's country must go on without it: its AI starts.
        state.SetController(m_other, CGameState::kAIController);
        // A player who merely switches countries changes the controller alone; only a release also
        // makes this call.
        if (IsRelease())
            state.SetAIController(m_other);
        CLogStream(__FILE__, __LINE__, LOG_AI) << "AI will control " << m_other.GetName() << "\n";
    }
    state.QueueRefresh(CCurrentGameState::kRefreshAll);
}

std::unique_ptr<CCommand> CSetCountryControllerCommand::Clone(const CString&) const
{
    return std::make_unique<CSetCountryControllerCommand>(*this);
}

// A player takes a country for itself, leaving only one it holds; only the
// host may hand out a country that another machine's player holds.
bool CSetCountryControllerCommand::IsAllowedFrom(const CCommandSender& sender)
{
    if (IsHostSender(sender))
        return true;
    // For machine 3 to swap A for B, the command names B as country and A as other, and passes if
    // the sender is machine 3, holds A, and no other machine's player holds B.
    return !IsRelease() && m_machineId == sender.machineId && (m_other.IsNull() || SenderHoldsCountry(sender, m_other)) &&
           !IsHeldByAnotherMachine(GetCurrentGameState(), m_country, m_machineId);
}

void CClearAllControllersCommand::Execute()
{
    CCurrentGameState& state = GetCurrentGameState();
    for (int index = 0; index < state.GetNumCountries(); ++index) {
        // An index without a country is skipped.
        if (const CCountry* country = state.GetCountryByIndex(index))
            state.SetController(country->GetCountryTag(), CGameState::kAIController);
    }
    state.ClearPlayerCountries();
}

std::unique_ptr<CCommand> CClearAllControllersCommand::Clone(const CString&) const
{
    return std::make_unique<CClearAllControllersCommand>(*this);
}

void CPlayerPresence::Write(CTokenWriter& writer) const
{
    writer.WriteString(kKeywordName, name);
    writer.WriteInt(kKeywordMachineid, machineId);
    writer.WriteBool(kKeywordValue, value);
}

bool CPlayerPresence::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordName:
        reader.ReadString(name);
        return true;
    case kKeywordMachineid:
        reader.ReadInt(machineId);
        return true;
    case kKeywordValue:
        reader.ReadBool(value);
        return true;
    default:
        // Tells the owning command that the key is still unhandled, so it can try its base class.
        return false;
    }
}

void CAddPlayer::WriteFields(CTokenWriter& writer)
{
    CCommand::WriteFields(writer);
    m_player.Write(writer);
}

void CAddPlayer::ReadField(CTokenReader& reader, int key)
{
    if (!m_player.ReadField(reader, key))
        CCommand::ReadField(reader, key);
}

// The name shows on one row of the player list and signs the player's chat
// lines, whose names are bounded as their texts are.
bool CAddPlayer::IsValid()
{
    // Machine id -1 is refused only for an arrival; a removal may carry it.
    return !m_player.name.IsEmpty() && IsOneLineOfAtMost(m_player.name, kChatEntryMaxText) &&
           !(m_player.value && m_player.machineId == -1);
}

void CAddPlayer::Execute()
{
    CCurrentGameState& state = GetCurrentGameState();
    // Built from name and machine alone, so a new player starts with no country and default
    // settings. The same short record serves to name the player to remove.
    const CPlayer player(m_player.name, m_player.machineId);
    CGameSetup* setup = FindGameSetup();
    if (m_player.value) {
        // The state changes before the setup is told, so the setup finds the player list already
        // up to date.
        state.AddPlayer(player);
        if (setup != nullptr)
            setup->OnPlayerConnected(player);
    } else {
        state.RemovePlayer(player);
        if (setup != nullptr)
            setup->OnPlayerDisconnected(player);
    }
}

std::unique_ptr<CCommand> CAddPlayer::Clone(const CString&) const
{
    return std::make_unique<CAddPlayer>(*this);
}

// A machine adds its one player, under a name no other machine's player
// has, and removes only its own.
bool CAddPlayer::IsAllowedFrom(const CCommandSender& sender)
{
    if (IsHostSender(sender))
        return true;
    if (m_player.machineId != sender.machineId)
        return false;
    // Removing its own player needs no further check. The two conditions for adding keep a machine
    // to one player and names distinct between machines.
    return !m_player.value || (!HasPlayerOfSender(sender) &&
                               !IsNameOfAnotherMachine(GetCurrentGameState(), m_player.name, m_player.machineId));
}

void CStartAICommand::WriteFields(CTokenWriter& writer)
{
    CCommand::WriteFields(writer);
    WriteCountryTag(writer, kKeywordCountry, m_country);
}

void CStartAICommand::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordCountry)
        m_country = ReadCountryTag(reader);
    else
        CCommand::ReadField(reader, key);
}

void CStartAICommand::Execute()
{
    GetCurrentGameState().SetAIController(m_country);
}

std::unique_ptr<CCommand> CStartAICommand::Clone(const CString&) const
{
    return std::make_unique<CStartAICommand>(*this);
}

// Unlike a release, which the host alone may send, this can come from the machine that controls
// the country.
bool CStartAICommand::IsAllowedFrom(const CCommandSender& sender)
{
    return IsHostSender(sender) || ControlsCountry(sender, m_country);
}

CPlayerConnected::CPlayerConnected(const CString& name, int machineId, bool arrived, CReferenceObject* lobby)
    : CCommand(kType), m_player(name, machineId, arrived), m_object(lobby)
{
}

void CPlayerConnected::WriteFields(CTokenWriter& writer)
{
    CCommand::WriteFields(writer);
    m_player.Write(writer);
    m_object.Write(writer, kKeywordObject);
}

void CPlayerConnected::ReadField(CTokenReader& reader, int key)
{
    // Three readers share the keys: the lobby reference here, then the presence fields, then the
    // base class.
    if (key == kKeywordObject)
        m_object.Read(reader);
    else if (!m_player.ReadField(reader, key))
        CCommand::ReadField(reader, key);
}

// An id that names anything but a lobby counts as a lobby that is gone.
bool CPlayerConnected::IsValid()
{
    return m_object.ResolveAs<CIngameLobby>() != nullptr;
}

void CPlayerConnected::Execute()
{
    // Looked up again rather than relying on IsValid, because the lobby may have gone by the time
    // the command runs; then nothing happens.
    CIngameLobby* lobby = m_object.ResolveAs<CIngameLobby>();
    if (lobby == nullptr)
        return;
    if (m_player.value)
        lobby->OnPlayerArrived(m_player.name, m_player.machineId);
    else
        lobby->OnPlayerLeft(m_player.name, m_player.machineId);
}

std::unique_ptr<CCommand> CPlayerConnected::Clone(const CString&) const
{
    return std::make_unique<CPlayerConnected>(*this);
}

// A joining client announces its own arrival; only the host, which sees
// connections drop, announces departures. So an unexpected name bans only
// the machine that sent it, and no machine binds another's id.
bool CPlayerConnected::IsAllowedFrom(const CCommandSender& sender)
{
    if (IsHostSender(sender))
        return true;
    // A departure sent by a machine other than the host is refused, even for its own player.
    return m_player.value && m_player.machineId == sender.machineId;
}
