/*
 * Checks how a script hook's list of events is loaded and which of its events fires when the hook
 * runs. The fixture writes a few country events to a game file. Each test then loads its own
 * on-action text over them and reads the outcome from Germany's flags or the setup log. The events
 * have to be loaded before a hook runs, because a hook names them only by id.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "source/common/datafile.h"
#include "source/events/eventfiring.h"
#include "source/events/eventregistry.h"
#include "source/events/onactions.h"
#include "source/script/eventscope.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/script/scriptworld.h"

namespace
{

class OnActionsTest : public CLoggedScriptTest
{
protected:
    void SetUp() override
    {
        CLoggedScriptTest::SetUp();
        // Events 2001 and 2002 have an empty trigger and can fire, while 2003 exists but its
        // trigger can't hold.
        WriteGameFile("events/test.txt", Event(2001, "") + Event(2002, "") + Event(2003, "always = no"));
        LoadEvents();
    }

    void TearDown() override
    {
        DestroyOnActions();
        ClearPendingFirings();
        DestroyEventRegistry();
        CLoggedScriptTest::TearDown();
    }

    // The flag is set in the immediate block, so Fired can see that an event ran without an option
    // being chosen.
    static std::string Event(int id, const char* trigger)
    {
        const std::string text = std::to_string(id);
        return "country_event = { id = " + text + " is_triggered_only = yes trigger = { " + trigger +
               " } title = T desc = D immediate = { set_country_flag = fired" + text + " } option = { name = A } }\n";
    }

    void Load(const std::string& text)
    {
        WriteGameFile("common/on_actions.txt", text);
        LoadOnActions(*OpenDataFile("common/on_actions.txt"));
    }

    std::vector<bool> Fired()
    {
        CFlags& flags = Country(kGer).GetFlags();
        return {flags.HasFlag("fired2001"), flags.HasFlag("fired2002"), flags.HasFlag("fired2003")};
    }
};

TEST_F(OnActionsTest, TheFirstListedEventThatExistsAndHoldsFires)
{
    struct Case
    {
        const char* text;
        std::vector<bool> fired;
    };
    // Position decides, not the number before the id: 10 = 2001 wins over 90 = 2002. An unknown id
    // (1999) or a failing trigger (2003) passes the turn to the next entry, and a later block for
    // the same hook replaces the earlier one.
    const Case cases[] = {
        {"on_surrender = { 10 = 2001 90 = 2002 }", {true, false, false}},
        {"on_surrender = { 10 = 1999 90 = 2002 }", {false, true, false}},
        {"on_surrender = { 10 = 2003 90 = 2002 }", {false, true, false}},
        {"on_surrender = { 10 = 2003 }", {false, false, false}},
        {"on_surrender = { 10 = 2001 } on_surrender = { 5 = 2002 }", {false, true, false}},
        {"on_other = { 10 = 2001 }", {false, false, false}},
    };
    for (const Case& c : cases) {
        // The cases share one country, so a flag left from the previous case would count as fired
        // here.
        for (const char* flag : {"fired2001", "fired2002", "fired2003"})
            Country(kGer).GetFlags().ClrFlag(flag);
        Load(c.text);
        RunOnAction("on_surrender", CountryScope(kGer, 3));
        EXPECT_EQ(Fired(), c.fired) << c.text;
    }
}

TEST_F(OnActionsTest, EachHookIsLoggedWithItsCount)
{
    CLogRecorder log;
    Load("on_surrender = { 1 = 2001 2 = 2002 3 = 2003 }\non_peace = { 4 = 2001 }\n");
    EXPECT_EQ(log.GetLines(LOG_SETUP), (std::vector<std::string>{"ActionList #0 tag = on_surrender entries = 3\n",
                                                                  "ActionList #1 tag = on_peace entries = 1\n"}));
    EXPECT_EQ(GetOnActions().Find("on_surrender")->entries.GetSize(), 3);
    // Hook names are matched with their case.
    EXPECT_EQ(GetOnActions().Find("ON_SURRENDER"), nullptr);
}

} // namespace
