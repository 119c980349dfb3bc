/*
 * Decides logins against the user table and checks later requests against the logged-in user.
 * CheckLobbyLogin takes the peer's challenge, reads the row, turns its password column into
 * candidate verifiers and lets OpenProof recover the client's key from the proof. LogIn derives
 * the session key from that and hands the application a new user. VerifyLobbyRequest later finds
 * the user by name and has it check the request's proof, so the application's user list links the
 * two halves.
 */
#include "morvanelib/lobby/lobbylogin.h"

#include <optional>
#include <vector>

#include "morvanelib/core/exception.h"
#include "morvanelib/lobby/lobbycredentials.h"
#include "morvanelib/lobby/lobbymessage.h"
#include "morvanelib/lobby/lobbyoutbox.h"
#include "morvanelib/lobby/lobbytables.h"
#include "morvanelib/lobby/loginmessages.h"
#include "morvanelib/lobby/md5.h"
#include "morvanelib/lobby/metaserverapplication.h"
#include "morvanelib/lobby/metaserverdatabase.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/settings/metaserversettings.h"

namespace {

using CValue = CLobbyCredentials::CValue;

CLogStream Log(int line)
{
    return CLogStream(__FILE__, line, LOG_METASERVER);
}

bool IsHexDigest(const CString& text)
{
    CValue ignored;
    return CLobbyCredentials::FromHex(text, ignored);
}

// The server name, user name and cost all go into the derived key, so a stored verifier belongs to
// the three it was made with.
CValue VerifierOfDigest(const CString& name, const CString& digest, int cost)
{
    const CString server = GetMetaserverSettings().GetName();
    return CLobbyCredentials::MakeVerifier(CLobbyCredentials::DeriveClientKey(server, name, digest, cost));
}

// What a row's password column may stand for: a verifier, or, in an older
// row, the clear password or its digest. A salted digest cannot give one.
struct CRowVerifiers
{
    std::vector<CValue> verifiers;
    bool stored = false;
};

CRowVerifiers GetRowVerifiers(const CString& name, const CString& column, const CString& salt, int cost)
{
    CRowVerifiers row;
    CValue verifier;
    if (CLobbyCredentials::FromStoredVerifier(column, verifier)) {
        row.verifiers.push_back(verifier);
        row.stored = true;
        return row;
    }
    // A salted row yields no candidates, so OpenProof finds nothing and the login is refused like
    // one with a wrong password.
    if (!salt.IsEmpty())
        return row;
    // An unsalted column is ambiguous, since a clear password may itself look like a digest. The
    // column is therefore always tried as a clear password, and as a digest too if it parses as
    // one: "secret" gives one candidate, a hex digest gives two, each at the price of a key
    // derivation.
    row.verifiers.push_back(VerifierOfDigest(name, GetMD5HexDigest(column), cost));
    if (IsHexDigest(column))
        row.verifiers.push_back(VerifierOfDigest(name, column, cost));
    return row;
}

// The proven login: the client's key and the verifier it matched.
struct CProvenLogin
{
    CValue clientKey;
    CValue verifier;
};

std::optional<CProvenLogin> OpenProof(const CRowVerifiers& row, const CString& proof,
                                      const std::optional<CLobbyCredentials::CChallenge>& challenge,
                                      const CString& name)
{
    // A missing challenge counts as a failed proof. A login that comes back thus implies a
    // challenge, which CheckLobbyLogin relies on when it dereferences it for LogIn.
    if (!challenge)
        return std::nullopt;
    for (const CValue& verifier : row.verifiers) {
        // The matching verifier goes back with the key, because an older row is rewritten with
        // exactly that one.
        if (auto clientKey = CLobbyCredentials::OpenLoginProof(proof, verifier, *challenge, name))
            return CProvenLogin{*clientKey, verifier};
    }
    return std::nullopt;
}

void StoreVerifier(const CString& name, const CValue& verifier)
{
    ExecuteLobbyStatement(CLobbyStatement("UPDATE " + GetLobbyUserTable() + " SET password = ? WHERE username = ?")
                              .Secret(CLobbyCredentials::ToStoredVerifier(verifier))
                              .Text(name));
}

int LogIn(CMetaserverApplication& application, const CString& name, int id, const CProvenLogin& login,
          const CLobbyCredentials::CChallenge& challenge, unsigned int address, unsigned short port)
{
    try {
        ExecuteLobbyStatement(
            CLobbyStatement("UPDATE " + GetLobbyUserTable() + " SET idletime = 1 WHERE username = ?").Text(name));
    } catch (const CDatabaseException& exception) {
        Log(__LINE__) << "Executing exception: " << exception.GetText() << "\n";
        return kLobbyLoginAccepted;
    }
    // The challenge goes into the session key, so the key belongs to this login and not just to
    // the password.
    const CValue sessionKey = CLobbyCredentials::MakeSessionKey(login.clientKey, challenge);
    application.AddUser(std::make_unique<CMetaserverUser>(name, sessionKey, id, address, port));
    Log(__LINE__) << "User " << name << " logged in.\n";
    return kLobbyLoginAccepted;
}

} // namespace

int CheckLobbyLogin(const CString& name, const CString& proof, int& userId, unsigned int address,
                    unsigned short port)
{
    userId = 0;
    CMetaserverApplication* application = CMetaserverApplication::Get();
    if (application == nullptr)
        return kLobbyLoginFailed;
    // Every attempt uses the peer's challenge up, a failed one too.
    std::optional<CLobbyCredentials::CChallenge> challenge;
    if (TLoginChallengeSource* source = application->GetChallengeSource())
        challenge = source->TakeLoginChallenge(address, port);

    const CString suffix = IsDefaultLobbyGame() ? "" : ";";
    const CLobbyStatement read =
        CLobbyStatement("SELECT * FROM " + GetLobbyUserTable() + " WHERE username = ?" + suffix).Text(name);
    CQueryResult result;
    try {
        result = ExecuteLobbyStatement(read);
    } catch (const CDatabaseException& exception) {
        Log(__LINE__) << "Executing exception: " << exception.GetText() << "\n";
        Log(__LINE__) << "Query was: " << read.ToLogText() << "\n";
        return kLobbyLoginFailed;
    }
    if (result.IsEmpty())
        return kLobbyLoginBadName;
    const CLobbyUserColumns& columns = GetLobbyUserColumns();
    // The database may compare names by looser rules than CString does, so a row whose name
    // differs here is answered as if there were none.
    if (!(result.GetCell(0, columns.name) == name))
        return kLobbyLoginBadName;
    const bool banned = result.GetCell(0, columns.status) == "ban";
    CMetaserverUser* earlier = application->FindUser(name);
    // An idletime of 1 is the mark LogIn sets. Banned without the mark answers 5, banned with it
    // 6. The mark without a user held here also answers 6. An unbanned name with both mark and
    // user goes on to the proof, which may end the older login.
    const bool markSet = result.GetCell(0, columns.idleTime) == "1";
    if (banned || (markSet && earlier == nullptr))
        return banned && !markSet ? kLobbyLoginBanned : kLobbyLoginAlreadyIn;

    const int cost = application->GetPasswordCost();
    const CString salt = columns.salt >= 0 ? result.GetCell(0, columns.salt) : CString();
    const CRowVerifiers row = GetRowVerifiers(name, result.GetCell(0, columns.password), salt, cost);
    const std::optional<CProvenLogin> login = OpenProof(row, proof, challenge, name);
    if (!login) {
        Log(__LINE__) << "Refused the login of " << name << " from " << address << " " << port << "\n";
        // If the mark is set, an earlier user exists at this point, so a wrong proof answers 6 and
        // leaves that login alone; without the mark it answers 2.
        return markSet ? kLobbyLoginAlreadyIn : kLobbyLoginBadPassword;
    }
    // This comes before LogIn, so that the new user is not added while the older one of the same
    // name is still there.
    try {
        // A good login from another peer ends the older one.
        application->LogoutUser(earlier);
        // The first good login of an older row replaces its column with the verifier that matched.
        // Later logins then take the stored branch of GetRowVerifiers and need no derivation
        // there.
        if (!row.stored)
            StoreVerifier(name, login->verifier);
    } catch (const CDatabaseException& exception) {
        Log(__LINE__) << "Executing exception: " << exception.GetText() << "\n";
        return kLobbyLoginFailed;
    }
    // Set only after the last refusal, so that every refusing answer leaves the id at 0.
    userId = result.GetCell(0, columns.id).ToInt();
    return LogIn(*application, name, userId, *login, *challenge, address, port);
}

CMetaserverUser* VerifyLobbyRequest(const CMetaserverCommand& request)
{
    CMetaserverApplication* application = CMetaserverApplication::Get();
    CMetaserverUser* user = application != nullptr ? application->FindUser(request.GetVerifiedUser()) : nullptr;
    // The request pump overwrites a message's target with its sender before executing it, so the
    // target here is the peer that asked.
    const unsigned int address = request.GetTargetAddress();
    const unsigned short port = request.GetTargetPort();
    if (user == nullptr) {
        Log(__LINE__) << "Refused a request of " << request.GetType() << " from " << address << " " << port
                      << ": " << request.GetVerifiedUser() << " is not logged in\n";
        return nullptr;
    }
    // Type, address and port are passed along so that the proof is judged for this kind of request
    // from this peer, not for the name alone.
    if (!user->AcceptRequestProof(request.GetVerifiedPassword(), request.GetType(), address, port)) {
        Log(__LINE__) << "Refused a request of " << request.GetType() << " from " << address << " " << port
                      << " for " << user->GetName() << ": wrong proof\n";
        PostLobbyMessage(request.GetSenderName(), std::make_unique<CMetaserverNotConnected>(address, port));
        return nullptr;
    }
    // Reached only with an accepted proof, so refused requests do not count as activity of the
    // user.
    application->TouchUser(*user);
    return user;
}

// Digests the clear password first, as GetRowVerifiers does for a clear column, so both ways lead
// to the same verifier for the same name, password and cost.
CString MakeStoredLobbyPassword(const CString& user, const CString& password, int cost)
{
    return CLobbyCredentials::ToStoredVerifier(VerifierOfDigest(user, GetMD5HexDigest(password), cost));
}
