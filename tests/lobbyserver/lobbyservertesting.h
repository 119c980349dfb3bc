#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "morvanelib/core/exception.h"
#include "morvanelib/lobby/lobbycredentials.h"
#include "morvanelib/lobby/lobbyoutbox.h"
#include "morvanelib/lobby/loginchallengesource.h"
#include "morvanelib/lobby/loginmessages.h"
#include "morvanelib/lobby/metaserverapplication.h"
#include "morvanelib/lobby/metaserverdatabase.h"
#include "morvanelib/log/logmanager.h"
#include "morvanelib/net/command.h"
#include "morvanelib/settings/metaserversettings.h"
#include "morvanelib/tokens/id.h"
#include "tests/morvanelib/log/recordinglog.h"

// Records every statement in its log form and answers those it was given
// rows for; a statement it was told to fail throws.
class CRecordingDatabase : public CMetaserverDatabase
{
public:
    CQueryResult Execute(const CLobbyStatement& statement) override
    {
        const CString text = statement.ToLogText();
        statements.push_back(text);
        if (failing.count(text.GetString()) != 0)
            throw CDatabaseException(__LINE__, __FILE__, "failed");
        auto answer = answers.find(text.GetString());
        return answer != answers.end() ? answer->second : CQueryResult();
    }

    void Answer(const std::string& statement, const std::vector<std::vector<const char*>>& rows)
    {
        CQueryResult result;
        for (const auto& cells : rows) {
            CQueryResult::CRow row;
            for (const char* cell : cells)
                row.Add(cell);
            result.AddRow(row);
        }
        answers[statement] = result;
    }

    std::vector<CString> statements;
    std::map<std::string, CQueryResult> answers;
    std::map<std::string, int> failing;
};

// Keeps what the server posted, with the session it was posted to.
class CRecordingOutbox : public TLobbyOutbox
{
public:
    struct CPosted
    {
        CString session;
        std::unique_ptr<CCommand> message;
    };

    void Post(const CString& sessionName, std::unique_ptr<CCommand> message) override
    {
        posted.push_back({sessionName, std::move(message)});
    }

    template <class TMessage>
    std::vector<TMessage*> Of() const
    {
        std::vector<TMessage*> found;
        for (const CPosted& entry : posted) {
            if (auto* typed = dynamic_cast<TMessage*>(entry.message.get()))
                found.push_back(typed);
        }
        return found;
    }

    std::vector<CPosted> posted;
};

// Gives each peer a new challenge at every take, as the lobby host does.
class CCountingChallenges : public TLoginChallengeSource
{
public:
    std::optional<CLobbyCredentials::CChallenge> TakeLoginChallenge(unsigned int address,
                                                                    unsigned short port) override
    {
        CLobbyCredentials::CChallenge current = Peek(address, port);
        ++m_taken[Key(address, port)];
        return current;
    }
    CLobbyCredentials::CChallenge Peek(unsigned int address, unsigned short port) const
    {
        auto taken = m_taken.find(Key(address, port));
        CLobbyCredentials::CChallenge challenge{};
        challenge[0] = static_cast<unsigned char>(address);
        challenge[1] = static_cast<unsigned char>(port);
        challenge[2] = static_cast<unsigned char>(taken != m_taken.end() ? taken->second : 0);
        return challenge;
    }

private:
    static std::uint64_t Key(unsigned int address, unsigned short port)
    {
        return (std::uint64_t(address) << 16) | port;
    }
    std::map<std::uint64_t, int> m_taken;
};

// A lobby client as the tests play it: its credentials and its peer.
struct CTestClient
{
    CTestClient(const char* name, const char* password, unsigned int address, unsigned short port)
        : name(name), credentials("metaserver", name, password, CLobbyCredentials::kMinCost), address(address),
          port(port)
    {
    }

    // The request as the server's pump hands it on: addressed to its sender.
    template <class TRequest>
    TRequest& Addressed(TRequest& request)
    {
        request.SetTarget(address);
        request.SetTargetPort(port);
        request.SetSenderName("METASESSION");
        return request;
    }
    template <class TRequest>
    TRequest& Proven(TRequest& request)
    {
        request.SetVerifiedPassword(credentials.NextRequestProof(TRequest::kType));
        return Addressed(request);
    }

    CString name;
    CLobbyCredentials credentials;
    unsigned int address;
    unsigned short port;
};

// The server's application over a recording database and outbox, at the
// least password cost, for the default game unless a test sets another.
class CLobbyServerTest : public testing::Test
{
protected:
    CLobbyServerTest()
    {
        InitIDSystem(0, 1);
        SetLogManager(new CRecordingLog(&log));
        GetMetaserverSettings().SetGame("vellary");
        SetMetaserverDatabase(&database);
        SetLobbyOutbox(&outbox);
        application = std::make_unique<CMetaserverApplication>();
        application->SetPasswordCost(CLobbyCredentials::kMinCost);
        application->SetChallengeSource(&challenges);
    }
    ~CLobbyServerTest() override
    {
        application.reset();
        SetLobbyOutbox(nullptr);
        SetMetaserverDatabase(nullptr);
        GetMetaserverSettings().SetGame("vellary");
        SetLogManager(nullptr);
        ShutdownIDSystem();
    }

    // A users row holding the client's verifier.
    void AddUserRow(const CTestClient& client, const char* id, const char* idleTime = "0",
                    const char* status = "normal")
    {
        const CString stored = CLobbyCredentials::ToStoredVerifier(client.credentials.GetVerifier());
        database.Answer("SELECT * FROM users WHERE username = \"" + client.name.GetString() + "\"",
                        {{id, client.name.GetCharPtr(), stored.GetCharPtr(), idleTime, "", status}});
    }

    // Sends the client's login and returns the answer's result.
    int Login(CTestClient& client)
    {
        const CLobbyCredentials::CChallenge challenge = challenges.Peek(client.address, client.port);
        CMetaserverRequestLogin request(client.name, client.credentials, challenge, {});
        client.Addressed(request).Execute();
        const auto answers = outbox.Of<CMetaserverLoginResponse>();
        if (answers.empty())
            return -1;
        if (answers.back()->loginResult == 1)
            client.credentials.BeginSession(challenge);
        return answers.back()->loginResult;
    }

    // Executes the request as the logged-in client sends it.
    template <class TRequest>
    void Send(CTestClient& client, TRequest& request)
    {
        request.SetVerifiedUser(client.name);
        client.Proven(request).Execute();
    }

    bool Logged(const char* text) const
    {
        for (const CString& line : log) {
            if (line.Find(CString(text), 0) != -1)
                return true;
        }
        return false;
    }

    std::vector<CString> log;
    CRecordingDatabase database;
    CRecordingOutbox outbox;
    CCountingChallenges challenges;
    std::unique_ptr<CMetaserverApplication> application;
};
