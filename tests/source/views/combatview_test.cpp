/*
 * Exercises the battle window end to end: the number helpers behind its bars and strips, the side
 * windows chosen per kind of battle, the unit, modifier and bombing rows, the sounds, and the way
 * it is hidden or closed. The fixture puts units into the sample world, joins them into a battle
 * and opens a view on it. The tests then change the battle and call Refresh, which brings the rows
 * and the visibility up to date. Battles and views belong to the fixture, and the views have to go
 * first. The last test goes through the idler instead, which opens and closes a view of its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/gui/instanttextbox.h"
#include "morvanelib/gui/textbox.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/platform/sound.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/common/datafile.h"
#include "source/app/ingameidler.h"
#include "source/combat/battlemodifier.h"
#include "source/combat/combatkinds.h"
#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/map/building.h"
#include "source/map/province.h"
#include "source/map/provincebuilding.h"
#include "source/units/airstrikeorders.h"
#include "source/units/subunit.h"
#include "source/units/subunitdatabase.h"
#include "source/units/unit.h"
#include "source/views/combatoptions.h"
#include "source/views/combatview.h"
#include "source/views/combatviewwidgets.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/views/sampleunits.h"
#include "tests/source/views/viewtest.h"

namespace
{

// Berlin in the sample world.
constexpr int kBerlin = 89;

// Takes thousandths, so Raw(875500) is 875.5 and Raw(-150) is -0.15. The tests need it for values
// just below a threshold, which whole numbers cannot express.
CFixedPoint Raw(int raw)
{
    CFixedPoint value;
    value.SetRaw(raw);
    return value;
}

// Strength line, bars, strip frames and ship places: the numbers the rows
// show.
TEST(CombatViewNumbersTest, BarsStripsAndShipPlacesFollowTheValues)
{
    // 875.5 of 1000 is 87.55 %, and the fraction is cut off, not rounded up to 88.
    EXPECT_EQ(WholePercentOf(Raw(875500), CFixedPoint(1000)), 87);
    EXPECT_EQ(WholePercentOf(CFixedPoint(100), CFixedPoint(200)), 50) << "a pool of 100.000 fills half the bar";
    // A zero base gives 0 instead of a division by zero.
    EXPECT_EQ(WholePercentOf(CFixedPoint(5), CFixedPoint()), 0) << "no base output";
    // A frame changes exactly on its threshold: 1.999 is still frame 1 while 2.000 is frame 2, and
    // 7.999 is frame 4 while 8.000 is frame 5. Larger widths stay on frame 5, as 20.000 shows.
    EXPECT_EQ(CombatWidthFrame(Raw(1999)), 1);
    EXPECT_EQ(CombatWidthFrame(Raw(2000)), 2);
    EXPECT_EQ(CombatWidthFrame(Raw(7999)), 4);
    EXPECT_EQ(CombatWidthFrame(Raw(8000)), 5);
    EXPECT_EQ(CombatWidthFrame(Raw(20000)), 5);
    // The near end lies at -19 and the far end at 141, so 160 pixels cover 40 km. Distance 20 is
    // halfway: -19 + 80 = 61, and the start of 300 makes it 361. The other side mirrors the
    // offset, 160 - 61 = 99, hence 399.
    EXPECT_EQ(ShipIconX(300, 200, 40, CFixedPoint(20), false), 361);
    EXPECT_EQ(ShipIconX(300, 200, 40, CFixedPoint(20), true), 399);
    EXPECT_EQ(ShipIconX(0, 200, 40, CFixedPoint(0), false), -19) << "distance 0 faces the enemy";
    EXPECT_EQ(ShipIconX(0, 200, 40, CFixedPoint(90), false), 141) << "beyond 40 km the far end";
}

// Owns the battles and views a test makes, so the references handed out by Battle and View stay
// good until TearDown.
class CombatViewTest : public CViewTest
{
protected:
    void TearDown() override
    {
        // A view is built on a reference to its battle, so the views are destroyed while the
        // battles still exist. The world the base class looks after goes last.
        m_views.clear();
        m_battles.clear();
        CViewTest::TearDown();
    }

    template <typename TUnit>
    static TUnit& Unit(const char* tag, int province, std::initializer_list<const char*> types)
    {
        return AddSampleUnit<TUnit>(tag, province, types);
    }

    // Builds a battle ready to be shown. The combatants are created before units join them, and a
    // land battle is also deployed, since its units are listed as committed or in reserve. The
    // attacker may be null and is then left out; a null defender is passed on as it is, which the
    // ground bombing case relies on.
    CCombat& Battle(int kind, int province, CUnit* attacker, CUnit* defender)
    {
        m_battles.push_back(MakeCombat(kind));
        CCombat& battle = *m_battles.back();
        battle.CreateCombatants();
        battle.SetProvince(GetCurrentGameState().GetProvince(province));
        if (attacker != nullptr)
            battle.AddAttackerUnit(*attacker);
        battle.AddDefenderUnit(defender);
        // The cast picks out land battles; for the other kinds it gives null and nothing is
        // deployed. A kind with a land attacker must have a land defender too.
        if (auto* land = dynamic_cast<CLandCombatant*>(battle.GetAttacker())) {
            land->Deploy();
            dynamic_cast<CLandCombatant*>(battle.GetDefender())->Deploy();
        }
        return battle;
    }

    CCombatView& View(CCombat& battle)
    {
        m_views.push_back(std::make_unique<CCombatView>(battle, Owner()));
        return *m_views.back();
    }

    // Both side windows use the same list names, so the attacker flag decides which of the two is
    // searched.
    static CGuiListbox& List(const CCombatView& view, bool attacker, const char* name)
    {
        CGuiListbox* listbox = view.GetSideWindow(attacker)->GetListbox(name);
        EXPECT_NE(listbox, nullptr) << name;
        return *listbox;
    }

    static bool IsShown(const CCombatView& view, const char* icon)
    {
        return view.GetWindow()->GetIcon(icon)->IsVisible();
    }

    // Held by pointer so that a growing vector moves the pointers and not the objects: the
    // references tests keep to earlier views and battles survive later additions.
    std::vector<std::unique_ptr<CCombatView>> m_views;
    std::vector<std::unique_ptr<CCombat>> m_battles;
};

TEST_F(CombatViewTest, EachKindTakesItsSideWindowsAndBackground)
{
    CUnit& army = Unit<CArmy>("GER", kBerlin, {"infantry_brigade"});
    CUnit& rebels = Unit<CArmy>("REB", kBerlin, {"infantry_brigade"});
    CUnit& fleet = Unit<CNavy>("GER", FirstSea(), {"destroyer"});
    CUnit& enemyFleet = Unit<CNavy>("FRA", FirstSea(), {"destroyer"});
    CUnit& wings = Unit<CAir>("GER", kBerlin, {"interceptor"});
    CUnit& enemyWings = Unit<CAir>("FRA", kBerlin, {"interceptor"});
    // The order of the entries matters: the check after the loop takes the naval view by its
    // position, 1.
    const struct
    {
        int kind;
        CUnit* attacker;
        CUnit* defender;
        const char* sideType;
        const char* background;
    } cases[] = {
        {kCombatLand, &army, &rebels, "combat_side", "combat_bg"},
        {kCombatNaval, &fleet, &enemyFleet, "naval_l_combat_side", "combat_naval_bg"},
        {kCombatAir, &wings, &enemyWings, "air_combat_side", "combat_air_bg"},
        {kCombatGroundBombing, &wings, nullptr, "air_combat_side", "combat_air_bg"},
        {kCombatLandBombing, &wings, &army, "air_combat_side", "combat_air_bg"},
        {kCombatNavalBombing, &wings, &fleet, "air_combat_side", "combat_air_bg"},
    };
    for (const auto& entry : cases) {
        // The fleets stand at sea, so the naval battle is placed there; the other kinds use
        // Berlin.
        const int province = entry.kind == kCombatNaval ? FirstSea() : kBerlin;
        CCombatView& view = View(Battle(entry.kind, province, entry.attacker, entry.defender));
        ASSERT_NE(view.GetWindow(), nullptr);
        EXPECT_TRUE(view.GetWindow()->IsVisible()) << entry.kind;
        EXPECT_EQ(view.GetSideWindow(true)->GetWindowType()->GetName(), entry.sideType) << entry.kind;
        // Exactly one of the three backgrounds may show. The std::string makes this a comparison
        // of text, not of two pointers.
        for (const char* background : {"combat_bg", "combat_naval_bg", "combat_air_bg"})
            EXPECT_EQ(IsShown(view, background), std::string(background) == entry.background) << entry.kind;
        EXPECT_EQ(IsShown(view, "combat_terrain"), entry.kind == kCombatLand) << entry.kind;
    }
    // The loop looks at the attacker's side alone. A naval battle has a separate window type for
    // each side, left and right, so the defender's is checked here.
    EXPECT_EQ(m_views[1]->GetSideWindow(false)->GetWindowType()->GetName(), "naval_r_combat_side");
}

TEST_F(CombatViewTest, ALandBattleListsItsUnitsAndKeepsTheRowsWhileTheyStay)
{
    // Two brigades in one unit: the single row expected below shows that rows stand for units, not
    // for brigades.
    CUnit& army = Unit<CArmy>("GER", kBerlin, {"infantry_brigade", "infantry_brigade"});
    CUnit& rebels = Unit<CArmy>("REB", kBerlin, {"infantry_brigade"});
    CCombat& battle = Battle(kCombatLand, kBerlin, &army, &rebels);
    CCombatView& view = View(battle);
    CGuiListbox& committed = List(view, true, "committed");
    ASSERT_EQ(committed.GetRowCount(), 1);
    // The address is remembered to tell a kept row from one that was rebuilt with the same
    // content.
    const CStandardlistboxItem* row = committed.GetRows().GetHeadData();
    EXPECT_TRUE(view.Refresh());
    EXPECT_EQ(committed.GetRows().GetHeadData(), row) << "kept while the unit stays";
    // The defender may be deployed to either list, so the test fixes just the sum.
    EXPECT_EQ(List(view, false, "committed").GetRowCount() + List(view, false, "reserves").GetRowCount(), 1);

    const CGuiObject* strength = row->GetWindow()->GetIcon("str_bar");
    const CGuiObject* name = row->GetWindow()->FindChild("name");
    const CTextLine line = view.GetTooltip(strength);
    // The byte A7 followed by a letter switches the text colour, so finding this pair shows that
    // the strength line has a coloured part.
    EXPECT_NE(std::string(line.text.GetString()).find("\xA7Y"), std::string::npos) << line.text.GetString();
    EXPECT_TRUE(view.OwnsWidget(strength));
    const CString unitText = view.GetTooltip(name).text;
    // rfind with position 0 can match at the start alone, which makes this a test for a prefix.
    EXPECT_EQ(std::string(unitText.GetString()).rfind("These brigades have no leader\n", 0), 0u)
        << unitText.GetString();

    // Hiding takes two refreshes. The first still judges by the lists filled while the unit was
    // there, the second finds the side empty. Hiding is not closing: Refresh goes on returning
    // true.
    battle.UnitLeft(army, false);
    view.Refresh();
    EXPECT_TRUE(view.GetWindow()->IsVisible()) << "the lists of the last fill still hold the unit";
    view.Refresh();
    EXPECT_FALSE(view.GetWindow()->IsVisible()) << "an empty side hides the window";
    EXPECT_TRUE(view.Refresh()) << "and it stays hidden";
}

// One row per kind in force on either side, in kind order, each telling its
// kind's description; the view itself never recomputes the hour.
TEST_F(CombatViewTest, TheModifierRowsFollowTheKindsInForce)
{
    CUnit& army = Unit<CArmy>("GER", kBerlin, {"infantry_brigade"});
    CUnit& rebels = Unit<CArmy>("REB", kBerlin, {"infantry_brigade"});
    CCombat& battle = Battle(kCombatLand, kBerlin, &army, &rebels);
    CCombatView& view = View(battle);
    CGuiListbox& rows = *view.GetWindow()->GetListbox("combat_modifiers");
    view.Refresh();
    EXPECT_EQ(rows.GetRowCount(), 0) << "no hour prepared yet";
    // Each side is prepared against the other, and both are needed, as the rows join the kinds of
    // the two sides.
    battle.GetAttacker()->PrepareHour(*battle.GetDefender());
    battle.GetDefender()->PrepareHour(*battle.GetAttacker());
    std::vector<int> kinds;
    // Walking the kinds upwards gives the expected order, and a kind in force on both sides is
    // entered once.
    for (int kind = 0; kind < kBattleModifierKindCount; ++kind) {
        if (battle.GetAttacker()->HasModifierFlag(kind) || battle.GetDefender()->HasModifierFlag(kind))
            kinds.push_back(kind);
    }
    // Without this an hour with no modifiers would pass with zero rows and check nothing.
    ASSERT_FALSE(kinds.empty());
    view.Refresh();
    ASSERT_EQ(rows.GetRowCount(), static_cast<int>(kinds.size()));
    auto kind = kinds.begin();
    // Rows and kinds advance in step; the equal counts asserted above keep the iterator from
    // running past the end.
    for (const auto* node = rows.GetRows().GetHead(); node; node = node->next, ++kind) {
        const CGuiObject* icon = node->value->GetWindow()->GetIcon("combat_mod_icon");
        // The values can stay at their defaults, because the tooltip is compared with the kind's
        // description and not with figures.
        const SBattleModifier modifier{*kind, {}, {}};
        EXPECT_EQ(view.GetTooltip(icon).text, modifier.GetDescription());
    }
}

TEST_F(CombatViewTest, TheCloseButtonAsksTheOwnerToClearTheSelection)
{
    CUnit& army = Unit<CArmy>("GER", kBerlin, {"infantry_brigade"});
    CUnit& rebels = Unit<CArmy>("REB", kBerlin, {"infantry_brigade"});
    CCombat& battle = Battle(kCombatLand, kBerlin, &army, &rebels);
    CCombatView& view = View(battle);
    EXPECT_TRUE(view.Refresh());
    view.OnClose();
    // The result tells whether the view wants to stay: false after OnClose, true before it.
    EXPECT_FALSE(view.Refresh());
    // Same units and same province, but another object: the view goes by the identity of the
    // battle, so it must not close for this one.
    CCombat& other = Battle(kCombatLand, kBerlin, &army, &rebels);
    EXPECT_FALSE(view.CloseIfShowing(other));
    EXPECT_TRUE(view.CloseIfShowing(battle));
    EXPECT_EQ(view.GetWindow(), nullptr);
    EXPECT_TRUE(view.Refresh()) << "a closed view does nothing";
}

// Buildings in database order, then per goods its pool and its output, above
// the defender's own wings; the defender's label stays empty.
TEST_F(CombatViewTest, ABombingListsItsTargetsAboveTheDefendersWings)
{
    class CTestStrike : public CStrategicBombOrder
    {
    public:
        using CStrategicBombOrder::CStrategicBombOrder;
        // Makes goods 0 the one stockpile this order aims at, whatever the base class would
        // choose.
        bool TargetsStockpile(int goods) const override { return goods == 0; }
    };
    CProvince& berlin = *GetCurrentGameState().GetProvince(kBerlin);
    CUnit& bombers = Unit<CAir>("GER", kBerlin, {"strategic_bomber"});
    bombers.SetOrder(new CTestStrike(&bombers, &berlin));
    CUnit& army = Unit<CArmy>("FRA", kBerlin, {"infantry_brigade"});
    const std::vector<SBombingTarget> targets = CollectBombingTargets(bombers, berlin);
    ASSERT_FALSE(targets.empty());
    CCombatView& view = View(Battle(kCombatLandBombing, kBerlin, &bombers, &army));
    CGuiListbox& planes = List(view, false, "planes");
    // One row for each target plus a last one for the defender's unit.
    ASSERT_EQ(planes.GetRowCount(), static_cast<int>(targets.size()) + 1);
    EXPECT_EQ(view.GetSideWindow(false)->GetInstantTextBox("planes_label")->GetText(), CString());
    int index = 0;
    for (const auto* node = planes.GetRows().GetHead(); node; node = node->next, ++index) {
        const auto* row = dynamic_cast<const CWingOption*>(node->value);
        ASSERT_NE(row, nullptr);
        // Target rows have no unit behind them, so the lookup gives null until the index reaches
        // targets.size(), the row after the last target.
        EXPECT_EQ(row->LookUpWing() != nullptr, index == static_cast<int>(targets.size())) << index;
    }
    // Starts below any valid index, so the first building passes the strict comparison. That
    // comparison also rules out the same building twice.
    int lastBuilding = -1;
    bool goodsSeen = false;
    for (const SBombingTarget& target : targets) {
        if (target.building == nullptr) {
            goodsSeen = true;
            continue;
        }
        EXPECT_FALSE(goodsSeen) << "buildings come first";
        EXPECT_GT(target.building->GetBuilding()->GetIndex(), lastBuilding);
        lastBuilding = target.building->GetBuilding()->GetIndex();
    }
    // Still -1 means no building was met, and just then may the list open with goods.
    EXPECT_EQ(targets.front().building == nullptr, lastBuilding == -1);
}

TEST_F(CombatViewTest, AMissingSoundIsLoggedOncePerName)
{
    CUnit& army = Unit<CArmy>("GER", kBerlin, {"infantry_brigade"});
    CUnit& rebels = Unit<CArmy>("REB", kBerlin, {"infantry_brigade"});
    CCombatView& view = View(Battle(kCombatLand, kBerlin, &army, &rebels));
    // Created after the view, so what is counted comes from the refreshes.
    CLogRecorder log;
    // No sound definitions are read in this test, so the names cannot be resolved. The 200
    // refreshes give each of the six names time to come up, and repeats must not add lines.
    for (int frame = 0; frame < 200; ++frame)
        view.Refresh();
    const std::vector<std::string> lines = log.GetLines(LOG_ERROR);
    EXPECT_EQ(lines.size(), 6u);
    for (const std::string& line : lines)
        EXPECT_EQ(line.rfind("Attempting bad sound land_combat_", 0), 0u) << line;
}

// Plays what it is asked to, each sound for three frames.
class CRecordingSound : public CNullSound
{
public:
    // loops is sticky: a single looped request among many leaves it true for the final check.
    void PlaySoundEx(int id, bool loop) override
    {
        played.push_back(id);
        loops = loops || loop;
        framesLeft = 3;
    }
    // Asking is what passes the time. After a start the answer is true three times, then false,
    // and a question about any id but the last one played costs no frame.
    bool IsSoundPlaying(int id) override { return !played.empty() && id == played.back() && framesLeft-- > 0; }

    std::vector<int> played;
    bool loops = false;
    int framesLeft = 0;
};

TEST_F(CombatViewTest, ALandBattlePlaysItsSoundsOneAtATime)
{
    auto recording = std::make_unique<CRecordingSound>();
    // The reference is taken before the pointer is moved away, as the test still has to read what
    // was recorded.
    CRecordingSound& sound = *recording;
    SetSound(std::move(recording));
    sound.ReadSoundDefinitions(*OpenDataFile("interface/sound.sfx"));
    CUnit& army = Unit<CArmy>("GER", kBerlin, {"infantry_brigade"});
    CUnit& rebels = Unit<CArmy>("REB", kBerlin, {"infantry_brigade"});
    CCombatView& view = View(Battle(kCombatLand, kBerlin, &army, &rebels));
    for (int frame = 0; frame < 400; ++frame)
        view.Refresh();
    // A sound starts in frame 1, is reported as playing in frames 2 to 4, and the next starts in
    // frame 5. One start per four frames makes 100 in 400.
    EXPECT_EQ(sound.played.size(), 100u) << "a new sound once the last has ended";
    EXPECT_FALSE(sound.loops);
    std::vector<int> land;
    for (int n = 1; n <= 6; ++n)
        land.push_back(CSound::FindSound(CString("land_combat_") + CString::FromInt(n), false));
    // Checked in both directions: nothing but the six land sounds was played, and none of the six
    // was left out.
    for (const int id : sound.played)
        EXPECT_NE(std::find(land.begin(), land.end(), id), land.end()) << id;
    for (const int id : land)
        EXPECT_NE(std::find(sound.played.begin(), sound.played.end(), id), sound.played.end()) << id;
    // The sound device is shared beyond this test, so the recording one is taken out again. The
    // reference to it must not be used after this.
    ReleaseSound();
}

TEST(CombatTooltipTest, AModifierShowsItsValuesColouredBySign)
{
    // -0.150 is shown as -15.00 %. Equal values for both sides are written once. The text before
    // the colon is the modifier's name, which is cut off so that the test does not depend on it.
    const std::string same = FormatBattleModifierLine({kBattleModifierTerrain, Raw(-150), Raw(-150)}).GetString();
    EXPECT_EQ(same.substr(same.find(": ")), ": \xA7R-15.00\xA7W%\n");
    // Different values are both written, with a slash between. Zero carries no sign and takes the
    // red of the negative values, not the green.
    const std::string apart = FormatBattleModifierLine({kBattleModifierTerrain, Raw(100), Raw(0)}).GetString();
    EXPECT_EQ(apart.substr(apart.find(": ")), ": \xA7G+10.00\xA7W%/\xA7R0.00\xA7W%\n");
}

// Selecting a battle opens its window, deselecting closes it; the battle
// deleted while shown is closed first.
TEST_F(CombatViewTest, TheIdlerShowsTheSelectedBattle)
{
    CUnit& army = Unit<CArmy>("GER", kBerlin, {"infantry_brigade"});
    CUnit& rebels = Unit<CArmy>("REB", kBerlin, {"infantry_brigade"});
    CCombat& battle = Battle(kCombatLand, kBerlin, &army, &rebels);
    CInGameIdler idler;
    SetCurrentIdler(&idler);
    idler.GetSelection().Add(&battle);
    ASSERT_NE(idler.GetCombatView(), nullptr);
    EXPECT_EQ(idler.GetCombatView()->GetCombat(), &battle);
    idler.ClearSelection();
    EXPECT_EQ(idler.GetCombatView(), nullptr);
    // Opens the view without a selection, so that CloseCombatView alone can be what closes it.
    idler.SetCombatView(&battle);
    idler.CloseCombatView(battle);
    EXPECT_EQ(idler.GetCombatView(), nullptr);
    // The idler is local and gone before TearDown deletes the battle, so the global pointer to it
    // must be cleared here.
    SetCurrentIdler(nullptr);
}

} // namespace
