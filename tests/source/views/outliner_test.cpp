/*
 * Builds the outliner against a started sample game seen by Germany and checks its rows, their
 * texts and the clicks on them. The saved category list in the global settings is the shared
 * state: a test writes it with SetSaved, Make constructs an outliner that reads and cleans it, and
 * ticks, Open and Close write back to it. Rows come from Refresh, so a change in the model or a
 * tick shows only after a later Refresh. The tests then compare the listed rows as text lines, or
 * as pointers where the same row object has to survive. Battle and army rows are also built on
 * their own, without a list.
 */
#include "source/views/outliner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/gui/instanttextbox.h"
#include "morvanelib/gui/scrollbar.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/tokens/id.h"
#include "source/combat/combat.h"
#include "source/config/settings.h"
#include "source/country/country.h"
#include "source/game/headlessgame.h"
#include "source/map/province.h"
#include "source/units/unit.h"
#include "source/units/unitbase.h"
#include "source/views/outlinercombatmembers.h"
#include "source/views/outlinermembers.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/units/unitbuilder.h"
#include "tests/source/views/viewtest.h"

namespace
{

constexpr int kBerlin = 89;
constexpr int kKiel = 93;

// Returns "?" when the window or the box is missing, so a wrong widget name shows up as a failed
// comparison instead of a null access.
std::string Text(const CFixedWindow* window, const char* name)
{
    const CInstantTextBox* box = window ? window->GetInstantTextBox(name) : nullptr;
    return box ? std::string(box->GetText().GetCharPtr()) : std::string("?");
}

// The window that holds a row's name: the top window of a unit row.
const CFixedWindow* TextWindow(const COutLinerMember& row)
{
    // Unit rows keep their name in a window of their own at the top, so the row's main window is
    // used only for the other kinds of row.
    if (const auto* unitRow = dynamic_cast<const COutLinerUnitMember*>(&row))
        return unitRow->GetTopWindow();
    return row.GetWindow();
}

class OutlinerTest : public CViewTest
{
protected:
    // The sample started on its first day, seen by Germany.
    void SetUp() override
    {
        CViewTest::SetUp();
        // The game starts once the base fixture is up, and the player country and saved categories
        // are set last, before a test calls Make. An outliner made earlier would read other
        // settings.
        m_game.emplace();
        m_game->StartNewGame();
        m_game->SetUp(7);
        GetCurrentGameState().SetPlayerCountry(LookupCountryTag("GER"));
        // 6, 7 and 8 are armies, fleets and air units. 9 is no category of rows but the mark that
        // the outliner is open: Close removes it and Open adds it again.
        SetSaved({9, 6, 7, 8});
    }

    void TearDown() override
    {
        // The outliner goes first because its rows refer to units. The extra units follow while
        // the game still exists, and the game goes before the base fixture.
        m_outliner.reset();
        for (CUnit* unit : m_extraUnits)
            delete unit;
        m_game.reset();
        CViewTest::TearDown();
    }

    // Stores the values as they are, duplicates and unknown numbers included, so that tests can
    // start from a damaged list. It has to run before Make, which reads the list.
    static void SetSaved(std::initializer_list<int> values)
    {
        CList<int>& saved = GetSettings()->GetOutlinerSettings();
        saved.RemoveAll();
        for (int value : values)
            saved.AddTail(value);
    }

    static std::vector<int> Saved()
    {
        std::vector<int> values;
        for (const auto* node = GetSettings()->GetOutlinerSettings().GetHead(); node; node = node->next)
            values.push_back(node->value);
        return values;
    }

    // The new outliner is constructed before a former one is destroyed, and the returned reference
    // ends with the next Make or reset. The list stays empty of content until the test calls
    // Refresh.
    COutLiner& Make()
    {
        m_outliner = std::make_unique<COutLiner>(Owner());
        return *m_outliner;
    }

    std::vector<COutLinerMember*> Rows() const
    {
        std::vector<COutLinerMember*> rows;
        // The cast is unchecked: it relies on the outliner putting nothing but its own member rows
        // into this list.
        for (const auto* node = m_outliner->GetList()->GetRows().GetHead(); node; node = node->next)
            rows.push_back(static_cast<COutLinerMember*>(node->value));
        return rows;
    }

    // One line per listed row: its category and its name.
    std::vector<std::string> Dump() const
    {
        std::vector<std::string> lines;
        // A title row has category 10, whatever it heads, so the armies' title reads "10 Armies"
        // while an army below it reads "6 Oberkommando West".
        for (const COutLinerMember* row : Rows())
            lines.push_back(std::to_string(row->GetCategory()) + " " + Text(TextWindow(*row), "entry_text"));
        return lines;
    }

    // Gives the first row whose displayed text matches, so a long name must be passed in its
    // shortened form. The result is null when there is no such row, and a row pointer can end with
    // the next Refresh.
    COutLinerMember* RowNamed(const std::string& name) const
    {
        for (COutLinerMember* row : Rows()) {
            if (Text(TextWindow(*row), "entry_text") == name)
                return row;
        }
        return nullptr;
    }

    static CCountry& Germany() { return *LookupCountryTag("GER").GetCountry(); }
    static CProvince& Province(int id) { return *GetCurrentGameState().GetProvince(id); }

    // A German army of its own, with sub-units of the maximum strength at
    // the strength given.
    CUnit& AddArmy(const char* name, float maximum, std::initializer_list<float> strengths)
    {
        // The army belongs to the fixture through m_extraUnits, and TearDown deletes it. Each
        // strength makes one sub-unit, so an empty list gives an army without any.
        auto* army = new CArmy(4);
        army->SetID(CID::New());
        army->SetName(CString(name));
        const CSubUnitDefinition type = [&] {
            CSubUnitDefinition made = MakeSubUnitType({});
            made.SetStatistic(kStatMaxStrength, CFixedPoint(maximum));
            return made;
        }();
        m_types.push_back(type);
        for (float strength : strengths) {
            CSubUnit& subUnit = AddSubUnitOf(*army, m_types.back());
            subUnit.SetStrength(CFixedPoint(maximum));
            subUnit.SetStrength(CFixedPoint(strength));
        }
        army->SetOwner(LookupCountryTag("GER"));
        m_extraUnits.push_back(army);
        return *army;
    }

    std::optional<CHeadlessGame> m_game;
    std::unique_ptr<COutLiner> m_outliner;
    // Owning raw pointers: every unit a test creates with new has to be added here, or it is never
    // deleted.
    std::vector<CUnit*> m_extraUnits;
    std::vector<CSubUnitDefinition> m_types;
};

TEST(OutlinerHeightTest, TheListHoldsWholeRowsOfWhatTheScreenLeaves)
{
    struct Case
    {
        int screen;
        int height;
    };
    // The height moves in steps rather than pixel by pixel: 256 more screen lines add 256 to the
    // list, from 352 to 608, but the next 56 lines add 64, from 608 to 672.
    for (const Case& c : {Case{768, 352}, Case{1024, 608}, Case{1080, 672}})
        EXPECT_EQ(GetOutlinerMaxListHeight(c.screen), c.height) << c.screen;
}

TEST_F(OutlinerTest, TheDefaultListOpensWithArmiesFleetsAndAirUnitsUnderTheirTitlesAndNoBattles)
{
    COutLiner& outliner = Make();
    // 352 is the list height that the case above expects for a screen 768 high.
    EXPECT_EQ(outliner.GetMaxListHeight(), 352);
    ASSERT_TRUE(outliner.IsVisible());
    outliner.Refresh();
    // Each group follows its title, and fleets and air units stand under the name of their base.
    // The infantry division's name is cut to 18 characters plus three dots.
    EXPECT_EQ(Dump(), (std::vector<std::string>{"10 Armies", "6 Oberkommando West", "6 22. Infanterie-Div...",
                                                "6 7. Flieger-Division", "10 Navies", "7 Kiel", "10 Air units",
                                                "8 Berlin"}));
    // Three titles of 18 and five rows of 20 make 54 + 100 = 154, so the list shrinks to its
    // content instead of taking the full 352.
    const int height = 3 * 18 + 5 * 20;
    EXPECT_EQ(outliner.GetList()->GetSize().y, height);
}


TEST_F(OutlinerTest, EnablingAppendsOnceDisablingRemovesTheFirstAndClosingDropsTheOpenMark)
{
    // Category 6 is saved twice on purpose: disabling it must take out the first entry only and
    // leave the later one in its place.
    SetSaved({9, 6, 7, 8, 6});
    COutLiner& outliner = Make();
    outliner.SetCategoryEnabled(4, true);
    // The second call finds 4 already saved and must not append it again.
    outliner.SetCategoryEnabled(4, true);
    EXPECT_EQ(Saved(), (std::vector<int>{9, 6, 7, 8, 6, 4}));
    outliner.SetCategoryEnabled(6, false);
    EXPECT_EQ(Saved(), (std::vector<int>{9, 7, 8, 6, 4}));
    outliner.Close();
    EXPECT_EQ(Saved(), (std::vector<int>{7, 8, 6, 4}));
    EXPECT_FALSE(outliner.IsVisible());
    EXPECT_TRUE(Rows().empty());
    // Open puts the mark at the end of the list, not back at the front where it stood before
    // Close.
    outliner.Open();
    EXPECT_EQ(Saved(), (std::vector<int>{7, 8, 6, 4, 9}));
}

TEST_F(OutlinerTest, SavedValuesOutsideTheCategoriesAreDroppedAndLoggedWithTheSettingsFile)
{
    SetSaved({9, 0, 12, 6, -3});
    const CLogRecorder log;
    // Constructing the outliner is enough to clean the list, without a Refresh. The recorder has
    // to exist before this, or the messages would be missed.
    Make();
    EXPECT_EQ(Saved(), (std::vector<int>{9, 6}));
    int logged = 0;
    // Only lines that name the settings file count, so unrelated errors do not disturb the result.
    // The three dropped values 0, 12 and -3 give one line each.
    for (const std::string& line : log.GetLines(LOG_ERROR))
        logged += line.find("settings.txt") != std::string::npos ? 1 : 0;
    EXPECT_EQ(logged, 3);
}

TEST_F(OutlinerTest, ACheckBoxActsOneRefreshLaterAndUnchangedRowsAreKept)
{
    COutLiner& outliner = Make();
    outliner.Refresh();
    const std::vector<COutLinerMember*> before = Rows();
    outliner.Refresh();
    // This compares pointers, not texts: a Refresh without changes has to keep the very same row
    // objects.
    EXPECT_EQ(Rows(), before);
    // Counts the rows of the fleet category. The "Navies" title is left out because its own
    // category is 10.
    const auto fleets = [&] {
        int count = 0;
        for (const COutLinerMember* row : Rows())
            count += row->GetCategory() == COutLiner::kNavyCategory ? 1 : 0;
        return count;
    };
    ASSERT_GT(fleets(), 0);
    CCheckBox* box = outliner.GetWindow()->GetCheckBox("outliner_view_navalunits");
    ASSERT_NE(box, nullptr);
    // The first Refresh after the tick still shows the old rows and only the second one acts on
    // it. With 7 removed, the saved list becomes 9, 6, 8. Ticking the box again below takes the
    // same two steps.
    box->SetUnchecked();
    outliner.Refresh();
    EXPECT_EQ(Rows(), before);
    outliner.Refresh();
    EXPECT_EQ(fleets(), 0);
    EXPECT_EQ(Saved(), (std::vector<int>{9, 6, 8}));
    box->SetChecked();
    outliner.Refresh();
    EXPECT_EQ(fleets(), 0);
    outliner.Refresh();
    EXPECT_GT(fleets(), 0);
}

TEST_F(OutlinerTest, ExpandingAnArmyListsItsChildrenAfterItAndARebuildKeepsTheScrollValue)
{
    COutLiner& outliner = Make();
    outliner.Refresh();
    COutLinerMember* theatre = RowNamed("Oberkommando West");
    ASSERT_NE(theatre, nullptr);
    CScrollbar* scrollbar = outliner.GetList()->GetScrollbar();
    // -1 stands for a list without a scrollbar, in which case the comparison at the end is
    // skipped.
    const float scroll = scrollbar != nullptr ? scrollbar->GetValue() : -1.0f;
    // The expanded state is kept on the unit that the row resolves to, not on the row, and the
    // list follows at the next Refresh.
    theatre->Resolve()->ToggleOutlinerExpanded();
    outliner.Refresh();
    const std::vector<std::string> dump = Dump();
    const auto at = std::find(dump.begin(), dump.end(), "6 Oberkommando West");
    ASSERT_NE(at, dump.end());
    ASSERT_LT(at + 2, dump.end());
    // The child is inserted directly after its parent. The division that used to follow the
    // theatre moves down by one place.
    EXPECT_EQ(at[1], "6 Heeresgruppe 1");
    EXPECT_EQ(at[2], "6 22. Infanterie-Div...");
    if (scrollbar != nullptr) {
        EXPECT_FLOAT_EQ(outliner.GetList()->GetScrollbar()->GetValue(), scroll);
    }
}

// Rows are kept across a rebuild where their army keeps its depth, and show
// it as a row made anew would; an army at another depth gets a new row.
TEST_F(OutlinerTest, ARebuildKeepsTheRowsOfArmiesAtTheirDepthAndShowsThemAnew)
{
    COutLiner& outliner = Make();
    outliner.Refresh();
    // Works on unit rows only, as the cast is unchecked. It gives -1 if the row has no expand
    // button.
    const auto expandFrame = [](const COutLinerMember* row) {
        const TButton* button =
            static_cast<const COutLinerUnitMember*>(row)->GetTopWindow()->GetButton("expand_button");
        return button != nullptr ? button->GetFrameOverride() : -1;
    };
    COutLinerMember* theatre = RowNamed("Oberkommando West");
    ASSERT_NE(theatre, nullptr);
    const int collapsed = expandFrame(theatre);
    theatre->Resolve()->ToggleOutlinerExpanded();
    outliner.Refresh();
    // The row object is the same as before, yet its button shows the expanded frame, so a kept row
    // must be updated and not merely left alone.
    ASSERT_EQ(RowNamed("Oberkommando West"), theatre);
    EXPECT_NE(expandFrame(theatre), collapsed);
    auto* group = static_cast<COutLinerUnitMember*>(RowNamed("Heeresgruppe 1"));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetDepth(), 1);

    CUnit* groupUnit = group->Resolve();
    // Leaving its parent takes the group from depth 1 to depth 0. Its row cannot be reused then,
    // so the test looks it up by name after the Refresh instead of using the old pointer.
    groupUnit->DetachFromParent();
    theatre->Resolve()->ToggleOutlinerExpanded();
    outliner.Refresh();
    EXPECT_EQ(RowNamed("Oberkommando West"), theatre);
    EXPECT_EQ(expandFrame(theatre), collapsed);
    const auto* detached = static_cast<const COutLinerUnitMember*>(RowNamed("Heeresgruppe 1"));
    ASSERT_NE(detached, nullptr);
    EXPECT_EQ(detached->GetDepth(), 0);
    // A row at depth 0 has no indent, which shows that the new row did not inherit the position of
    // the old one.
    EXPECT_EQ(detached->GetTopWindow()->GetPosition().x, 0);
}

TEST_F(OutlinerTest, AnExpandedBaseListsOnlyThePlayersUnitsThere)
{
    COutLiner& outliner = Make();
    outliner.Refresh();
    // An English fleet is put into the German base at Kiel, so that the expanded base has a unit
    // it must leave out.
    CUnitBaseProvince* base = Province(kKiel).GetNavalBase();
    auto* foreign = new CNavy();
    foreign->SetID(CID::New());
    foreign->SetOwner(LookupCountryTag("ENG"));
    AddSubUnits(*foreign, 1);
    foreign->SetBase(base);
    m_extraUnits.push_back(foreign);
    base->ToggleOutlinerExpanded();
    outliner.Refresh();
    std::vector<std::string> fleets;
    for (const std::string& line : Dump()) {
        // A match at position 0 is a prefix test. It takes the base and its fleets and skips the
        // titles, whose lines begin with "10 ".
        if (line.rfind("7 ", 0) == 0)
            fleets.push_back(line);
    }
    ASSERT_GE(fleets.size(), 2U);
    EXPECT_EQ(fleets[0], "7 " + std::string(Province(kKiel).GetName().GetCharPtr()));
    EXPECT_EQ(fleets[1], "7 Kriegsmarine");
    // The check above only makes the two indexed reads possible. This one proves that no third
    // line, for the foreign fleet, is there.
    EXPECT_EQ(fleets.size(), 2U);
    // The fleet leaves the base before TearDown deletes it, as the base lives on in the game.
    foreign->SetBase(nullptr);
}

TEST_F(OutlinerTest, ArmyRowsShowShortNamesGroupsAndTheirStrength)
{
    // Group 0 is a real group and adds its number in colour after the name, while -1 below means
    // no group and adds nothing.
    Owner().unitGroup = 0;
    // A name of 21 letters is still shown whole. The one of 22 letters below is cut to 18 and
    // three dots, which is 21 characters again.
    CUnit& whole = AddArmy("ABCDEFGHIJKLMNOPQRSTU", 10.0f, {7.5f});
    CArmyMember wholeRow(Owner(), &whole);
    EXPECT_EQ(Text(wholeRow.GetTopWindow(), "entry_text"), "ABCDEFGHIJKLMNOPQRSTU(\xA7Y" "0\xA7W) ");
    EXPECT_EQ(Text(wholeRow.GetTopWindow(), "info_text"), "75.0%");

    Owner().unitGroup = -1;
    // 2 of 10 is 20.0% and carries the red mark. Raised to 3 of 10, the same row shows 30.0%
    // without it once it is refreshed.
    CUnit& cut = AddArmy("ABCDEFGHIJKLMNOPQRSTUV", 10.0f, {2.0f});
    CArmyMember cutRow(Owner(), &cut);
    EXPECT_EQ(Text(cutRow.GetTopWindow(), "entry_text"), "ABCDEFGHIJKLMNOPQR...");
    EXPECT_EQ(Text(cutRow.GetTopWindow(), "info_text"), "\xA7R" "20.0%");
    cut.GetSubUnitList().GetHeadData()->SetStrength(CFixedPoint(3.0f));
    cutRow.Refresh();
    EXPECT_EQ(Text(cutRow.GetTopWindow(), "info_text"), "30.0%");

    CUnit& empty = AddArmy("Leer", 10.0f, {});
    CArmyMember emptyRow(Owner(), &empty);
    const std::string full = Text(emptyRow.GetTopWindow(), "info_text");
    // An army without sub-units counts as full strength instead of dividing by zero. Only the last
    // six characters are compared, so a colour mark in front does not matter.
    EXPECT_EQ(full.substr(full.size() - 6), "100.0%");
    EXPECT_TRUE(emptyRow.GetTopWindow()->GetButton("expand_button")->IsDisabled());
}

TEST(OutlinerBattleTextTest, SharesAndCountsAreColouredBySide)
{
    // The share is in thousandths, so 500 is 50%. The flag does not change the size, only the sign
    // and the colour.
    EXPECT_EQ(std::string(FormatLandBattleShare(500, true).GetCharPtr()), "\xA7G" "50%");
    EXPECT_EQ(std::string(FormatLandBattleShare(500, false).GetCharPtr()), "\xA7R" "-50%");
    // The two numbers keep their order for both sides, and only green and red change places.
    EXPECT_EQ(std::string(FormatBattleCounts(3, 5, true).GetCharPtr()), "\xA7G" "3\xA7W - \xA7R" "5\xA7W");
    EXPECT_EQ(std::string(FormatBattleCounts(3, 5, false).GetCharPtr()), "\xA7R" "3\xA7W - \xA7G" "5\xA7W");
}

TEST_F(OutlinerTest, BattleRowsTakeTheirCategoryAndClickBySide)
{
    const CCountryTag germany = LookupCountryTag("GER");
    const CCountryTag england = LookupCountryTag("ENG");
    struct Case
    {
        CCountryTag attacker;
        int category;
    };
    // Only the attacker is filled in, so the category must follow from that side alone: a German
    // attacker makes it our raid, any English one a raid on us.
    for (const Case& c : {Case{germany, COutLiner::kOurRaidCategory}, Case{england, COutLiner::kRaidOnUsCategory}}) {
        std::unique_ptr<CCombat> raid = MakeCombat(kCombatGroundBombing);
        raid->CreateCombatants();
        raid->GetAttacker()->AddCountry(c.attacker);
        CBombCombatMember row(Owner(), *raid);
        EXPECT_EQ(row.GetCategory(), c.category);
    }

    std::unique_ptr<CCombat> land = MakeCombat(kCombatLand);
    land->CreateCombatants();
    land->GetAttacker()->AddCountry(germany);
    land->SetProvince(&Province(kBerlin));
    CCombatMember landRow(Owner(), *land);
    // A land battle without units still shows an even share, and it is green because Germany
    // attacks.
    EXPECT_EQ(Text(landRow.GetWindow(), "info_text"), "\xA7G" "50%");
    landRow.OnSelect();
    EXPECT_EQ(Owner().calls, (std::vector<std::string>{"clear", "select battle", "centre"}));

    std::unique_ptr<CCombat> air = MakeCombat(kCombatAir);
    air->CreateCombatants();
    // Germany defends here, so its own count is the second number and takes the green.
    air->GetDefender()->AddCountry(germany);
    CAirCombatMember airRow(Owner(), *air);
    EXPECT_EQ(Text(airRow.GetWindow(), "info_text"), "\xA7R" "0\xA7W - \xA7G" "0\xA7W");
    Owner().calls.clear();
    // Clicking the battle that is already shown must do nothing. The calls of the land row were
    // cleared first, so an empty list proves it.
    Owner().shownCombat = air.get();
    airRow.OnSelect();
    EXPECT_TRUE(Owner().calls.empty());
    Owner().shownCombat = nullptr;
    airRow.OnSelect();
    // An air battle queues the deselection, where a land battle clears the selection at once.
    // Selecting the battle and centring follow in both cases.
    EXPECT_EQ(Owner().calls, (std::vector<std::string>{"queue deselect", "select battle", "centre"}));
}

TEST_F(OutlinerTest, AnEndingBattleLeavesTheListBeforeItIsDeletedShownOrNot)
{
    // The land battle category 1 stands before the armies, so the battle title is the first line
    // of the list below.
    SetSaved({9, 1, 6});
    CUnit* division = nullptr;
    for (const auto* node = Germany().GetUnits().GetHead(); node && !division; node = node->next) {
        if (node->value->GetName() == "1. Panzer-Division")
            division = node->value;
    }
    ASSERT_NE(division, nullptr);
    // The second pass hides the window without closing the outliner, because removing a battle
    // must not depend on the list being visible.
    for (const bool hidden : {false, true}) {
        std::unique_ptr<CCombat> battle = MakeCombat(kCombatLand);
        battle->CreateCombatants();
        battle->SetProvince(&Province(kBerlin));
        battle->GetAttacker()->AddCountry(LookupCountryTag("GER"));
        battle->AddAttackerUnit(*division);
        COutLiner& outliner = Make();
        outliner.Refresh();
        ASSERT_EQ(outliner.GetCategory(COutLiner::kLandBattleCategory).rows.size(), 1U) << hidden;
        ASSERT_EQ(Dump().front(), "10 " + std::string(GetOutlinerCategoryName(1).GetCharPtr()));
        if (hidden)
            outliner.GetWindow()->Hide();
        battle->End();
        // This has to come before the battle is deleted, as its row would otherwise keep a pointer
        // to it. No Refresh follows: the call itself must clear both the category and the listed
        // rows.
        outliner.OnBattleDeleting(battle.get());
        EXPECT_TRUE(outliner.GetCategory(COutLiner::kLandBattleCategory).rows.empty()) << hidden;
        for (const COutLinerMember* row : Rows())
            EXPECT_NE(row->GetKey(), battle.get()) << hidden;
        // The battle is destroyed while the outliner still exists, in the same order as in a
        // running game, and the next pass starts with a new outliner.
        battle.reset();
        m_outliner.reset();
    }
}
} // namespace
