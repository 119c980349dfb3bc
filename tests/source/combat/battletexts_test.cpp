/*
 * Checks the texts that describe the units of a battle: the names of a side's countries, the list
 * of its units in two layouts, the counts that follow it and the names of battle modifiers.
 * Expected strings are built from the same localisation and icon helpers as the game's own text,
 * so the tests hold in whichever language is loaded. The small helpers at the top make the joining
 * word and count parts of a text. The last test plays on a started sample game, because it needs a
 * real rebel faction.
 */
#include "source/combat/battletexts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/core/sourcelocation.h"
#include "source/combat/battlemodifier.h"
#include "source/combat/combat.h"
#include "source/common/localisedtext.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/map/rebelfaction.h"
#include "source/map/rebelmessages.h"
#include "source/map/rebeltype.h"
#include "source/units/subunit.h"
#include "tests/source/combat/combatworld.h"
#include "tests/source/game/samplegame.h"

namespace {

CString Localised(const char* key)
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key);
}

// The localised word carries no spaces of its own here, so they are added on both sides: "A" and
// "B" are joined with one space before the word and one after.
CString And()
{
    return " " + Localised("AND") + " ";
}

// The search resumes one character after the last match, so overlapping matches count too: "aa" is
// found twice in "aaa". An empty text gives 0.
int CountOf(const CString& text, const std::string& part)
{
    const std::string whole(text.GetCharPtr());
    int count = 0;
    for (auto at = whole.find(part); at != std::string::npos; at = whole.find(part, at + 1))
        ++count;
    return count;
}

class BattleTextsTest : public CCombatWorldTest
{
protected:
    // Armies of Germany named "Army 1", "Army 2" ...
    CList<CUnit*> Armies(int count)
    {
        // Numbering restarts at 1 with each call, so a second call adds another "Army 1". The list
        // keeps the order of creation, which the tests rely on when they take its head as the
        // first army.
        CList<CUnit*> units;
        for (int index = 1; index <= count; ++index) {
            CArmy& army = Deploy(kGer, kMidfield);
            army.SetName("Army " + CString::FromInt(index));
            units.AddTail(&army);
        }
        return units;
    }

    // The expected form of one list entry: the icon of the owner and counter type, then the name
    // exactly as passed, so a caller can pass a name already cut.
    static CString Entry(const CUnit& army, const CString& name)
    {
        return FormatIconPrefix(army.GetOwner(), army.GetCounterTypeKey()) + name;
    }
};

TEST_F(BattleTextsTest, ASideNamesEachCountryOnceInTheLanguagesListForm)
{
    const struct
    {
        std::vector<int> owners;
        std::vector<int> named;
    } cases[] = {
        {{}, {}},
        {{kFra}, {kFra}},
        {{kGer, kFra}, {kGer, kFra}},
        {{kGer, kFra, kGer, kIta}, {kGer, kFra, kIta}},
    };
    // Countries appear in the order of their first unit. Germany, France, Germany, Italy gives
    // three names, the second German unit adding nothing, and a side without units gives an empty
    // text.
    for (const auto& entry : cases) {
        CList<CUnit*> units;
        for (int owner : entry.owners)
            units.AddTail(&Deploy(owner, kMidfield));
        std::vector<CString> names;
        for (int country : entry.named)
            names.push_back(Tag(country).GetName());
        EXPECT_EQ(FormatSideNames(units), JoinNames(names)) << entry.owners.size();
    }
    EXPECT_EQ(JoinNames({"A", "B", "C"}), "A, B" + And() + "C");
    EXPECT_EQ(JoinNames({"A", "B"}), "A" + And() + "B");
    EXPECT_EQ(JoinNames({"A"}), "A");
}

TEST_F(BattleTextsTest, TheListFormStopsAtItsLimitWithAndMore)
{
    const CList<CUnit*> six = Armies(6);
    CString expected;
    // Entries are separated by line breaks, but the last one is followed directly by the closing
    // text. Reaching the limit is enough for that text, so six units with a limit of 6 already end
    // with it.
    for (const auto* node = six.GetHead(); node; node = node->next)
        expected += Entry(*node->value, node->value->GetName()) + (node->next ? "\n" : "");
    expected += Localised("AND_MORE");
    EXPECT_EQ(CCombat::GetUnitListText(six, 6), expected);
    CList<CUnit*> seven = six;
    seven.AddTail(Armies(1).GetHeadData());
    EXPECT_EQ(CCombat::GetUnitListText(seven, 6), expected) << "the seventh is not shown";
    // Below the limit there is no closing text and each entry ends with its own line break, hence
    // six breaks for six armies. A limit of 20 still gives the list form.
    EXPECT_EQ(CountOf(CCombat::GetUnitListText(six, 20), "\n"), 6);
    EXPECT_EQ(CCombat::GetUnitListText(CList<CUnit*>(), 6), "");
}

TEST_F(BattleTextsTest, TheListFormCutsNamesAndTheInlineFormJoinsThemWhole)
{
    CList<CUnit*> units = Armies(3);
    CUnit& first = *units.GetHeadData();
    first.SetName("Twenty-five letters long!");
    ASSERT_EQ(first.GetName().GetLength(), 25);
    const CString list = CCombat::GetUnitListText(units, 6);
    // The list form keeps 20 characters of a name: "Twenty-five letters " is exactly that long,
    // its last space included, and "long!" is dropped.
    const CString cut = Entry(first, "Twenty-five letters ") + "\n";
    EXPECT_EQ(list.Mid(0, cut.GetLength()), cut);
    const CUnit& second = *units.GetHead()->next->value;
    const CUnit& third = *units.GetTail()->value;
    // From a limit of 21 on, one above the largest list limit tested, the text changes to a single
    // line with whole names, commas between them and the localised word before the last.
    EXPECT_EQ(CCombat::GetUnitListText(units, 21),
              Entry(first, first.GetName()) + ", " + Entry(second, second.GetName()) + And() +
                  Entry(third, third.GetName()));
}

TEST_F(BattleTextsTest, AFleetGivesOneEntryForEachShip)
{
    CNavy& fleet = Deploy<CNavy>(kGer, kOpenSea);
    // One ship comes with Deploy and three are added, so four entries are expected, each with its
    // line break and the icon of the ship itself.
    AddSubUnits(fleet, 3);
    CList<CUnit*> units;
    units.AddTail(&fleet);
    const CString text = CCombat::GetUnitListText(units, 6);
    EXPECT_EQ(CountOf(text, "\n"), 4);
    const CSubUnit& ship = *fleet.GetSubUnitList().GetHeadData();
    EXPECT_EQ(CountOf(text, std::string(FormatIconPrefix(ship.GetOwnerTag(), ship.GetDefinition().GetKey())
                                            .GetCharPtr())),
              4);
}

TEST_F(BattleTextsTest, TheCountsFollowTheFirstUnitsKind)
{
    EXPECT_EQ(CCombat::GetUnitAttackInfo(CList<CUnit*>(), true), "");
    CList<CUnit*> units = Armies(2);
    const CString counts = CCombat::GetUnitAttackInfo(units, false);
    EXPECT_EQ(counts.Mid(0, 1), "\n");
    // With the flag set, the counts follow the unit names in the inline form, as the huge limit
    // selects it. The counts begin with a line break, so nothing has to be put between the two.
    EXPECT_EQ(CCombat::GetUnitAttackInfo(units, true), CCombat::GetUnitListText(units, 999999) + counts);
}

// The table runs from 0 to 26. The values just outside it, 27 and -1, must give "none" instead of
// reading past either end.
TEST(BattleModifierTextTest, AKindOutsideTheTableIsNone)
{
    const struct
    {
        int kind;
        const char* name;
    } cases[] = {{0, "BM_DISSENT"}, {26, "BM_SURPRISE_PENALTY"}, {27, "none"}, {-1, "none"}};
    for (const auto& entry : cases)
        EXPECT_EQ((SBattleModifier{entry.kind, {}, {}}.GetName()), entry.name) << entry.kind;
}

// Rebels go by their faction: a revolt in Catalonia and its faction's second
// rising make two armies, whose side names the faction once.
class BattleTextsSampleTest : public CSampleGameTest
{
protected:
    void SetUp() override
    {
        // The sample data must be loaded before the new game starts, and the game must be set up
        // before a test can look up provinces and factions.
        CSampleGameTest::SetUp();
        m_game.StartNewGame();
        m_game.SetUp(1936);
    }

    CHeadlessGame m_game;
};

TEST_F(BattleTextsSampleTest, RebelArmiesOfOneFactionNameItOnce)
{
    constexpr int kCatalonia = 68;
    CProvince& catalonia = *GetCurrentGameState().GetProvince(kCatalonia);
    CRebelType& type = *GetRebelTypeDataBase().Find("anarchist");
    GetRebelMessageHandler().StartRevolt(catalonia, type, 4);
    // The faction is looked up after the revolt, which is what brings it to the province. Its
    // second rising there must add an army to the same faction, or the test would not have two
    // armies to name.
    CRebelFaction* faction = GetCurrentGameState().FindRebelFactionForProvince(catalonia);
    ASSERT_NE(faction, nullptr);
    faction->RiseUp(catalonia, 4);
    std::vector<CArmy*> armies;
    faction->CollectArmyUnits(armies);
    ASSERT_EQ(armies.size(), 2u);
    CList<CUnit*> side;
    for (CArmy* army : armies)
        side.AddTail(army);
    EXPECT_EQ(FormatSideNames(side), faction->GetName());
}

} // namespace
