/*
 * Checks what the espionage view reveals about a target country, with France in that role. The
 * panel tests set spies, counter-intelligence, stockpiles or research, show the view through the
 * fixture and read the widget texts back by name. A value changed while the view is open reaches
 * the panel through a refresh call, so the tests make one before they read again. Raw fixed-point
 * amounts are thousandths: 3000 is three spies. The formatting of stockpiles and the rules of the
 * cheat switch are checked without opening a view.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/core/random.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/instanttextbox.h"
#include "morvanelib/gui/textbox.h"
#include "source/common/colourmark.h"
#include "source/country/country.h"
#include "source/economy/goodspool.h"
#include "source/economy/spypresence.h"
#include "source/economy/technology.h"
#include "source/economy/technologystatus.h"
#include "source/game/cheatswitches.h"
#include "source/game/gamestate.h"
#include "source/modifiers/modifier.h"
#include "source/modifiers/modifierdatabase.h"
#include "source/modifiers/modifiertype.h"
#include "source/views/espionage/espionageview.h"
#include "source/views/espionage/spiedvalues.h"
#include "tests/source/views/espionage/espionageviewtest.h"

namespace
{

// Names of the text boxes that hold a single figure. Dump() and the test of hidden figures walk
// this list and look each name up in the target window, so a name without a box there breaks both.
const char* const kFigures[] = {"counter_intel",   "energy_number",  "metal_number",         "raremat_number",
                                "oil_number",      "fuel_number",    "supplies_number",      "money_number",
                                "ic_number",       "dissent_number", "national_unity_number", "diplomacy_number",
                                "manpower_number", "leadership_number", "espionage_number"};

class TargetIntelligenceTest : public EspionageViewTest
{
protected:
    // The cheat switch is flipped through free functions and does not belong to the fixture, so it
    // is put back here; otherwise a test that turned it on would hand it to the next one.
    void TearDown() override
    {
        ResetCheatSwitches();
        EspionageViewTest::TearDown();
    }
    // The view shown with France as its target.
    CEspionageView& ShowFrance()
    {
        // Box(), Rows() and Dump() read the fixture's view, so a test has to come through here
        // before it uses them.
        CEspionageView& view = MakeView();
        view.Show();
        view.SelectTarget(Tag("FRA"));
        return view;
    }
    static CCountry& France() { return *Tag("FRA").GetCountry(); }
    // Takes the value in raw units, the same scale as the effective spy level: 100 here lowers
    // that level by 100.
    static void SetCounterIntelligence(int raw)
    {
        CModifier& national = France().GetGlobalModifier();
        // Cleared first so that the new value replaces the one from an earlier call instead of
        // adding to it. This also drops whatever else France's global modifier held.
        national.Clear();
        national.AddValue(
            CModifierEntry(CFixedPoint::FromRawSaturated(raw), GetModifierDefinition(kModifierCounterIntelligence)));
    }
    std::string Box(const char* name) const
    {
        return m_view->GetTargetWindow()->GetTextBox(name)->GetText().GetString();
    }
    // Gives the row labels from top to bottom; the order matters, since the research test expects
    // the head of the queue in the first row.
    std::vector<std::string> Rows(const char* list) const
    {
        std::vector<std::string> labels;
        for (const auto* node = m_view->GetTargetWindow()->GetListbox(list)->GetRows().GetHead(); node;
             node = node->next)
            labels.emplace_back(node->value->GetWindow()->GetInstantTextBox("label")->GetText().GetString());
        return labels;
    }
    // Every figure and row of the panel.
    std::vector<std::string> Dump() const
    {
        // Figures come first, then the three lists, in a fixed order, so two dumps can be compared
        // as plain vectors. A list that gains or loses a row also makes the dumps differ.
        std::vector<std::string> lines;
        for (const char* figure : kFigures)
            lines.push_back(Box(figure));
        for (const char* list : {"current_research", "top_tech", "weak_tech"}) {
            for (const std::string& row : Rows(list))
                lines.push_back(row);
        }
        return lines;
    }
};

// The level behind the colour is a tenth of the raw spies less the raw counter-intelligence. It is
// bad at 299, neutral from 300 to 599 and good at 600, while the number shown is the count of
// whole spies.
TEST_F(TargetIntelligenceTest, TheSpyCountIsColouredByTheEffectiveLevel)
{
    CEspionageView& view = ShowFrance();
    struct Case
    {
        int spiesRaw;
        int counterIntelligenceRaw;
        std::string shown;
    };
    // The first four rows sit on both sides of the two limits. The last two keep five spies and
    // move only the counter-intelligence: 500 - 100 = 400 stays neutral, 500 - 300 = 200 turns
    // bad.
    const Case cases[] = {
        {2999, 0, kColourBad + std::string("2") + kColourEnd},
        {3000, 0, kColourNeutral + std::string("3") + kColourEnd},
        {6000, 0, kColourGood + std::string("6") + kColourEnd},
        {5999, 0, kColourNeutral + std::string("5") + kColourEnd},
        {5000, 100, kColourNeutral + std::string("5") + kColourEnd},
        {5000, 300, kColourBad + std::string("5") + kColourEnd},
    };
    for (const Case& c : cases) {
        SetSpies(Tag("FRA"), c.spiesRaw, 0);
        SetCounterIntelligence(c.counterIntelligenceRaw);
        // The bar is rebuilt directly, because Refresh() would skip it where the whole count stays
        // the same, as between the last two cases with five spies each.
        view.RefreshSpyBar();
        EXPECT_EQ(Text(view.GetTargetWindow(), "value_active_spies"), c.shown) << c.spiesRaw;
        EXPECT_EQ(view.GetEffectiveSpyLevel(), c.spiesRaw / 10 - c.counterIntelligenceRaw);
    }
}

TEST_F(TargetIntelligenceTest, TheSpyBarIsRebuiltOnlyWhenTheWholeSpyCountChanges)
{
    SetSpies(Tag("FRA"), 2100, 0);
    CEspionageView& view = ShowFrance();
    const std::string red = kColourBad + std::string("2") + kColourEnd;
    EXPECT_EQ(Text(view.GetTargetWindow(), "value_active_spies"), red);
    // A counter-intelligence below 0 would turn the count green on a rebuild.
    SetCounterIntelligence(-500);
    // Still two whole spies, so the bar keeps its old text. A rebuild would use 290 + 500 = 790,
    // which is above the limit of 600 for green.
    SetSpies(Tag("FRA"), 2900, 0);
    view.Refresh();
    EXPECT_EQ(Text(view.GetTargetWindow(), "value_active_spies"), red);
    // The third whole spy forces the rebuild, and now the level of 300 + 500 = 800 shows in green.
    SetSpies(Tag("FRA"), 3000, 0);
    view.Refresh();
    EXPECT_EQ(view.GetShownSpyCount(), 3);
    EXPECT_EQ(Text(view.GetTargetWindow(), "value_active_spies"), kColourGood + std::string("3") + kColourEnd);
}

TEST_F(TargetIntelligenceTest, StockpilesAboveFiveDigitsShowInThousands)
{
    struct Case
    {
        int amountRaw;
        const char* shown;
    };
    // Amounts are raw, so 250000000 is 250000. The limit is compared with the fraction included:
    // 99999 is written out, but 99999.499 is already above it and rounds to 100K. 1234567 rounds
    // up to 1235K, and a negative stock shows as 0.
    const Case cases[] = {{250000000, "250K"}, {99999000, "99999"},    {1234567000, "1235K"},
                          {0, "0"},            {-5000, "0"},          {99999499, "100K"}};
    CSimpleRandom random;
    for (const Case& c : cases) {
        France().GetPool()->Set(5, CFixedPoint::FromRawSaturated(c.amountRaw));
        // With 0.0f as the last argument the text is the exact amount, so the unseeded random
        // source does not disturb the comparison.
        EXPECT_EQ(std::string(FormatSpiedStockpile(France(), 5, random, 0.0f).GetString()), c.shown) << c.amountRaw;
    }
}

TEST_F(TargetIntelligenceTest, FewerThanOneSpyHidesTheFiguresUnlessSuperiorEspionageIsOn)
{
    // One thousandth short of a whole spy, the highest value that still hides the figures.
    SetSpies(Tag("FRA"), 999, 0);
    CEspionageView& view = ShowFrance();
    for (const char* figure : kFigures) {
        if (std::string(figure) == "ic_number")
            EXPECT_EQ(Box(figure), "?/?/?");
        else if (std::string(figure) == "counter_intel")
            EXPECT_EQ(Box(figure).substr(Box(figure).size() - 3), ": ?");
        else
            EXPECT_EQ(Box(figure), "?") << figure;
    }
    // The spies stay at 0.999, so the exact figures below are due to the switch alone.
    ToggleSuperiorEspionage();
    France().GetPool()->Set(0, CFixedPoint(250000));
    view.RefreshTargetIntelligence();
    EXPECT_EQ(Box("supplies_number"), "250K");
    EXPECT_EQ(Box("dissent_number"), CString::FromFixedPointDecimals(France().GetDissent(), 2).GetString());
    EXPECT_EQ(Box("national_unity_number"),
              CString::FromFixedPointDecimals(France().GetNationalUnity(), 1).GetString());
    EXPECT_EQ(Box("manpower_number"), CString::FromFixedPointDecimals(France().GetManpower(), 0).GetString());
    EXPECT_EQ(Box("ic_number").find('?'), std::string::npos);
}

// France with its leadership counted and more technologies queued than it
// has research slots.
TEST_F(TargetIntelligenceTest, ResearchRowsFollowTheSlotsSeenAndShowTheProgressExactlyUnderSuperiorEspionage)
{
    // The leadership has to be totalled before the slots are read, and the queue is filled to two
    // entries more than the slots, so a list that ignored the slot limit would come out too long.
    CCountry& france = France();
    france.UpdateTotalLeadership();
    const int slots = france.GetAllowedResearchSlots();
    CList<const CTechnology*>& queue = france.GetResearchQueue();
    const CTechnologyDataBase& database = GetTechnologyDataBase();
    for (int index = 1; index < database.GetNumberOfTechnologies() && queue.GetSize() < slots + 2; ++index) {
        const CTechnology* technology = database.GetTechnology(index);
        if (!queue.Contains(technology))
            queue.AddTail(technology);
    }
    ASSERT_GE(slots, 1);
    const CTechnology& first = *queue.GetHeadData();
    CTechnologyStatus& status = france.GetTechnologyStatus();
    const CFixedPoint cost = status.GetCost(first, status.GetLevel(first) + 1);
    // Progress is added, not set, hence the subtraction of what is already there. The extra raw
    // unit makes up for the integer division: a cost of 10003 gives 2500 + 1 = 2501, just over a
    // quarter, where 2500 would fall just below it.
    status.AddResearchProgress(first, CFixedPoint::FromRawSaturated(cost.GetRaw() / 4 + 1) - status.GetProgress(first));
    ToggleSuperiorEspionage();
    SetSpies(Tag("FRA"), 10000, 0);
    ShowFrance();
    std::vector<std::string> research = Rows("current_research");
    ASSERT_EQ(static_cast<int>(research.size()), slots);
    EXPECT_EQ(research[0], first.GetName().GetString() + std::string(" (25%)"));
    const int categories = std::min(5, database.GetNumberOfCategories() - 1);
    EXPECT_EQ(static_cast<int>(Rows("top_tech").size()), categories);
    EXPECT_EQ(static_cast<int>(Rows("weak_tech").size()), categories);

    // One raw unit short of the full cost must read 99%, so the percentage is cut off and not
    // rounded up to 100.
    status.AddResearchProgress(first, cost - CFixedPoint::FromRawSaturated(1) - status.GetProgress(first));
    SetSpies(Tag("FRA"), 5000, 0);
    m_view->RefreshTargetIntelligence();
    research = Rows("current_research");
    // Five spies see half of the slots, rounded to the nearest: three slots give 1.5 + 0.5 = 2
    // rows, one slot gives 1.
    ASSERT_EQ(static_cast<int>(research.size()), static_cast<int>(slots * 0.5f + 0.5));
    EXPECT_EQ(research[0], first.GetName().GetString() + std::string(" (99%)"));
    EXPECT_EQ(Rows("top_tech").size(), std::min<std::size_t>(2, categories));
}

TEST_F(TargetIntelligenceTest, EstimatesStayWithinAMonthAndChangeWithTheNext)
{
    SetSpies(Tag("FRA"), 5000, 0);
    CEspionageView& view = ShowFrance();
    // Superior espionage is off here, so five spies yield estimates. A refresh in the same month
    // has to repeat them exactly.
    const std::vector<std::string> first = Dump();
    view.RefreshTargetIntelligence();
    EXPECT_EQ(Dump(), first);
    CKovDate date = GetCurrentGameState().GetDate();
    date.AddMonths(1);
    GetCurrentGameState().SetDate(date);
    view.RefreshTargetIntelligence();
    // One differing line is enough; a single figure may well come out the same in both months.
    EXPECT_NE(Dump(), first);
}

TEST_F(TargetIntelligenceTest, SuperiorEspionageHoldsAloneOrWhereCheatsAreAllowedAndEndsWithTheGame)
{
    CCurrentGameState& state = GetCurrentGameState();
    ASSERT_TRUE(ToggleSuperiorEspionage());
    EXPECT_TRUE(IsSuperiorEspionageOn());
    state.SetMultiplayer(true);
    EXPECT_FALSE(IsSuperiorEspionageOn());
    CArray<int> cheats;
    // The entry at index 1 is the one that decides: with 1 there the switch holds in multiplayer
    // too.
    cheats.Add(2);
    cheats.Add(1);
    state.GetGamePlaySettings().SetOptions(cheats);
    EXPECT_TRUE(IsSuperiorEspionageOn());
    cheats.SetAt(1, 0);
    state.GetGamePlaySettings().SetOptions(cheats);
    state.SetMultiplayer(false);
    ResetCheatSwitches();
    // The game is single-player again, where the switch would hold if it were still on, so the
    // false answer shows that the reset turned it off.
    EXPECT_FALSE(IsSuperiorEspionageOn());
}

} // namespace
