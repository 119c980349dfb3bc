#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "morvanelib/core/hashtable.h"
#include "morvanelib/core/list.h"
#include "morvanelib/lobby/loginchallengesource.h"
#include "morvanelib/lobby/metaserveruser.h"
#include "morvanelib/tokens/referenceobject.h"

class CLadderCalculator;
class CMetaserverChannel;
class CMetaserverGame;
struct CMetaserverDateTime;

struct CUserNameOf
{
    const CString& operator()(const CMetaserverUser& user) const { return user.GetName(); }
};

// The logged-in users by name; case matters.
using CLobbyUserTable = CHashTable<CMetaserverUser, CUserNameOf>;

// Everything the lobby server keeps in memory: the logged-in users, the chat
// channels, the announced games, the message of the day and the queue of
// ladder calculations. Registered under a fixed identity, where the request
// handlers find it; it owns all it holds.
class CMetaserverApplication : public CReferenceObject
{
public:
    static constexpr CID kID{23, 25};
    static constexpr unsigned int kUserBuckets = 1021;

    CMetaserverApplication();
    ~CMetaserverApplication() override;

    // The registered application, or null.
    static CMetaserverApplication* Get();
    static void GetUtcDateTime(CMetaserverDateTime& dateTime);

    CMetaserverUser* FindUser(const CString& name) const;
    CMetaserverUser* FindUserById(int userId) const;
    // The user who logged in from that peer, or null.
    CMetaserverUser* FindUserOfPeer(unsigned int address, unsigned short port) const;
    void TouchUser(CMetaserverUser& user) { user.SetIdleCounter(0); }
    // A second user of a name already logged in is destroyed; the first stays.
    void AddUser(std::unique_ptr<CMetaserverUser> user);
    void LogoutUser(CMetaserverUser* user);
    void LogoutUserById(int userId);
    int GetUserCount() const { return static_cast<int>(m_usersById.size()); }
    // In the order they logged in.
    std::vector<CMetaserverUser*> GetUsers() const;

    void AddGame(std::unique_ptr<CMetaserverGame> game);
    CMetaserverGame* FindGame(const CString& creator) const;
    void RemoveGameOfCreator(const CString& creator);
    std::vector<CMetaserverGame*> GetGames() const;

    CMetaserverChannel* AddChannel(std::unique_ptr<CMetaserverChannel> channel);
    CMetaserverChannel* FindChannel(const CString& name) const;
    std::vector<CMetaserverChannel*> GetChannels() const;
    // Channels a join made go once nobody is in them.
    void RemoveEmptyJoinedChannels();

    const CString& GetMotd() const { return m_motd; }
    void SetMotd(const CString& motd) { m_motd = motd; }

    void QueueLadderCalculator(std::unique_ptr<CLadderCalculator> calculator);
    const CList<CLadderCalculator*>& GetLadderQueue() const { return m_ladderQueue; }
    // The oldest queued calculator, or null.
    std::unique_ptr<CLadderCalculator> TakeLadderCalculator();

    // The work factor of the login proofs, which the login challenge names.
    int GetPasswordCost() const { return m_passwordCost; }
    void SetPasswordCost(int cost) { m_passwordCost = cost; }
    TLoginChallengeSource* GetChallengeSource() const { return m_challenges; }
    void SetChallengeSource(TLoginChallengeSource* challenges) { m_challenges = challenges; }

private:
    void RemoveUserEntries(CMetaserverUser* user);

    std::vector<std::pair<int, CMetaserverUser*>> m_usersById;
    CLobbyUserTable m_usersByName{kUserBuckets};
    std::vector<std::pair<CString, std::unique_ptr<CMetaserverChannel>>> m_channels;
    std::vector<std::pair<CString, std::unique_ptr<CMetaserverGame>>> m_games;
    CString m_motd;
    CList<CLadderCalculator*> m_ladderQueue;
    int m_passwordCost = 12;
    TLoginChallengeSource* m_challenges = nullptr;
};
