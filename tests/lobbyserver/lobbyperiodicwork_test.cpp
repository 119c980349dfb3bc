#include "lobbyserver/lobbyperiodicwork.h"

#include "morvanelib/lobby/laddercalculator.h"
#include "morvanelib/lobby/metaserverchannel.h"
#include "tests/lobbyserver/lobbyservertesting.h"

namespace {

using LobbyPeriodicWorkTest = CLobbyServerTest;

TEST_F(LobbyPeriodicWorkTest, ASilentMinuteLogsAUserOutAndARequestKeepsItIn)
{
    CTestClient bob("bob", "pw", 1, 10);
    AddUserRow(bob, "7");
    Login(bob);
    for (int period = 1; period < kLobbyIdleLimit; ++period)
        DoLobbyPeriodicWork(*application);
    ASSERT_NE(application->FindUser("bob"), nullptr);
    CMetaserverKeepAlive alive;
    Send(bob, alive);
    for (int period = 1; period < kLobbyIdleLimit; ++period)
        DoLobbyPeriodicWork(*application);
    ASSERT_NE(application->FindUser("bob"), nullptr);
    DoLobbyPeriodicWork(*application);
    EXPECT_EQ(application->FindUser("bob"), nullptr);
}

TEST_F(LobbyPeriodicWorkTest, CalculatorsApplyOnceInQueueOrder)
{
    database.Answer("SELECT score FROM vellary_ladder WHERE user = 8;", {{"995"}});
    database.Answer("SELECT score FROM vellary_ladder WHERE user = 9;", {{"-5"}});
    CArray<int> losers;
    losers.Add(8);
    losers.Add(9);
    application->QueueLadderCalculator(std::make_unique<CLadderCalculator>(7, losers, CArray<int>()));
    application->QueueLadderCalculator(std::make_unique<CLadderCalculator>(-1, losers, CArray<int>()));
    DoLobbyPeriodicWork(*application);
    DoLobbyPeriodicWork(*application);
    const std::vector<CString> expected = {
        "SELECT score FROM vellary_ladder WHERE user = 8;",
        "UPDATE vellary_ladder SET score = score + -99 WHERE user = 8;",
        "UPDATE vellary_ladder SET score = score + 99 WHERE user = 7;",
        "SELECT score FROM vellary_ladder WHERE user = 9;",
        "UPDATE vellary_ladder SET score = score + 1 WHERE user = 9;",
        "UPDATE vellary_ladder SET score = score + -1 WHERE user = 7;",
    };
    EXPECT_EQ(database.statements, expected);
    EXPECT_TRUE(application->GetLadderQueue().IsEmpty());
}

TEST_F(LobbyPeriodicWorkTest, OnlyEmptyChannelsOfAJoinGo)
{
    application->AddChannel(std::make_unique<CMetaserverChannel>("GENERAL", 1, false));
    application->AddChannel(std::make_unique<CMetaserverChannel>("OTHER", 0, true));
    DoLobbyPeriodicWork(*application);
    EXPECT_NE(application->FindChannel("GENERAL"), nullptr);
    EXPECT_EQ(application->FindChannel("OTHER"), nullptr);
}

} // namespace
