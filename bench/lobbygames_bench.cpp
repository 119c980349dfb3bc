/*
 * Times three requests to the lobby application over a real database but without a network:
 * finishing games, listing a ladder and listing announced games. A world object opens the
 * database, installs it and a counting outbox for the whole process, builds the application and
 * logs in eight players. Its Send then signs a request as one of them and executes it on the spot,
 * with the answers going to the outbox. Argument 0 selects SQLite and 1 PostgreSQL. Worlds must
 * not overlap, since each sets and clears global state.
 */
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "lobbyserver/lobbyschema.h"
#include "lobbyserver/postgresdatabase.h"
#include "lobbyserver/sqlitedatabase.h"
#include "morvanelib/lobby/channelmessages.h"
#include "morvanelib/lobby/gamemessages.h"
#include "morvanelib/lobby/lobbycredentials.h"
#include "morvanelib/lobby/lobbylogin.h"
#include "morvanelib/lobby/lobbyoutbox.h"
#include "morvanelib/lobby/metaserverapplication.h"
#include "morvanelib/lobby/metaserverdatabase.h"
#include "morvanelib/lobby/metaservergame.h"
#include "morvanelib/settings/metaserversettings.h"
#include "morvanelib/tokens/id.h"

namespace
{

constexpr int kPlayers = 8;

// Counts the answers and drops them.
class CCountingOutbox : public TLobbyOutbox
{
public:
    void Post(const CString&, std::unique_ptr<CCommand>) override { ++posted; }
    int posted = 0;
};

// Hands out the same challenge whatever the address and port, so that LogIn can compute its proof
// without first receiving one.
class CFixedChallenges : public TLoginChallengeSource
{
public:
    std::optional<CLobbyCredentials::CChallenge> TakeLoginChallenge(unsigned int, unsigned short) override
    {
        return CLobbyCredentials::CChallenge{};
    }
};

// A lobby over SQLite, or over PostgreSQL when MORVANE_BENCH_POSTGRES holds
// a connection text, with eight players logged in.
class CLobbyBenchWorld
{
public:
    // With postgres true the environment variable must be set, which SkipWithoutDatabase checks
    // beforehand.
    explicit CLobbyBenchWorld(bool postgres)
    {
        InitIDSystem(0, 1);
        // The table names spelled out in this class contain this game name, so the two must change
        // together.
        GetMetaserverSettings().SetGame("vellary");
        ELobbyIdColumn idColumn = ELobbyIdColumn::IntegerPrimaryKey;
        if (postgres) {
            m_database = std::make_unique<CPostgresDatabase>(getenv("MORVANE_BENCH_POSTGRES"));
            idColumn = ELobbyIdColumn::Identity;
            // A PostgreSQL database outlives the run, so tables left by an earlier one go first;
            // the SQLite file is new each time.
            for (const char* table : {"users", "vellary_users", "created_vellary_games", "vellary_stored_games",
                                      "users_in_vellarygames", "vellary_ladder"})
                m_database->Execute(CLobbyStatement(CString("DROP TABLE IF EXISTS ") + table));
        } else {
            // mkstemp writes the chosen name over the X's, so the pattern must be a writable
            // array. Only the name is kept, and the descriptor is closed at once.
            char pattern[] = "/tmp/morvane-lobby-bench-XXXXXX";
            close(mkstemp(pattern));
            m_path = pattern;
            m_database = std::make_unique<CSqliteDatabase>(m_path.c_str());
        }
        // Database, outbox and tables are in place before the application is made, and its
        // password cost and challenge source before the first login.
        SetMetaserverDatabase(m_database.get());
        SetLobbyOutbox(&m_outbox);
        CreateLobbyTables(*m_database, idColumn);
        m_application = std::make_unique<CMetaserverApplication>();
        m_application->SetPasswordCost(CLobbyCredentials::kMinCost);
        m_application->SetChallengeSource(&m_challenges);
        for (int player = 0; player < kPlayers; ++player)
            LogIn(player);
    }
    ~CLobbyBenchWorld()
    {
        // Reset by hand, because members are destroyed in reverse order and the outbox and
        // challenge source, declared later, would otherwise go before the application.
        m_application.reset();
        SetLobbyOutbox(nullptr);
        SetMetaserverDatabase(nullptr);
        m_database.reset();
        if (!m_path.empty())
            std::remove(m_path.c_str());
        ShutdownIDSystem();
    }

    void Run(const char* sql) { m_database->Execute(CLobbyStatement(sql)); }

    // Games 1 to count of the first player, each with all eight players.
    void AddFinishableGames(int count)
    {
        Run("DELETE FROM created_vellary_games");
        Run("DELETE FROM users_in_vellarygames");
        // One transaction for all the inserts: 1,000 games make 9,000 rows, which would otherwise
        // each be committed alone.
        Run("BEGIN");
        for (int game = 1; game <= count; ++game) {
            m_database->Execute(CLobbyStatement("INSERT INTO created_vellary_games values (?,?,?,?,?,?,?,?);")
                                    .Number(game)
                                    .Text("war")
                                    .Text("p0")
                                    .Text("RUNNING_LOBBY")
                                    .Number(1)
                                    .Text("")
                                    .Text("2026-01-01 00:00")
                                    .Text("VELLARY_NORMAL"));
            for (int player : m_ids)
                m_database->Execute(
                    CLobbyStatement("INSERT INTO users_in_vellarygames values (?,?);").Number(player).Number(game));
        }
        Run("COMMIT");
    }

    void AddLadderRows(int count)
    {
        Run("BEGIN");
        for (int row = 0; row < count; ++row) {
            const CString name = "ladder" + CString::FromInt(row);
            // Ids from 1000 up keep clear of the eight players' own. The ladder's last column
            // repeats every 5,000 rows: row 5,000 is user 6000 with value 0, so 100,000 rows hold
            // each value 20 times.
            m_database->Execute(
                CLobbyStatement("INSERT INTO users (id, username) VALUES (?, ?)").Number(1000 + row).Text(name));
            m_database->Execute(CLobbyStatement("INSERT INTO vellary_ladder VALUES (?,1,1,0,1,0,?);")
                                    .Number(1000 + row)
                                    .Number(row % 5000));
        }
        Run("COMMIT");
    }

    template <class TRequest>
    void Send(int player, TRequest& request)
    {
        request.SetVerifiedUser(m_names[player]);
        request.SetVerifiedPassword(m_credentials[player]->NextRequestProof(TRequest::kType));
        // Address and port repeat what LogIn gave to CheckLobbyLogin, player 0 having address 1,
        // so that the request matches the player's login.
        request.SetTarget(static_cast<unsigned int>(player + 1));
        request.SetTargetPort(10);
        request.SetSenderName("METASESSION");
        request.Execute();
    }

    CMetaserverApplication& GetApplication() { return *m_application; }
    int GetAnswerCount() const { return m_outbox.posted; }

private:
    // Must be called for players 0, 1, 2 and so on in turn: names, ids and credentials are
    // appended, and Send finds them by that index.
    void LogIn(int player)
    {
        const CString name = "p" + CString::FromInt(player);
        AddLobbyUser(*m_database, name, "pw", CLobbyCredentials::kMinCost);
        auto credentials = std::make_unique<CLobbyCredentials>("metaserver", name, "pw", CLobbyCredentials::kMinCost);
        const CLobbyCredentials::CChallenge challenge{};
        int userId = 0;
        CheckLobbyLogin(name, credentials->GetLoginPassword(challenge), userId,
                        static_cast<unsigned int>(player + 1), 10);
        credentials->BeginSession(challenge);
        m_names.push_back(name);
        m_ids.push_back(userId);
        m_credentials.push_back(std::move(credentials));
    }

    std::string m_path;
    std::unique_ptr<CMetaserverDatabase> m_database;
    std::unique_ptr<CMetaserverApplication> m_application;
    CCountingOutbox m_outbox;
    CFixedChallenges m_challenges;
    std::vector<CString> m_names;
    std::vector<int> m_ids;
    std::vector<std::unique_ptr<CLobbyCredentials>> m_credentials;
};

// On true the caller must return before it builds a world.
bool SkipWithoutDatabase(benchmark::State& state)
{
    if (state.range(0) == 1 && getenv("MORVANE_BENCH_POSTGRES") == nullptr) {
        state.SkipWithError("MORVANE_BENCH_POSTGRES is not set");
        return true;
    }
    return false;
}

// Goal: 1,000 finishes within 2 s on SQLite, 5 s on PostgreSQL.
void BM_LobbyFinishes(benchmark::State& state)
{
    if (SkipWithoutDatabase(state))
        return;
    CLobbyBenchWorld world(state.range(0) == 1);
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration starts from 1,000 running games again, set up off the clock. The sender
        // p0 is their creator, and the winner p1 is one of their players.
        world.AddFinishableGames(1000);
        state.ResumeTiming();
        for (int game = 1; game <= 1000; ++game) {
            CMetaserverUpdateGameStatus update;
            update.identity = game;
            update.status = kGameStatusFinished;
            update.winner = "p1";
            world.Send(0, update);
        }
    }
}
BENCHMARK(BM_LobbyFinishes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Goal: within 5 ms over 100,000 ladder rows.
void BM_LobbyLadderList(benchmark::State& state)
{
    if (SkipWithoutDatabase(state))
        return;
    CLobbyBenchWorld world(state.range(0) == 1);
    world.AddLadderRows(100000);
    for (auto _ : state) {
        CMetaserverListRequest request(6, "p0", "");
        world.Send(0, request);
    }
    // The total posted since the world was made, over all iterations, not a mean.
    state.counters["answers"] = world.GetAnswerCount();
}
BENCHMARK(BM_LobbyLadderList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Goal: within 10 ms for 1,000 announced games.
void BM_LobbyGameList(benchmark::State& state)
{
    if (SkipWithoutDatabase(state))
        return;
    CLobbyBenchWorld world(state.range(0) == 1);
    for (int game = 0; game < 1000; ++game) {
        auto announced = std::make_unique<CMetaserverGame>(1, 1, 1638, "war", "c" + CString::FromInt(game), true,
                                                           "", CMetaserverDateTime{});
        // Identities run from 0 to 999 and creators from c0 to c999, so no two games share either.
        announced->identity = game;
        world.GetApplication().AddGame(std::move(announced));
    }
    for (auto _ : state) {
        CMetaserverListRequest request(2, "p0", "");
        world.Send(0, request);
    }
    state.counters["answers"] = world.GetAnswerCount();
}
BENCHMARK(BM_LobbyGameList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
