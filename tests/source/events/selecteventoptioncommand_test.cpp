/*
 * Checks the command that carries a player's answer to an event: its text form, who may send it,
 * when it is valid and what it does. The fixture defines two events, and its helper fires one for
 * Germany and builds the matching answer. An answer is tied to a pending firing with the same
 * event and scope, so a test that wants a valid command must fire the event first. Executing the
 * command uses that firing up.
 */
#include <gtest/gtest.h>

#include <string>

#include "morvanelib/net/command.h"
#include "source/app/messagehandler.h"
#include "source/events/event.h"
#include "source/events/eventfiring.h"
#include "source/events/eventregistry.h"
#include "source/events/selecteventoptioncommand.h"
#include "source/game/gamestate.h"
#include "source/game/player.h"
#include "source/script/eventscope.h"
#include "tests/source/script/scriptworld.h"

namespace
{

class SelectEventOptionTest : public CLoggedScriptTest
{
protected:
    void SetUp() override
    {
        CLoggedScriptTest::SetUp();
        WriteGameFile("events/test.txt",
                      "country_event = { id = 1001 title = T desc = D\n"
                      "option = { name = A set_country_flag = a random = { chance = 50 set_country_flag = lucky } }\n"
                      "option = { name = B set_country_flag = b } }\n"
                      "country_event = { id = 1002 major = yes title = T desc = D option = { name = A } }\n");
        LoadEvents();
    }

    // Pending firings are cleared before the registry that owns the events is destroyed, and the
    // base class goes last.
    void TearDown() override
    {
        ClearPendingFirings();
        DestroyEventRegistry();
        CLoggedScriptTest::TearDown();
    }

    // Fires the event before building the command, because the command is valid only while a
    // firing with the same scope is pending. The seed is part of that scope.
    static CSelectEventOptionCommand Fired(int id, int option, int seed = 77)
    {
        CEventScope scope = CountryScope(kGer, seed);
        FireEvent(*LookupEvent(id), scope);
        return CSelectEventOptionCommand(*LookupEvent(id), scope, option);
    }
};

// Comparing the two written texts covers every field the command writes, without naming each. The
// later checks make sure that option and seed were read back rather than left at defaults, and
// that the copy still matches the pending firing.
TEST_F(SelectEventOptionTest, TheCommandSurvivesWriteReadWrite)
{
    CSelectEventOptionCommand command = Fired(1001, 1);
    const std::string written = WriteToText(command);
    CSelectEventOptionCommand read;
    ReadFromText(read, written);
    EXPECT_EQ(WriteToText(read), written);
    EXPECT_EQ(read.GetOption(), 1);
    EXPECT_EQ(read.GetScope().GetSeed(), 77);
    EXPECT_TRUE(read.IsValid());
}

TEST_F(SelectEventOptionTest, AnAnswerIsAdmittedOnceFromTheMachineLeadingTheCountry)
{
    const CCommandSender host{1, true};
    const CCommandSender client{2, false};
    CSelectEventOptionCommand command = Fired(1001, 0);
    EXPECT_TRUE(command.IsAllowedFrom(host));
    EXPECT_FALSE(command.IsAllowedFrom(client));
    ASSERT_TRUE(command.IsValid());
    command.Execute();
    EXPECT_TRUE(Country(kGer).GetFlags().HasFlag("a"));
    // The same command turns invalid once executed, so an answer that arrives twice has no second
    // effect.
    EXPECT_FALSE(command.IsValid());
}

TEST_F(SelectEventOptionTest, WireValuesOutsideTheEventOrItsFiringAreRefused)
{
    // Only the pending firing is wanted here; the returned command is dropped.
    Fired(1001, 0);
    struct Case
    {
        const char* text;
        bool valid;
    };
    // The first row is the valid pattern and each later row changes it. Event 1001 has options 0
    // and 1, so -1 and 2 fall outside. Seed 78, FRA or an added province no longer match the
    // firing for Germany with seed 77. Type 41 and id 1003 name no event that was loaded.
    const Case cases[] = {
        {"event = { id = 1001 type = 40 } option = 1 scope = { country = \"GER\" seed = 77 }", true},
        {"event = { id = 1001 type = 40 } option = -1 scope = { country = \"GER\" seed = 77 }", false},
        {"event = { id = 1001 type = 40 } option = 2 scope = { country = \"GER\" seed = 77 }", false},
        {"event = { id = 1001 type = 40 } option = 0 scope = { country = \"GER\" seed = 78 }", false},
        {"event = { id = 1001 type = 40 } option = 0 scope = { country = \"FRA\" seed = 77 }", false},
        {"event = { id = 1001 type = 40 } option = 0 scope = { country = \"GER\" province = 99 seed = 77 }", false},
        {"event = { id = 1001 type = 41 } option = 0 scope = { country = \"GER\" seed = 77 }", false},
        {"event = { id = 1003 type = 40 } option = 0 scope = { country = \"GER\" seed = 77 }", false},
    };
    for (const Case& c : cases) {
        CSelectEventOptionCommand command;
        ReadFromText(command, c.text);
        EXPECT_EQ(command.IsValid(), c.valid) << c.text;
    }
}

// The option's random block has a chance of 50, so equal results must come from the seed 5 carried
// in the scope and not from shared random state.
TEST_F(SelectEventOptionTest, TwoRunsFromOneScopeDrawAlike)
{
    CSelectEventOptionCommand first = Fired(1001, 0, 5);
    const std::string written = WriteToText(first);
    bool lucky[2];
    for (bool& result : lucky) {
        // Each run starts without the flag and with a fresh firing, since Execute consumed the one
        // before.
        Country(kGer).GetFlags().ClrFlag("lucky");
        CSelectEventOptionCommand again;
        ReadFromText(again, written);
        FireEvent(*LookupEvent(1001), again.GetScope());
        again.Execute();
        result = Country(kGer).GetFlags().HasFlag("lucky");
    }
    EXPECT_EQ(lucky[0], lucky[1]);
}

TEST_F(SelectEventOptionTest, TheNewsNamesTheKindOfEvent)
{
    CMessageHandler& messages = CMessageHandler::GetInstance();
    CSelectEventOptionCommand twoOptions = Fired(1001, 1);
    twoOptions.Execute();
    // Event 1001 offers two options and isn't major; 1002 has one option and is marked major,
    // which selects the other message.
    EXPECT_EQ(messages.GetLastMessageType(), "EVENTHAPPENOTHEROPTION");
    CSelectEventOptionCommand major = Fired(1002, 0);
    major.Execute();
    EXPECT_EQ(messages.GetLastMessageType(), "MAJOREVENTHAPPENOTHER");
}

} // namespace
