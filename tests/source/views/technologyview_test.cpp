/*
 * Tests the technology screen in two halves. The TechnologyScreenValues tests call free functions
 * that turn game numbers into texts, colours, dates and percentages, and need no fixture. The
 * TechnologyViewTest tests set levels and a research queue on the player's country, build a view,
 * and read back the windows it shows or the commands it posts. Those commands collect in the
 * owner's posted list, where the tests inspect them. A change to the country reaches the view
 * through Show or Refresh, so the tests call one of these before they look.
 */
#include "source/views/technologyview.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/instanttextbox.h"
#include "source/common/colourmark.h"
#include "source/country/country.h"
#include "source/country/researchcommands.h"
#include "source/country/slidercommands.h"
#include "source/economy/technology.h"
#include "source/economy/technologystatus.h"
#include "source/game/kovdate.h"
#include "source/views/currentresearchentry.h"
#include "source/views/technologyentries.h"
#include "tests/source/views/viewtest.h"

namespace
{

// Index into the local player's automation settings; a 1 stored there puts research under the AI.
constexpr int kResearch = 2;

// Builds a fixed-point number from its raw form, which counts thousandths: Raw(3700) is 3.7.
CFixedPoint Raw(int raw)
{
    CFixedPoint value;
    value.SetRaw(raw);
    return value;
}

TEST(TechnologyScreenValues, SkillBoxesShowADashBelowATenthAndCapTheIndicatorAtTwenty)
{
    // The text and the indicator have different thresholds. A skill of 0.05 is too small for the
    // text and shows a dash, but the indicator is already 1 because it is not zero. From there the
    // indicator follows the whole part, so 3.7 gives 3, until 25.0 is held at 20.
    const struct
    {
        int skill;
        const char* text;
        int indicator;
    } cases[] = {{0, "-", 0}, {50, "-", 1}, {99, "-", 1}, {100, "0.1", 1}, {3700, "3.7", 3}, {25000, "25.0", 20}};
    for (const auto& c : cases) {
        EXPECT_EQ(GetSkillText(Raw(c.skill)), c.text) << c.skill;
        EXPECT_EQ(GetSkillIndicator(Raw(c.skill)), c.indicator) << c.skill;
    }
}

TEST(TechnologyScreenValues, LevelProgressIsAShareOfTwelveLevels)
{
    // One level of twelve is 8.33 percent and gives 8; seven levels are 58.33 and give 58.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 8}, {3, 25}, {6, 50}, {7, 58}, {12, 100}};
    for (const auto& [level, percent] : cases)
        EXPECT_EQ(GetLevelProgress(level), percent) << level;
}

TEST(TechnologyScreenValues, DifficultyIsGreenToTwoAndRedFromSix)
{
    EXPECT_EQ(GetDifficultyColour(2), kColourGood);
    for (int difficulty : {3, 4, 5})
        EXPECT_EQ(GetDifficultyColour(difficulty), kColourNeutral) << difficulty;
    EXPECT_EQ(GetDifficultyColour(6), kColourBad);
}

TEST(TechnologyScreenValues, TheQueueCountIsGreenWhileThePointsComeWithinOne)
{
    // With 2.5 points a queue of 3 is still within one point (2.5 + 1 = 3.5), while a queue of 4
    // is not. An empty queue is green even with no points at all.
    EXPECT_EQ(GetQueueColour(3, Raw(2500)), kColourGood);
    EXPECT_EQ(GetQueueColour(4, Raw(2500)), kColourNeutral);
    EXPECT_EQ(GetQueueColour(0, CFixedPoint()), kColourGood);
}

TEST(TechnologyScreenValues, RowsAreGreenWhileCoveredOrangeForTheNextPointRedBeyond)
{
    // The colours are 0 for green, 1 for orange and 2 for red. 3.5 points cover places 1 to 3,
    // place 4 gets the started point and place 5 is beyond. With exactly 2 points nothing is left
    // over, yet place 3 is still orange as the next in line.
    const struct
    {
        int points;
        int colours[5];
    } cases[] = {{3500, {0, 0, 0, 1, 2}}, {2000, {0, 0, 1, 2, 2}}, {400, {1, 2, 2, 2, 2}}};
    for (const auto& c : cases) {
        for (int place = 1; place <= 5; ++place)
            EXPECT_EQ(GetResearchRowColour(place, c.points), c.colours[place - 1]) << c.points << " " << place;
    }
}

TEST(TechnologyScreenValues, CompletionDatesTruncateTheDaysAndProgressIsAWholePercent)
{
    const CKovDate today(1936, 1, 1);
    CKovDate tomorrow = today;
    tomorrow.AddHours(24);
    // 1500 is one and a half days; the half is cut off, so the date moves on by 24 hours.
    EXPECT_EQ(GetCompletionDate(today, 1500).GetHourCount(), tomorrow.GetHourCount());
    EXPECT_EQ(GetCompletionDate(today, 0).GetHourCount(), today.GetHourCount());
    // A negative number of days does not move the date back but counts as one day.
    EXPECT_EQ(GetCompletionDate(today, -500).GetHourCount(), tomorrow.GetHourCount());
    EXPECT_EQ(GetResearchPercent(500, 2000), 25);
    EXPECT_EQ(GetResearchPercent(2000, 2000), 100);
    // A total of zero gives 100 percent, so the function has to handle it before dividing.
    EXPECT_EQ(GetResearchPercent(300, 0), 100);
}

class TechnologyViewTest : public CViewTest
{
protected:
    void SetUp() override
    {
        CViewTest::SetUp();
        m_country = GetCurrentGameState().GetPlayerCountry().GetCountry();
        ASSERT_NE(m_country, nullptr);
        m_view = std::make_unique<CTechnologyView>(Owner());
        ASSERT_NE(m_view->GetMainWindow(), nullptr);
    }
    void TearDown() override
    {
        // The view was built on Owner(), so it has to go before the base fixture is torn down.
        m_view.reset();
        CViewTest::TearDown();
    }

    const CTechnology& Technology(const char* key) const
    {
        const CTechnology* technology = GetTechnologyDataBase().GetTechnologyByName(CString(key));
        EXPECT_NE(technology, nullptr) << key;
        return *technology;
    }
    void SetLevel(const char* key, int level) { m_country->GetTechnologyStatus().SetLevel(Technology(key), level); }
    // The number of technologies the folder's tree shows.
    static std::size_t TechnologiesIn(const char* folder)
    {
        const CTechnologyDataBase& technologies = GetTechnologyDataBase();
        std::size_t count = 0;
        // Index 0 is left out, so the expected tree size does not include that entry.
        for (int index = 1; index < technologies.GetNumberOfTechnologies(); ++index)
            count += technologies.GetTechnology(index)->GetFolder()->GetKey() == folder ? 1 : 0;
        return count;
    }
    void Queue(const char* key) { m_country->GetResearchQueue().AddTail(&Technology(key)); }
    void ShowFolder(const char* key)
    {
        // Show comes first and builds the tree of the folder already selected; the tab press then
        // switches it, and Refresh brings the entries up to date.
        m_view->Show();
        auto* tab = dynamic_cast<CButton*>(m_view->GetMainWindow()->GetButton(CString("techtree_") + key));
        ASSERT_NE(tab, nullptr);
        m_view->OnFolderButton(tab);
        m_view->Refresh();
    }
    const CTechTreeEntry* Entry(const char* key) const
    {
        for (const auto& entry : m_view->GetTreeEntries()) {
            if (entry->GetTechnology().GetKey() == key)
                return entry.get();
        }
        return nullptr;
    }
    static CString Text(const CFixedWindow* window, const char* name)
    {
        return window->GetInstantTextBox(name)->GetText();
    }
    // Joins the names of all visible backgrounds. Comparing the result with a single name
    // therefore also proves that the other three are hidden, since a second visible one would
    // lengthen the text.
    static CString ShownBackground(const CTechTreeEntry& entry)
    {
        CString shown;
        for (const char* name : {"bg_finnished", "bg_endless", "bg_oneshot", "bg_cant"}) {
            if (entry.GetWindow()->GetButton(name)->IsVisible())
                shown += name;
        }
        return shown;
    }
    // Dumps the entries in tree order, so two equal dumps mean the same windows in the same order.
    std::string DumpTree() const
    {
        std::string dump;
        for (const auto& entry : m_view->GetTreeEntries())
            dump += m_gui->DumpWindow(*entry->GetWindow()).GetString();
        return dump;
    }
    const CGuiListbox& ResearchList() const { return *m_view->GetMainWindow()->GetListbox("current_research"); }
    // Walks the list without checking for its end, so the index must be below the row count. The
    // tests assert that count before they ask for a row.
    CCurrentResearchEntry& Row(int index) const
    {
        const auto* node = ResearchList().GetRows().GetHead();
        for (int skipped = 0; skipped < index; ++skipped)
            node = node->next;
        return *static_cast<CCurrentResearchEntry*>(node->value);
    }

    // Points at the country the game state holds; the fixture does not delete it.
    CCountry* m_country = nullptr;
    std::unique_ptr<CTechnologyView> m_view;
};

TEST_F(TechnologyViewTest, ShowBuildsTheFirstFolderOneSliderPerSettingAndACategoryBoxEach)
{
    m_view->Show();
    EXPECT_EQ(m_view->GetSliders().size(), 4u);
    // One less than the database's number, as one of its categories gets no box.
    EXPECT_EQ(m_view->GetCategoryEntries().size(),
              static_cast<std::size_t>(GetTechnologyDataBase().GetNumberOfCategories() - 1));
    ASSERT_NE(m_view->GetSelectedFolder(), nullptr);
    EXPECT_EQ(m_view->GetSelectedFolder()->GetKey(), "infantry_folder");
    EXPECT_NE(Entry("infantry_small_arms"), nullptr);
    EXPECT_EQ(Entry("tank_guns"), nullptr);
    m_view->Hide();
    EXPECT_TRUE(m_view->GetTreeEntries().empty());
    m_view->Show();
    EXPECT_EQ(m_view->GetTreeEntries().size(), TechnologiesIn("infantry_folder")) << "no stale entries after a second Show";
}

// The infantry entries, one with its light on, show the armour technologies
// of other backgrounds after the switch, as entries made for them would.
TEST_F(TechnologyViewTest, AFolderSwitchLeavesTheEntriesItReusesAsEntriesMadeForTheirTechnologies)
{
    SetLevel("infantry_small_arms", 1);
    Queue("infantry_support_weapons");
    SetLevel("tank_formations", 1);
    ShowFolder("armour_folder");
    ASSERT_EQ(m_view->GetTreeEntries().size(), TechnologiesIn("armour_folder"));
    const std::string reused = DumpTree();
    // Hide empties the tree, so the entries built next cannot be reused ones. Their dump is the
    // reference for the dump taken after the switch.
    m_view->Hide();
    ASSERT_TRUE(m_view->GetTreeEntries().empty());
    m_view->OnFolderButton(dynamic_cast<CButton*>(m_view->GetMainWindow()->GetButton("techtree_armour_folder")));
    m_view->Refresh();
    EXPECT_EQ(DumpTree(), reused);
}

TEST_F(TechnologyViewTest, AResearchedOneLevelTechnologyIsFinishedWithoutDifficultyOrYear)
{
    SetLevel("tank_formations", 1);
    ShowFolder("armour_folder");
    const CTechTreeEntry* entry = Entry("tank_formations");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(ShownBackground(*entry), "bg_finnished");
    EXPECT_EQ(Text(entry->GetWindow(), "difficulty"), "");
    EXPECT_EQ(Text(entry->GetWindow(), "year"), "");
}

TEST_F(TechnologyViewTest, ALevelThreeTechnologyThatCannotGoOnShowsCantAndTheFourthLevelsYear)
{
    SetLevel("infantry_small_arms", 1);
    SetLevel("infantry_support_weapons", 3);
    ShowFolder("infantry_folder");
    const CTechTreeEntry* entry = Entry("infantry_support_weapons");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(ShownBackground(*entry), "bg_cant");
    const CTechnology& technology = entry->GetTechnology();
    // At level 3 the next level's year is the first offset plus two additional offsets, that is,
    // the level less one times the additional offset.
    EXPECT_EQ(Text(entry->GetWindow(), "year"), CString::FromInt(technology.GetFirstOffset() + 2 * technology.GetAdditionalOffset()));
    // Difficulty 4 lies in the neutral band from 3 to 5, and the colour code stands in front of
    // the number.
    EXPECT_EQ(Text(entry->GetWindow(), "difficulty"), CString(kColourNeutral) + "4");
}

TEST_F(TechnologyViewTest, StartPostsOneCommandAndClosesTheDetails)
{
    ShowFolder("armour_folder");
    m_view->ShowDetails(Technology("tank_guns"));
    EXPECT_TRUE(m_view->AreDetailsOpen());
    m_view->OnStartResearch();
    EXPECT_FALSE(m_view->AreDetailsOpen());
    // This has to be an assertion that stops the test, because front() must not be called on an
    // empty list.
    ASSERT_EQ(Owner().posted.size(), 1u);
    const auto* start = dynamic_cast<const CStartResearchCommand*>(Owner().posted.front().get());
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->GetTechnology(), &Technology("tank_guns"));
}

TEST_F(TechnologyViewTest, RowsPostStopAndTheFourPriorityMoves)
{
    Queue("tank_guns");
    Queue("radar");
    m_view->Show();
    ASSERT_EQ(ResearchList().GetRowCount(), 2);
    // Row 1 is the last of the two rows, and its moves down are expected to post commands all the
    // same.
    CCurrentResearchEntry& row = Row(1);
    EXPECT_EQ(&row.GetTechnology(), &Technology("radar"));
    row.OnCancel();
    row.OnPriorityMaxUp();
    row.OnPriorityUp();
    row.OnPriorityDown();
    row.OnPriorityMaxDown();
    ASSERT_EQ(Owner().posted.size(), 5u);
    // The list keeps the order of the calls: index 0 is the cancel, 1 to 4 are the priority moves.
    EXPECT_NE(dynamic_cast<const CStopResearchCommand*>(Owner().posted[0].get()), nullptr);
    for (std::size_t index = 1; index < 5; ++index)
        EXPECT_NE(dynamic_cast<const CChangeTechPriorityCommand*>(Owner().posted[index].get()), nullptr);
}

TEST_F(TechnologyViewTest, ARemovedQueueEntryRebuildsTheRowsInTheSameFrame)
{
    Queue("tank_guns");
    Queue("radar");
    m_view->Show();
    // The queue is changed behind the view's back; a single Refresh must notice it and rebuild the
    // rows, or row 0 would still show the removed technology.
    m_country->GetResearchQueue().RemoveHead();
    m_view->Refresh();
    ASSERT_EQ(ResearchList().GetRowCount(), 1);
    EXPECT_EQ(&Row(0).GetTechnology(), &Technology("radar"));
    EXPECT_EQ(Text(Row(0).GetWindow(), "level"), "I");
}

TEST_F(TechnologyViewTest, LeavingPostsOneLeadershipCommandSummingToAHundred)
{
    m_country->UpdateTotalLeadership();
    m_view->Show();
    m_view->Refresh();
    m_view->PostLeadership();
    ASSERT_EQ(Owner().posted.size(), 1u);
    const auto* command = dynamic_cast<const CChangeLeadershipCommand*>(Owner().posted.front().get());
    ASSERT_NE(command, nullptr);
    const CArray<CFixedPoint>& values = command->GetValues();
    ASSERT_EQ(values.GetSize(), 4);
    // Raw values are thousandths, so a hundred is 100000 and the tolerance of 20 stands for 0.02.
    int sum = 0;
    for (int index = 0; index < values.GetSize(); ++index)
        sum += values.GetAt(index).GetRaw();
    // The command scales the shares to their sum again, one rounding each.
    EXPECT_NEAR(sum, 100000, 20);
}

TEST_F(TechnologyViewTest, UnderAIResearchTheTabsStillSwitchButStartStaysOffAndNothingIsPosted)
{
    // Set before the view is shown, so the first build already runs under the AI setting.
    GetCurrentGameState().GetLocalPlayer().automation[kResearch] = 1;
    ShowFolder("naval_folder");
    EXPECT_EQ(m_view->GetSelectedFolder()->GetKey(), "naval_folder");
    m_view->ShowDetails(Technology("destroyer_armament"));
    m_view->Refresh();
    const auto* details = dynamic_cast<const CFixedWindow*>(&m_view->GetMainWindow()->GetWindow("tech_details")->GetWidget());
    ASSERT_NE(details, nullptr);
    EXPECT_TRUE(details->GetButton("start")->IsDisabled());
    // The same call posts a command when the player runs research; here it must leave the list
    // empty.
    m_view->PostLeadership();
    EXPECT_TRUE(Owner().posted.empty());
    // The flag belongs to the game state and not to the fixture, so it is set back by hand.
    GetCurrentGameState().GetLocalPlayer().automation[kResearch] = 0;
}

// With the stored total equal to the country's leadership, the points are
// the research slider's value.
TEST_F(TechnologyViewTest, ResearchPointsAreTheResearchSlidersShareOfTheLeadership)
{
    m_country->UpdateTotalLeadership();
    m_view->Show();
    m_view->Refresh();
    ASSERT_GT(m_country->GetTotalLeadership().GetRaw(), 0);
    // Slider 3 is the research slider, the last of the four.
    const float research = m_view->GetSliderValue(3);
    // The slider holds whole units as a float and the points are raw thousandths, hence the
    // factor: a slider at 2.5 should give about 2500. The tolerance of 2 allows for rounding
    // between the two forms.
    EXPECT_NEAR(m_view->GetResearchPoints().GetRaw(), research * 1000.0f, 2.0f);
}

} // namespace
