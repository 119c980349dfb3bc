/*
 * Keeps one logged-in lobby user on the server: ties requests to the login's key and peer, turns
 * chat text into channel lines or joins, and undoes memberships and game rows when the user goes.
 * Channel and game are held as plain pointers, so each has to be left while this object still
 * exists; the destructor does that before it touches the database. Outgoing messages pass through
 * Post, which addresses them to the peer the user logged in from.
 */
#include "morvanelib/lobby/metaserveruser.h"

#include "morvanelib/core/exception.h"
#include "morvanelib/lobby/channelmessages.h"
#include "morvanelib/lobby/lobbyoutbox.h"
#include "morvanelib/lobby/metaserverapplication.h"
#include "morvanelib/lobby/metaserverchannel.h"
#include "morvanelib/lobby/metaserverdatabase.h"
#include "morvanelib/lobby/metaservergame.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"

namespace {

CLogStream Log(int line)
{
    return CLogStream(__FILE__, line, LOG_METASERVER);
}

bool IsJoinCommand(const CString& word)
{
    return word == "join" || word == "Join" || word == "J" || word == "j";
}

// The games of a departed creator: a "from" status moves to "to".
void MoveGameStatus(const CString& creator, const char* from, const char* to)
{
    // The old status is part of the condition, so games of the same creator in another state keep
    // theirs.
    const CLobbyStatement statement =
        CLobbyStatement("UPDATE created_vellary_games set status=? where creator =? AND status=?;")
            .Text(to)
            .Text(creator)
            .Text(from);
    try {
        ExecuteLobbyStatement(statement);
    } catch (const CDatabaseException&) {
        // The failure ends here, so a caller that makes several moves in a row still runs the
        // remaining ones.
        Log(__LINE__) << "failed to set games for user " << creator << "\n";
    }
}

} // namespace

CMetaserverUser::CMetaserverUser(const CString& name, const CLobbyCredentials::CValue& sessionKey, int userId,
                                 unsigned int address, unsigned short port)
    : m_name(name), m_sessionKey(sessionKey), m_userId(userId), m_address(address), m_port(port)
{
}

// A failure of the clean-up cannot leave a destructor: it is logged, and
// the rows stay for the next clean-up of that user.
CMetaserverUser::~CMetaserverUser()
{
    if (m_channel != nullptr)
        m_channel->Leave(*this);
    if (m_game != nullptr)
        m_game->RemovePlayer(m_name);
    try {
        CleanUpGames();
    } catch (const CException& exception) {
        Log(__LINE__) << "Failed to clear up the games of " << m_name << ": " << exception.GetText() << "\n";
    }
}

// Deletes the creator's games that were never launched, then sets the others back to the state
// they have without a lobby. A database failure while deleting leaves before the moves; each move
// catches its own.
void CMetaserverUser::CleanUpGames() const
{
    const CQueryResult unlaunched = ExecuteLobbyStatement(
        CLobbyStatement("SELECT * FROM created_vellary_games WHERE creator = ? AND status = ?;")
            .Text(m_name)
            .Text("created"));
    for (int row = 0; row < unlaunched.GetRowCount(); ++row) {
        // Column 0 of the row is the game's id, which is also the key of its stored game in the
        // second table.
        const int id = unlaunched.GetCell(row, 0).ToInt();
        ExecuteLobbyStatement(CLobbyStatement("DELETE FROM created_vellary_games WHERE id = ?;").Number(id));
        ExecuteLobbyStatement(CLobbyStatement("DELETE FROM vellary_stored_games WHERE id = ?;").Number(id));
    }
    // The order matters: RUNNING has to be emptied before RUNNING_LOBBY is moved into it. A game
    // in RUNNING_LOBBY ends as RUNNING; with the two lines swapped it would go on to SAVED in the
    // same pass.
    MoveGameStatus(m_name, "RUNNING", "SAVED");
    MoveGameStatus(m_name, "RUNNING_LOBBY", "RUNNING");
    MoveGameStatus(m_name, "SAVED_LOBBY", "SAVED");
}

bool CMetaserverUser::IsFromPeer(unsigned int address, unsigned short port) const
{
    return m_address == address && m_port == port;
}

bool CMetaserverUser::AcceptRequestProof(const CString& proof, int type, unsigned int address, unsigned short port)
{
    // The proof is checked for the number after the last accepted one: the first request of a
    // login for 1, the next for 2. A refused request leaves the counter alone, so the proof the
    // user's client sends next still matches.
    if (!IsFromPeer(address, port) ||
        !CLobbyCredentials::IsRequestProof(proof, m_sessionKey, m_requestNumber + 1, type))
        return false;
    ++m_requestNumber;
    return true;
}

void CMetaserverUser::Post(std::unique_ptr<CCommand> message) const
{
    message->SetTarget(m_address);
    message->SetTargetPort(m_port);
    PostLobbyMessage(kMetaserverSessionName, std::move(message));
}

void CMetaserverUser::PostSystemLine(const CString& text) const
{
    Post(std::make_unique<CMetaserverDistributeChat>(text, m_address, m_port, true));
}

bool CMetaserverUser::JoinChannel(CMetaserverChannel& channel, const CString& password)
{
    // The new channel is tried before the old one is left, so a user with a wrong password stays
    // where it was.
    if (!channel.Join(*this, password)) {
        PostSystemLine("Bad password, very bad.");
        return false;
    }
    // Joining the current channel again must not leave it, or the user would drop out of the
    // channel it has just joined.
    if (m_channel != nullptr && m_channel != &channel)
        m_channel->Leave(*this);
    m_channel = &channel;
    return true;
}

void CMetaserverUser::HandleChatText(const CString& text)
{
    const CString trimmed = text.Trim();
    // The test for empty text comes first because GetAt(0) needs a character.
    if (trimmed.IsEmpty() || trimmed.GetAt(0) != '/') {
        if (m_channel != nullptr)
            m_channel->Distribute(*this, trimmed);
        return;
    }
    const int space = trimmed.Find(' ', 0);
    const CString word = trimmed.Mid(1, space == -1 ? trimmed.GetLength() : space);
    const CString rest = space == -1 ? CString() : trimmed.Mid(space + 1, trimmed.GetLength());
    const int restSpace = rest.Find(' ', 0);
    // The name ends at the first space and the password is all that follows: "/join Tavern blue
    // sky" gives the channel "Tavern" and the password "blue sky".
    const CString channelName = restSpace == -1 ? rest : rest.Mid(0, restSpace);
    const CString password = restSpace == -1 ? CString() : rest.Mid(restSpace + 1, rest.GetLength());
    // The channel password stays out of the log.
    Log(__LINE__) << "Command: " << word << " " << channelName << " " << (password.IsEmpty() ? "" : "***")
                  << "\n";
    // Any other slash word is no command here; the whole line, slash included, goes to the channel
    // as chat.
    if (IsJoinCommand(word))
        JoinChannelByCommand(channelName, password);
    else if (m_channel != nullptr)
        m_channel->Distribute(*this, trimmed);
}

void CMetaserverUser::JoinChannelByCommand(const CString& channelName, const CString& password)
{
    CMetaserverApplication* application = CMetaserverApplication::Get();
    if (application == nullptr)
        return;
    CMetaserverChannel* channel = application->FindChannel(channelName);
    if (channel != nullptr) {
        JoinChannel(*channel, password);
        return;
    }
    // An unknown name opens a new channel, owned by the application. The typed password plays no
    // part in that: the creator joins with an empty one.
    channel = application->AddChannel(std::make_unique<CMetaserverChannel>(channelName, 0, true));
    JoinChannel(*channel, CString());
}

void CMetaserverUser::JoinGame(CMetaserverGame& game)
{
    if (m_channel != nullptr)
        m_channel->Leave(*this);
    // Without this the destructor, or the next join, would leave the old channel a second time.
    m_channel = nullptr;
    game.players.Add(m_name);
}

void CMetaserverUser::LeaveGame(CMetaserverGame& game)
{
    game.RemovePlayer(m_name);
}
