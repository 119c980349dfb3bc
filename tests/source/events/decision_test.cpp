/*
 * Checks decisions from their script files to their effects in play. The first cases load files
 * into the decision database and look at order, lookup, error reports and the decisions that a
 * country's history lists for a new game. The later ones use a fixed set of decisions and send
 * them through CExecuteDecisionCommand: writing and reading it, random outcomes, messages, history
 * entries and refusals. Effects are observed through country flags, so a flag name tells which
 * decision ran. The decision database, the game state and the random generator are shared, so
 * cases reset what they change or depend on.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "morvanelib/core/random.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/net/command.h"
#include "source/app/messagehandler.h"
#include "source/country/countryhistory.h"
#include "source/events/decisiondatabase.h"
#include "source/events/executedecisioncommand.h"
#include "source/game/gamestate.h"
#include "source/script/eventscope.h"
#include "tests/source/script/scriptworld.h"

namespace
{

// Base for cases that write their own decision files. Each has to write them before it calls Load.
class DecisionTest : public CLoggedScriptTest
{
protected:
    void TearDown() override
    {
        // The decisions are destroyed while the script world of the base class still stands.
        DestroyDecisionDataBase();
        CLoggedScriptTest::TearDown();
    }

    // Copies the keys in list order and keeps duplicates, so one comparison covers both the order
    // and the number of decisions loaded.
    static std::vector<std::string> Keys(const CList<CDecision*>& list)
    {
        std::vector<std::string> keys;
        for (const auto* node = list.GetHead(); node; node = node->next)
            keys.emplace_back(node->value->GetKey().GetCharPtr());
        return keys;
    }
};

TEST_F(DecisionTest, BlocksFillTheirKindAndTheLogCountsTheFile)
{
    // rearm exists in both kinds and sets a different flag in each, p or d, so the flags show
    // which list a lookup used.
    WriteGameFile("decisions/a.txt", "political_decisions = { rearm = { effect = { set_country_flag = p } }\n"
                                     "  plan = { } }\n"
                                     "diplomatic_decisions = { rearm = { effect = { set_country_flag = d } } }\n");
    // Repeats plan, now with a condition that GER fails, and adds Rearm, which differs from rearm
    // only in case.
    WriteGameFile("decisions/b.txt", "political_decisions = { plan = { allow = { tag = FRA } } Rearm = { } }\n");
    // The recorder has to exist before Load, or the setup lines would be missed.
    CLogRecorder recorder;
    GetDecisionDataBase().Load();
    const CDecisionDataBase& decisions = GetDecisionDataBase();
    EXPECT_EQ(Keys(decisions.GetPoliticalDecisions()), (std::vector<std::string>{"rearm", "plan", "plan", "Rearm"}));
    EXPECT_EQ(Keys(decisions.GetDiplomaticDecisions()), (std::vector<std::string>{"rearm"}));
    const std::vector<std::string> setup = recorder.GetLines(LOG_SETUP);
    ASSERT_EQ(setup.size(), 2u);
    // The count covers both kinds: rearm, plan and the diplomatic rearm make 3 for a.txt. The
    // second file adds 2.
    EXPECT_NE(setup[0].find("Decisions loaded decisions/a.txt' #3"), std::string::npos) << setup[0];
    EXPECT_NE(setup[1].find("' #2"), std::string::npos) << setup[1];

    CEventScope scope = CountryScope(kGer);
    decisions.GetDecision("rearm")->Execute(scope);
    decisions.GetDiplomaticDecision("rearm")->Execute(scope);
    EXPECT_TRUE(Country(kGer).GetFlags().HasFlag("p"));
    EXPECT_TRUE(Country(kGer).GetFlags().HasFlag("d"));
    // The later "plan" is found; keys keep their case.
    EXPECT_FALSE(decisions.GetDecision("plan")->IsAllowed(scope));
    // Rearm was the last political decision read, so finding the list's tail proves that the
    // lookup did not stop at rearm.
    EXPECT_EQ(decisions.GetDecision("Rearm"), decisions.GetPoliticalDecisions().GetTail()->value);
    // plan is political in both files, and the diplomatic lookup does not fall back to that list.
    EXPECT_EQ(decisions.GetDiplomaticDecision("plan"), nullptr);
    EXPECT_EQ(decisions.GetDecision("REARM"), nullptr);
}

// A corrupt top-level entry ends its file: what came before stays, the next
// file is read; a stray "}" ends its file silently.
TEST_F(DecisionTest, ACorruptEntryOrAStrayBraceEndsTheFile)
{
    // first is kept, country_decisions is the corrupt entry, and lost follows it in the same file
    // and so is dropped.
    WriteGameFile("decisions/a_bad.txt",
                  "political_decisions = { first = { } }\n"
                  "country_decisions = { hidden = { effect = { set_country_flag = no } } }\n"
                  "political_decisions = { lost = { } }\n");
    WriteGameFile("decisions/b_stray.txt", "political_decisions = { kept = { } }\n}\npolitical_decisions = { gone = { } }\n");
    // The unknown block holds an effect of its own. It must be skipped whole, while the potential
    // behind it and the decision third are still read.
    WriteGameFile("decisions/c_good.txt",
                  "diplomatic_decisions = { second = { unknown = { effect = { set_country_flag = x } } potential = { tag = GER } }\n"
                  "  third = { } }\n");
    GetDecisionDataBase().Load();
    const CDecisionDataBase& decisions = GetDecisionDataBase();
    EXPECT_EQ(Keys(decisions.GetPoliticalDecisions()), (std::vector<std::string>{"first", "kept"}));
    EXPECT_EQ(Keys(decisions.GetDiplomaticDecisions()), (std::vector<std::string>{"second", "third"}));
    const std::vector<std::string> errors = Errors();
    // Three files give two errors: the stray brace adds none.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("Corrupt Decision Table Entry - country_decisions in decisions/a_bad.txt"),
              std::string::npos)
        << errors[0];
    EXPECT_NE(errors[1].find("Unknown key unknown in decision second in file decisions/c_good.txt near line 1"),
              std::string::npos)
        << errors[1];
    // FRA fails the potential that asks for GER, which shows that it was read although it stands
    // behind the unknown block.
    CEventScope scope = CountryScope(kFra);
    EXPECT_FALSE(decisions.GetDiplomaticDecision("second")->IsPotential(scope));
    // Execute is called without regard to the failed potential, so a missing flag x can only mean
    // that the skipped block did not become the decision's effect.
    decisions.GetDiplomaticDecision("second")->Execute(scope);
    EXPECT_FALSE(Country(kFra).GetFlags().HasFlag("x"));
}

TEST_F(DecisionTest, ANewGameRunsTheDecisionsTheHistoryLists)
{
    WriteGameFile("decisions/a.txt", "political_decisions = { rearm = { effect = { set_country_flag = rearmed } } }\n"
                                     "diplomatic_decisions = { pact = { effect = { set_country_flag = pact } } }\n");
    GetDecisionDataBase().Load();
    CCountryHistory history(&Country(kGer));
    // The list holds a political and a diplomatic decision, a key that no file defines, and pact
    // twice.
    for (const char* key : {"rearm", "pact", "gone", "pact"})
        history.AddEntry(new CCountryDecisionChange(&Country(kGer), kKeywordDecision, key));
    history.AddEntry(new CCountryDecisionChange(&Country(kGer), kKeywordRemoveDecision, "pact"));
    history.Execute(true);
    // Four additions and one removal leave three. Had the removal struck out both pacts, at most
    // rearm and gone would remain.
    EXPECT_EQ(Country(kGer).GetTakenDecisions().GetSize(), 3);
    Country(kGer).ExecuteTakenDecisions();
    EXPECT_TRUE(Country(kGer).GetFlags().HasFlag("rearmed"));
    EXPECT_TRUE(Country(kGer).GetFlags().HasFlag("pact"));
    const std::vector<std::string> errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("GER has unknown decision 'gone'"), std::string::npos) << errors[0];
    // With false, the same history must leave no taken decisions, not even the three from the run
    // before.
    history.Execute(false);
    EXPECT_EQ(Country(kGer).GetTakenDecisions().GetSize(), 0);
}

// Adds a fixed set of decisions for the command cases.
class ExecuteDecisionTest : public DecisionTest
{
protected:
    void SetUp() override
    {
        DecisionTest::SetUp();
        // plan is in both kinds with different flags, to show which one a command picks. pact
        // carries the conditions: potential requires GER, allow requires that closed is not set,
        // and its effect sets pact for certain but lucky with a chance of 50.
        WriteGameFile("decisions/a.txt",
                      "political_decisions = { plan = { effect = { set_country_flag = planned } } }\n"
                      "diplomatic_decisions = { pact = { potential = { tag = GER } allow = { NOT = { has_country_flag = "
                      "closed } }\n"
                      "  effect = { set_country_flag = pact random = { chance = 50 set_country_flag = lucky } } }\n"
                      "  plan = { effect = { set_country_flag = diplomatic_plan } } }\n");
        GetDecisionDataBase().Load();
    }

    void TearDown() override
    {
        // One case makes GER the player's country; the shared game state must not carry that into
        // the next.
        GetCurrentGameState().SetPlayerCountry(kNullCountryTag);
        DecisionTest::TearDown();
    }

    // Builds a command in the form it is read from. The scope goes in unchecked, so cases can
    // describe scopes that must be refused.
    static std::string Command(const char* key, const std::string& scope)
    {
        return std::string("decision = \"") + key + "\" scope = { " + scope + " }";
    }
};

// Every machine stands at the same draw of the shared generator when the
// command runs.
void RestartSharedGenerator()
{
    // Seed and count are set before the resync, which brings the generator to draw 0 of this seed.
    SetGlobalRandomSeed(1234);
    SetGlobalRandomCount(0);
    ResyncGlobalRandom();
}

TEST_F(ExecuteDecisionTest, TheCommandSurvivesWriteReadWriteAndActsAlikeFromOneText)
{
    CExecuteDecisionCommand command("pact", CountryScope(kGer, 5));
    const std::string written = WriteToText(command);
    // Two rounds stand for two machines that receive the same text.
    bool lucky[2];
    for (bool& result : lucky) {
        RestartSharedGenerator();
        // Without this, a lucky flag from the first round would pass for the result of the second.
        Country(kGer).GetFlags().ClrFlag("lucky");
        CExecuteDecisionCommand read;
        ReadFromText(read, written);
        EXPECT_EQ(WriteToText(read), written);
        ASSERT_TRUE(read.IsValid());
        read.Execute();
        result = Country(kGer).GetFlags().HasFlag("lucky");
    }
    // Which way the chance falls does not matter, only that both rounds agree.
    EXPECT_EQ(lucky[0], lucky[1]);
    EXPECT_TRUE(Country(kGer).GetFlags().HasFlag("pact"));
}

// The sender's seed does not choose among the effects' chances: the shared
// generator does, one draw per command.
TEST_F(ExecuteDecisionTest, TheSendersSeedDoesNotPickTheChances)
{
    // A set keeps distinct results, so size 1 means that all sixteen seeds ended alike. If the
    // seed did decide, sixteen even chances would agree by luck about once in 32768 times.
    std::set<bool> outcomes;
    for (int seed = 1; seed <= 16; ++seed) {
        RestartSharedGenerator();
        Country(kGer).GetFlags().ClrFlag("lucky");
        CExecuteDecisionCommand command("pact", CountryScope(kGer, seed));
        command.Execute();
        // The restart put the count at 0, so 1 is the single draw of this command.
        EXPECT_EQ(GetGlobalRandomCount(), 1);
        outcomes.insert(Country(kGer).GetFlags().HasFlag("lucky"));
    }
    EXPECT_EQ(outcomes.size(), 1u);
}

TEST_F(ExecuteDecisionTest, TheDecidingMachineHearsUsOthersOtherAndTheHistoryKeepsADatedEntry)
{
    CMessageHandler& messages = CMessageHandler::GetInstance();
    CCurrentGameState& state = GetCurrentGameState();
    // Set before the command runs, because the history entry takes the date of that moment.
    state.SetDate(CKovDate(1936, 5, 4));
    CExecuteDecisionCommand command("pact", CountryScope(kGer, 1));
    command.Execute();
    EXPECT_EQ(messages.GetLastMessageType(), "DECISIONOTHER");
    // The same command now counts as the player's own, and the message type changes with it.
    state.SetPlayerCountry(Tag(kGer));
    command.Execute();
    EXPECT_EQ(messages.GetLastMessageType(), "DECISIONUS");
    // Recorded, not run: the taken decisions do not change during play.
    EXPECT_EQ(Country(kGer).GetTakenDecisions().GetSize(), 0);
    const CList<CHistoryEntry*>& entries = Country(kGer).GetHistory().GetEntries();
    // Both executions left an entry, whoever the player was.
    ASSERT_EQ(entries.GetSize(), 2);
    // The list holds the base type, so the cast also checks that a decision change was recorded.
    const auto* entry = dynamic_cast<const CCountryDecisionChange*>(entries.GetHead()->value);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetDecision(), "pact");
    EXPECT_EQ(entry->GetDate(), CKovDate(1936, 5, 4));
}

TEST_F(ExecuteDecisionTest, CommandsOutsideTheirCountryOrTheOfferedDecisionsAreRefused)
{
    const CCommandSender host{1, true};
    const CCommandSender client{2, false};
    // Riverbend goes to FRA while Westmark stays with GER; the last two rows of the table rest on
    // that difference.
    SetHolders(kRiverbend, kFra, kFra);
    CExecuteDecisionCommand own("pact", CountryScope(kGer, 1));
    // One command, two senders: the host may act for GER here, the client may not.
    EXPECT_TRUE(own.IsAllowedFrom(host));
    EXPECT_FALSE(own.IsAllowedFrom(client));

    struct Case
    {
        std::string text;
        bool valid;
    };
    // The valid rows name GER with a known diplomatic decision, alone or with a province GER
    // holds. The others fail on one point each: a country that misses the potential, an unknown
    // key, no country, province 99, a FROM country, or a province held by FRA.
    const Case cases[] = {
        {Command("pact", "country = \"GER\" seed = 3"), true},
        {Command("pact", "country = \"FRA\" seed = 3"), false},
        {Command("plan", "country = \"GER\" seed = 3"), true},
        {Command("missing", "country = \"GER\" seed = 3"), false},
        {Command("pact", "province = " + std::to_string(kWestmark) + " seed = 3"), false},
        {Command("pact", "country = \"GER\" province = 99 seed = 3"), false},
        {Command("pact", "country = \"GER\" from_country = \"FRA\" seed = 3"), false},
        {Command("pact", "country = \"GER\" province = " + std::to_string(kWestmark) + " seed = 3"), true},
        {Command("pact", "country = \"GER\" province = " + std::to_string(kRiverbend) + " seed = 3"), false},
    };
    for (const Case& c : cases) {
        CExecuteDecisionCommand command;
        ReadFromText(command, c.text);
        EXPECT_EQ(command.IsValid(), c.valid) << c.text;
    }
    // With no country in the scope, even the host is refused.
    CExecuteDecisionCommand provinceOnly;
    ReadFromText(provinceOnly, Command("pact", "province = " + std::to_string(kWestmark) + " seed = 3"));
    EXPECT_FALSE(provinceOnly.IsAllowedFrom(host));

    // "plan" names the diplomatic decision, never the political one.
    CExecuteDecisionCommand plan("plan", CountryScope(kGer, 1));
    plan.Execute();
    EXPECT_TRUE(Country(kGer).GetFlags().HasFlag("diplomatic_plan"));
    EXPECT_FALSE(Country(kGer).GetFlags().HasFlag("planned"));

    // This breaks the allow of pact. The command was built earlier, so its validity must depend on
    // the country's state when asked, not when built.
    Country(kGer).GetFlags().SetFlag("closed");
    EXPECT_FALSE(own.IsValid());
}

} // namespace
