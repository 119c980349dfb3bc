#pragma once

#include <memory>
#include <optional>

#include "morvanelib/core/observable.h"
#include "morvanelib/core/string.h"
#include "morvanelib/lobby/lobbycredentials.h"
#include "morvanelib/lobby/lobbyinterfaces.h"
#include "morvanelib/lobby/lobbysessionkey.h"

class CMetaserverCommand;
class CSession;

// The login as the lobby screens know it. The password is not kept: a
// logged-in client signs its requests with the session key.
struct CMetaserverLoginInfo
{
    CString user;
    unsigned int userId = 0;
    // The application's key of the login; none before a good login.
    CLobbySessionKey* key = nullptr;
};

// Told of every answer to a login.
class CLoginObserver
{
public:
    virtual ~CLoginObserver() = default;
    virtual void OnLoginResult() = 0;
};

class CLoginClassObservable;
using CLoginObservable = CObservable<CLoginObserver, CLoginClassObservable>;

// Posts the login through the lobby session and keeps the answer. Registered
// under its fixed id while it has a session; the request names that id.
class CLoginHandler : public TLoginInterface, public CLoginObservable
{
public:
    static constexpr CID kID{44, 39};
    static constexpr int kTestAccountResult = 4;
    static constexpr char kTestAccount[] = "kiwa";

    explicit CLoginHandler(CSession* session);

    // The test account, when allowed, is answered at once with result 4.
    // Otherwise the login proof for the session's challenge is posted; the
    // password itself goes nowhere and is not kept. Without a session or a
    // challenge nothing is posted.
    void RequestLogin(const CString& user, const CString& password, bool testAccountAllowed);
    // Stores the answer and tells every observer, in the order they came.
    void OnLoginResponse(int loginResult, unsigned int user, int type) override;

    int GetResult() const { return m_result; }
    int GetUserType() const { return m_userType; }
    const CMetaserverLoginInfo& GetLogin() const { return m_login; }
    CMetaserverLoginInfo& GetLogin() { return m_login; }
    // The session key of a good login, once; none otherwise.
    std::optional<CLobbySessionKey> TakeSessionKey();

private:
    CSession* m_session;
    int m_result = 0;
    int m_userType = 0;
    CMetaserverLoginInfo m_login;
    std::unique_ptr<CLobbyCredentials> m_credentials;
    CLobbyCredentials::CChallenge m_challenge{};
};

bool IsTestAccount(const CString& user, const CString& password);

// Signs the request with the login's key and posts it through the session;
// nothing goes without a session or before a good login.
void PostLobbyRequest(CSession* session, const CMetaserverLoginInfo& login,
                      std::unique_ptr<CMetaserverCommand> request);
