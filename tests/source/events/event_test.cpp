/*
 * Checks how event files become events in the registry and how a loaded event runs its parts.
 * Cases write files, call LoadEvents, then compare the ids in registry order, the logged errors or
 * the country flags that options set. Loading reads what is on disk at that moment, so files and
 * an active mod must be in place first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "source/config/directorysettings.h"
#include "source/events/event.h"
#include "source/events/eventregistry.h"
#include "source/script/eventscope.h"
#include "tests/source/script/scriptworld.h"

namespace
{

// Clears the event registry after each case, before the base class takes the script world down.
class EventTest : public CLoggedScriptTest
{
protected:
    void TearDown() override
    {
        DestroyEventRegistry();
        CLoggedScriptTest::TearDown();
    }

    // Gives a complete event, with title, description and one option, so that it loads without an
    // error.
    static std::string Event(int id)
    {
        return "country_event = { id = " + std::to_string(id) +
               " title = T desc = D option = { name = A set_country_flag = a" + std::to_string(id) + " } }\n";
    }

    // Lists ids in registry order, which is the order of loading.
    static std::vector<int> LoadedIds()
    {
        std::vector<int> ids;
        for (const auto* node = GetEventRegistry().GetEvents().GetHead(); node; node = node->next)
            ids.push_back(node->value->GetEventId());
        return ids;
    }
};

TEST_F(EventTest, BaseFilesLoadInTheOrderOfTheirLowerCasedNames)
{
    // Files are written in the order b, A, c, so the ids 1, 2, 3 can only come from sorting by
    // name.
    WriteGameFile("events/b.txt", Event(2));
    WriteGameFile("events/A.txt", Event(1));
    WriteGameFile("events/c.txt", Event(3));
    LoadEvents();
    EXPECT_EQ(LoadedIds(), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(Errors().empty());
    EXPECT_EQ(LookupEvent(2), GetEventRegistry().GetEvents().GetHead()->next->value);
    EXPECT_EQ(LookupEvent(4), nullptr);
}

TEST_F(EventTest, AnExtendingModFileReplacesTheBaseFileOfItsNameAndLoadsLast)
{
    WriteGameFile("mod/story.mod", "extend = events\n");
    WriteGameFile("events/b.txt", Event(2));
    WriteGameFile("events/c.txt", Event(3));
    // B.txt replaces b.txt although the case differs, so event 2 disappears. It also loads after
    // c.txt, hence 3 before 20.
    WriteGameFile("mod/story/events/B.txt", Event(20));
    ASSERT_TRUE(GetDirectorySettings()->LoadMod("story"));
    LoadEvents();
    EXPECT_EQ(LoadedIds(), (std::vector<int>{3, 20}));
}

TEST_F(EventTest, IncompleteEventsAreReportedAndKeptAndStrayEntriesSkippedWhole)
{
    // The title inside the unknown block must not count as the title of event 7, which is still
    // reported as missing one. Event 9 shows that reading goes on behind the skipped entry.
    WriteGameFile("events/bad.txt", "country_event = { id = 7 picture = x unknown = { title = Q } }\n"
                                    "province_event = { id = 8 title = Z }\n" +
                                        Event(9));
    LoadEvents();
    EXPECT_EQ(LoadedIds(), (std::vector<int>{7, 9}));
    const std::vector<std::string> errors = Errors();
    // Three errors belong to event 7 and one to the stray entry.
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_NE(errors[0].find("Event #7 is missing a title in events/bad.txt"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("Event #7 is missing a desc"), std::string::npos) << errors[1];
    EXPECT_NE(errors[2].find("Event #7 has no options"), std::string::npos) << errors[2];
    EXPECT_NE(errors[3].find("Corrupt Event Table Entry - province_event in events/bad.txt"), std::string::npos)
        << errors[3];
}

TEST_F(EventTest, OptionsRunByIndexAndTheImmediateBlockOnlyForMinusOne)
{
    // A value that is neither yes nor no, like maybe, leaves is_triggered_only false.
    WriteGameFile("events/e.txt", "country_event = { id = 5 title = T desc = D is_triggered_only = maybe major = yes\n"
                                  "immediate = { set_country_flag = now }\n"
                                  "option = { name = A ai_chance = { factor = 3 } set_country_flag = a }\n"
                                  "option = { name = B set_country_flag = b } }\n");
    LoadEvents();
    CEvent& event = *LookupEvent(5);
    EXPECT_FALSE(event.IsTriggeredOnly());
    EXPECT_TRUE(event.IsMajor());
    ASSERT_EQ(event.GetOptionCount(), 2);
    CEventScope scope = CountryScope(kGer);
    EXPECT_EQ(event.GetOption(0).GetWeight(scope), 3.0f);
    CFlags& flags = Country(kGer).GetFlags();
    // With two options the valid indices are 0 and 1, so 2 must run nothing.
    event.ExecuteOption(scope, 2);
    EXPECT_FALSE(flags.HasFlag("a") || flags.HasFlag("b") || flags.HasFlag("now"));
    event.ExecuteOption(scope, 1);
    EXPECT_TRUE(flags.HasFlag("b"));
    EXPECT_FALSE(flags.HasFlag("a"));
    event.ExecuteOption(scope, -1);
    EXPECT_TRUE(flags.HasFlag("now"));
}

} // namespace
