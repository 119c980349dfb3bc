/*
 * Keeps the lobby's users, games, channels and ladder queue, and ties their removal together. Each
 * user stands in two indexes over the same object, a vector in login order and a hash table by
 * name, so adding and removing must touch both. Games and channels are owned by vectors of name
 * and pointer, searched from the front. A logout writes to the database first, then drops the
 * user's game, both index entries and finally the object. Ladder calculators wait as raw pointers,
 * owned by the queue until one is taken.
 */
#include "morvanelib/lobby/metaserverapplication.h"

#include <algorithm>
#include <ctime>
#include <iostream>

#include "morvanelib/core/exception.h"
#include "morvanelib/lobby/laddercalculator.h"
#include "morvanelib/lobby/lobbytables.h"
#include "morvanelib/lobby/metaserverchannel.h"
#include "morvanelib/lobby/metaserverdatabase.h"
#include "morvanelib/lobby/metaservergame.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/settings/metaserversettings.h"

namespace {

// The last entry of that key, as erasures take it.
template <class TList>
auto FindLastKeyed(TList& list, const CString& key)
{
    // The walk does not stop at a match, so a later entry replaces an earlier one; end() means
    // there is none.
    auto found = list.end();
    for (auto entry = list.begin(); entry != list.end(); ++entry) {
        if (entry->first == key)
            found = entry;
    }
    return found;
}

template <class TList>
auto FindFirstKeyed(const TList& list, const CString& key)
{
    return std::find_if(list.begin(), list.end(), [&key](const auto& entry) { return entry.first == key; });
}

} // namespace

CMetaserverApplication::CMetaserverApplication() : CReferenceObject(kID) {}

CMetaserverApplication::~CMetaserverApplication()
{
    // Users leave their channels and games before those go.
    for (auto& [id, user] : m_usersById)
        delete user;
    // The channels are not cleared here: as a member they go after this body, when the users are
    // already gone.
    m_usersById.clear();
    m_usersByName.RemoveAll();
    m_games.clear();
    m_ladderQueue.DeleteAll();
}

CMetaserverApplication* CMetaserverApplication::Get()
{
    // The cast also gives null if an object of another class is registered under this identity.
    return dynamic_cast<CMetaserverApplication*>(LookupPersistentObject(kID));
}

void CMetaserverApplication::GetUtcDateTime(CMetaserverDateTime& dateTime)
{
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    // The C library counts years from 1900 and months from 0, so 100 and 0 become the year 2000
    // and month 1.
    dateTime.year = utc.tm_year + 1900;
    dateTime.month = utc.tm_mon + 1;
    dateTime.day = utc.tm_mday;
    dateTime.hour = utc.tm_hour;
    dateTime.minute = utc.tm_min;
}

CMetaserverUser* CMetaserverApplication::FindUser(const CString& name) const
{
    return m_usersByName.Find(name);
}

CMetaserverUser* CMetaserverApplication::FindUserById(int userId) const
{
    for (const auto& [id, user] : m_usersById) {
        if (id == userId)
            return user;
    }
    return nullptr;
}

CMetaserverUser* CMetaserverApplication::FindUserOfPeer(unsigned int address, unsigned short port) const
{
    // Login order decides: if several users share a peer, the earliest is returned.
    for (const auto& [id, user] : m_usersById) {
        if (user->IsFromPeer(address, port))
            return user;
    }
    return nullptr;
}

void CMetaserverApplication::AddUser(std::unique_ptr<CMetaserverUser> user)
{
    if (FindUser(user->GetName()) != nullptr)
        return;
    // The unique_ptr lets go only in the second insertion, so the user is still freed if growing
    // the vector throws.
    m_usersById.emplace_back(user->GetId(), user.get());
    m_usersByName.Insert(user.release());
}

void CMetaserverApplication::LogoutUser(CMetaserverUser* user)
{
    // Accepting null lets LogoutUserById pass on an id that nobody has.
    if (user == nullptr)
        return;
    const CString name = user->GetName();
    // A table name cannot be bound as a parameter, so it is joined into the text, while the user
    // name is bound. If the statement throws, nothing in memory has changed yet and the user stays
    // logged in.
    ExecuteLobbyStatement(
        CLobbyStatement("UPDATE " + GetLobbyUserTable() + " SET idletime = 0 WHERE username = ?").Text(name));
    std::cout << "User " << name << " logged out." << std::endl;
    RemoveGameOfCreator(name);
    RemoveUserEntries(user);
    delete user;
}

void CMetaserverApplication::RemoveUserEntries(CMetaserverUser* user)
{
    for (auto entry = m_usersById.rbegin(); entry != m_usersById.rend(); ++entry) {
        if (entry->second == user) {
            // The base of a reverse iterator points one element further on, so it is advanced
            // first to reach this same entry. The erase invalidates the iterators, hence the
            // break.
            m_usersById.erase(std::next(entry).base());
            break;
        }
    }
    m_usersByName.RemoveItem(user);
}

void CMetaserverApplication::LogoutUserById(int userId)
{
    LogoutUser(FindUserById(userId));
}

void CMetaserverApplication::AddGame(std::unique_ptr<CMetaserverGame> game)
{
    const CString creator = game->creator;
    // A creator has one game at most. Announcing again destroys the old game, along with the
    // validity of pointers FindGame gave out, and puts the new one at the end.
    auto old = FindLastKeyed(m_games, creator);
    if (old != m_games.end())
        m_games.erase(old);
    m_games.emplace_back(creator, std::move(game));
}

CMetaserverGame* CMetaserverApplication::FindGame(const CString& creator) const
{
    auto found = FindFirstKeyed(m_games, creator);
    return found != m_games.end() ? found->second.get() : nullptr;
}

void CMetaserverApplication::RemoveGameOfCreator(const CString& creator)
{
    // Without a game in memory the database is not touched.
    if (FindGame(creator) == nullptr)
        return;
    const CString game = GetMetaserverSettings().GetGame();
    // Only rows still marked "created" are deleted; games in another state keep theirs. A database
    // failure is logged and goes no further, so the game still leaves memory and a logout can
    // carry on.
    try {
        ExecuteLobbyStatement(CLobbyStatement("delete from created_" + game +
                                              "_games where creator = ? AND status=?;")
                                  .Text(creator)
                                  .Text("created"));
    } catch (const CDatabaseException&) {
        CLogStream(__FILE__, __LINE__, LOG_METASERVER) << "Failed to remove games created by " << creator << "\n";
    }
    auto entry = FindLastKeyed(m_games, creator);
    if (entry != m_games.end())
        m_games.erase(entry);
}

std::vector<CMetaserverGame*> CMetaserverApplication::GetGames() const
{
    std::vector<CMetaserverGame*> games;
    for (const auto& [creator, game] : m_games)
        games.push_back(game.get());
    return games;
}

CMetaserverChannel* CMetaserverApplication::AddChannel(std::unique_ptr<CMetaserverChannel> channel)
{
    // Taken before the move empties the unique_ptr. It stays valid when the vector grows, since
    // the entries hold pointers and not channels.
    CMetaserverChannel* added = channel.get();
    m_channels.emplace_back(channel->GetName(), std::move(channel));
    return added;
}

CMetaserverChannel* CMetaserverApplication::FindChannel(const CString& name) const
{
    auto found = FindFirstKeyed(m_channels, name);
    return found != m_channels.end() ? found->second.get() : nullptr;
}

std::vector<CMetaserverChannel*> CMetaserverApplication::GetChannels() const
{
    std::vector<CMetaserverChannel*> channels;
    for (const auto& [name, channel] : m_channels)
        channels.push_back(channel.get());
    return channels;
}

void CMetaserverApplication::QueueLadderCalculator(std::unique_ptr<CLadderCalculator> calculator)
{
    m_ladderQueue.AddTail(calculator.release());
}

std::vector<CMetaserverUser*> CMetaserverApplication::GetUsers() const
{
    std::vector<CMetaserverUser*> users;
    for (const auto& [id, user] : m_usersById)
        users.push_back(user);
    return users;
}

void CMetaserverApplication::RemoveEmptyJoinedChannels()
{
    // Channels not made by a join stay even when empty. Erasing destroys the channel, so pointers
    // from FindChannel or GetChannels must not be kept across this call.
    std::erase_if(m_channels, [](const auto& entry) {
        return entry.second->createdOnJoin && entry.second->members.IsEmpty();
    });
}

std::unique_ptr<CLadderCalculator> CMetaserverApplication::TakeLadderCalculator()
{
    if (m_ladderQueue.IsEmpty())
        return nullptr;
    // Ownership passes to the caller here; the node is then removed so that the queue no longer
    // holds the pointer.
    std::unique_ptr<CLadderCalculator> calculator(m_ladderQueue.GetHeadData());
    m_ladderQueue.RemoveHead();
    return calculator;
}
