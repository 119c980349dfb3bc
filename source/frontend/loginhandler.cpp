/*
 * Takes a login from the typed name and password to a stored answer and, after a good one, to a
 * session key. RequestLogin keeps the credentials and the challenge they were used with;
 * OnLoginResponse stores the answer and tells the observers, who can then call TakeSessionKey
 * while the credentials still exist. PostLobbyRequest signs what is sent afterwards.
 */
#include "source/frontend/loginhandler.h"

#include "morvanelib/core/exception.h"
#include "morvanelib/lobby/lobbylogin.h"
#include "morvanelib/lobby/loginmessages.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/net/session.h"
#include "morvanelib/settings/metaserversettings.h"

bool IsTestAccount(const CString& user, const CString& password)
{
    return user == CLoginHandler::kTestAccount && password == CLoginHandler::kTestAccount;
}

void PostLobbyRequest(CSession* session, const CMetaserverLoginInfo& login,
                      std::unique_ptr<CMetaserverCommand> request)
{
    // A request that cannot go is freed here with its unique_ptr.
    if (session == nullptr || login.key == nullptr)
        return;
    login.key->Sign(*request);
    session->PostCommand(request.release());
}

CLoginHandler::CLoginHandler(CSession* session) : m_session(session)
{
    if (session != nullptr)
        SetID(kID);
}

void CLoginHandler::RequestLogin(const CString& user, const CString& password, bool testAccountAllowed)
{
    m_login.user = user;
    m_login.userId = 0;
    // m_result keeps its old value until an answer comes, so dropping the credentials is what
    // stops TakeSessionKey from answering for an earlier login.
    m_credentials.reset();
    if (testAccountAllowed && IsTestAccount(user, password)) {
        OnLoginResponse(kTestAccountResult, 0, 0);
        return;
    }
    int cost = 0;
    const auto challenge = m_session != nullptr ? GetLobbyLoginChallenge(*m_session, cost) : std::nullopt;
    if (!challenge)
        return;
    m_challenge = *challenge;
    try {
        m_credentials = std::make_unique<CLobbyCredentials>(GetMetaserverSettings().GetName(), user, password, cost);
    } catch (const CException& failure) {
        CLogStream(__FILE__, __LINE__, LOG_METASERVER) << failure.GetText() << "\n";
        OnLoginResponse(kLobbyLoginFailed, 0, 0);
        return;
    }
    m_session->PostCommand(new CMetaserverRequestLogin(user, *m_credentials, m_challenge, CMetaserverHandlerRef::Of(GetID())));
}

void CLoginHandler::OnLoginResponse(int loginResult, unsigned int user, int type)
{
    m_login.userId = user;
    m_userType = type;
    m_result = loginResult;
    // Settled before the observers run, since they may call TakeSessionKey from inside the
    // notification.
    if (loginResult != kLobbyLoginAccepted)
        m_credentials.reset();
    NotifyAll(&CLoginObserver::OnLoginResult);
}

std::optional<CLobbySessionKey> CLoginHandler::TakeSessionKey()
{
    if (m_result != kLobbyLoginAccepted || !m_credentials)
        return std::nullopt;
    const CLobbySessionKey key(m_login.user, m_credentials->MakeSessionKey(m_challenge));
    // A second call finds no credentials and returns none.
    m_credentials.reset();
    return key;
}
