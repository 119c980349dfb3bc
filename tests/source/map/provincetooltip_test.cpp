#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "morvanelib/text/textdatabase.h"
#include "source/app/kovidler.h"
#include "source/combat/aircombat.h"
#include "source/combat/landcombat.h"
#include "source/common/colourmark.h"
#include "source/config/selection.h"
#include "source/map/province.h"
#include "source/map/terrain.h"
#include "source/units/unitbase.h"
#include "tests/source/common/testtexts.h"
#include "tests/source/units/unitworld.h"

namespace {

TEST(IntelLevelTextTest, LevelsThreeToEightAreNamedOneLowerAndOthersNotAtAll)
{
    CreateEnglishTexts("INTEL_NONE;none;x\nINTEL_2;two;x\nINTEL_7;seven;x\nMAX_INTEL_LEVEL;all;x\n");
    // Level 3 reads INTEL_2 and level 8 reads INTEL_7. Level 0 and level 9 have keys of their own,
    // and values outside the scale give an empty text instead of an error.
    const std::pair<int, const char*> cases[] = {{0, "none"}, {3, "two"}, {8, "seven"}, {9, "all"}, {10, ""}, {-1, ""}};
    for (const auto& [level, text] : cases)
        EXPECT_EQ(GetIntelLevelText(level), text) << level;
    // The database is global, so leaving it in place would carry these texts into tests that
    // expect to read plain keys.
    SetTextDatabase(nullptr);
}

// The in-game screen as the tooltip asks it: a map mode and the battles it
// was asked to show.
class CTooltipIdler : public CKovIdler
{
public:
    int GetMapMode() const override { return mapMode; }
    bool IsRegionTextSuppressed() const override { return suppressRegions; }
    void ClearSelection() override { ++clearedSelections; }
    void SelectAndShowCombat(CCombat* combat) override { shownCombat = combat; }

    // In mode 9 a province shows just its name, so the tests of the selected unit use it to see
    // the hints alone.
    int mapMode = 9;
    bool suppressRegions = false;
    int clearedSelections = 0;
    CCombat* shownCombat = nullptr;
};

// Germany holds the land and looks through the screen; texts missing from
// the database read as their keys.
class ProvinceTooltipTest : public CUnitWorldTest
{
protected:
    void SetUp() override
    {
        CUnitWorldTest::SetUp();
        // The map and the interface are given addresses of fixture members here, which is why
        // TearDown has to reset both.
        GetMap()->SetIdler(&m_idler);
        SetInterfaceSelection(&m_selection);
        GetCurrentGameState().SetPlayerCountry(Tag(kGer));
        GetCurrentGameState().SetFogOfWar(false);
        for (int id = 1; id < kProvinceCount; ++id)
            Province(id).InitIntelLevels();
    }

    void TearDown() override
    {
        m_selection.Clear();
        // Both pointers are cleared before the base class takes the world down, so nothing can
        // reach the screen or the selection once they are destroyed.
        SetInterfaceSelection(nullptr);
        GetMap()->SetIdler(nullptr);
        CUnitWorldTest::TearDown();
    }

    // The mode stays set after the call, so it is passed anew each time and does not depend on an
    // earlier check.
    std::string Tooltip(int id, int mapMode)
    {
        m_idler.mapMode = mapMode;
        return Province(id).GetTooltip().GetString();
    }

    // A German army in Westmark, organised enough to fight, with one
    // sub-unit of the statistics.
    void PlaceArmy(CArmy& army, CStatisticValues values = {})
    {
        CSubUnitDefinition type = MakeSubUnitType(values);
        type.SetStatistic(kStatDefaultOrganisation, CFixedPoint(30));
        army.SetOwner(Tag(kGer));
        AddSubUnitOf(army, type);
        army.SetLocation(&Province(kWestmark));
    }

    // The unit becomes the only object selected.
    void Select(CUnit& unit)
    {
        m_selection.Clear();
        m_selection.Add(&unit);
    }

    // Expected texts take the country name from the tag, so they hold whether or not the database
    // has an entry for it.
    static std::string Name(int country) { return Tag(country).GetName().GetString(); }

    CTooltipIdler m_idler;
    CSelection m_selection;
};

TEST_F(ProvinceTooltipTest, TheNameComesWithTheOwnerAndTheMapModesBlock)
{
    // Owner and controller differ, so the holders' line names both. Highcrag has one country in
    // both roles and names it once, and the sea has no such line at all.
    SetHolders(kWestmark, kGer, kFra);
    const std::string terrain = Province(kWestmark).GetTerrain()->GetLocalisedName().GetString();
    const std::string name = "Westmark (" + Name(kGer) + ")";
    const std::string holders = "\n(" + Name(kGer) + ", " + Name(kFra) + ")";
    const struct Case
    {
        int id;
        int mode;
        std::string text;
    } cases[] = {{kWestmark, 0, name + holders + "\n" + terrain},
                 {kWestmark, 1, name + holders},
                 {kHighcrag, 1, "Highcrag (" + Name(kGer) + ")\n(" + Name(kGer) + ")"},
                 {kOpenSea, 0, "Open Sea\n" + std::string(Province(kOpenSea).GetTerrain()->GetLocalisedName().GetString())},
                 {kOpenSea, 1, "Open Sea"},
                 {kWestmark, 3, name + "\n - Northland\nNorth"},
                 {kWestmark, 7, name + "\nPoints: 0"},
                 {kWestmark, 8, name},
                 {kWestmark, 9, name},
                 {kWestmark, 12, name}};
    for (const Case& c : cases)
        EXPECT_EQ(Tooltip(c.id, c.mode), c.text) << c.mode;
    // The region names can be switched off by the screen, which leaves mode 3 with the name alone.
    m_idler.suppressRegions = true;
    EXPECT_EQ(Tooltip(kWestmark, 3), name);
    GetMap()->SetIdler(nullptr);
    EXPECT_EQ(Tooltip(kWestmark, 0), "") << "no screen, no tooltip";
}

TEST_F(ProvinceTooltipTest, TheDiplomaticModeNamesThePlayersStandingTowardsTheOwner)
{
    SetHolders(kHighcrag, kFra, kFra);
    const std::string prefix = "Highcrag (" + Name(kFra) + ")\n " + Name(kFra) + ": ";
    EXPECT_EQ(Tooltip(kHighcrag, 2), prefix + "NEUTRAL");
    Country(kGer).GetRelation(Tag(kFra))->SetFightingWarTogether(true);
    EXPECT_EQ(Tooltip(kHighcrag, 2), prefix + "OURWARALLY");
    // The alliance set above is still in place, so this shows which of the two standings wins.
    DeclareWar(kGer, kFra);
    EXPECT_EQ(Tooltip(kHighcrag, 2), prefix + "ATWARWITHUS") << "war comes first";
    EXPECT_EQ(Tooltip(kOpenSea, 2), "Open Sea") << "no owner at sea";
}

TEST_F(ProvinceTooltipTest, IntelligenceDecidesWhatTheInfrastructureAndResourceModesShow)
{
    CProvince& province = Province(kWestmark);
    // The goods line reads current output over maximum, here 1.50/4.00. Goods without output are
    // left out, so metal is the single line.
    province.GetMaxProducing().Set(kGoodsMetal, CFixedPoint(4));
    province.GetCurrentProducing().Set(kGoodsMetal, CFixedPoint(1.5f));
    const std::string name = "Westmark (" + Name(kGer) + ")";
    const std::string metal = std::string("\n") + GetGoodsKey(kGoodsMetal).GetString() + ": 1.50/4.00";
    EXPECT_EQ(Tooltip(kWestmark, 5), name + "\n0.00%");
    EXPECT_EQ(Tooltip(kWestmark, 6), name + "\nMAX_INTEL_LEVEL");
    EXPECT_EQ(Tooltip(kWestmark, 10), name + metal) << "only goods with an output";
    // At level 0 the infrastructure and resource modes fall back to the name, while the
    // intelligence mode still names the level.
    province.SetIntelLevel(Tag(kGer), 0);
    EXPECT_EQ(Tooltip(kWestmark, 5), name);
    EXPECT_EQ(Tooltip(kWestmark, 6), name + "\nINTEL_NONE");
    EXPECT_EQ(Tooltip(kWestmark, 10), name);
    GetCurrentGameState().SetPlayerCountry(CCountryTag());
    EXPECT_EQ(Tooltip(kWestmark, 6), name) << "an observer has no intelligence";
}

TEST_F(ProvinceTooltipTest, TheSupplyModeShowsTheConnectionAndTheStocksByIntelligence)
{
    CProvince& province = Province(kWestmark);
    province.GetPool().Set(kGoodsSupplies, CFixedPoint(12.5f));
    const std::string name = "Westmark (" + Name(kGer) + ")";
    const std::string connection = "\nLOGTT_1: \nLOGTT_2: 0";
    const std::string stocks = "\nLOGTT_3: 12.50\nLOGTT_4: 0.00\nLOGTT_5: 0.00\nLOGTT_6: 0.00\nLOGTT_7: 0.00\nLOGTT_6: 0.00";
    // The text grows with the level: nothing extra at 5, the connection at 8, and the stocks as
    // well at 9. The limits therefore lie above 5 for the connection and between 8 and 9 for the
    // stocks.
    const std::pair<int, std::string> cases[] = {{9, name + connection + stocks}, {8, name + connection}, {5, name}};
    for (const auto& [intel, text] : cases) {
        province.SetIntelLevel(Tag(kGer), intel);
        EXPECT_EQ(Tooltip(kWestmark, 4), text) << intel;
    }
}

TEST_F(ProvinceTooltipTest, TheWeatherModeAddsTheWeather)
{
    // The expected text is taken from the weather itself, so this checks that the tooltip includes
    // it and not how it is worded.
    const std::string weather = Province(kOpenSea).GetWeather().GetTooltip().GetString();
    EXPECT_EQ(Tooltip(kOpenSea, 11), "Open Sea\n" + weather);
}

TEST_F(ProvinceTooltipTest, ASelectedArmyIsWarnedOfTheFirstReasonAgainstMoving)
{
    CArmy army;
    PlaceArmy(army);
    SetHolders(kHighcrag, kIta, kIta);
    SetHolders(kRiverbend, kFra, kFra);
    DeclareWar(kGer, kFra);
    Select(army);
    const std::string highcrag = "Highcrag (" + Name(kIta) + ")";
    const std::string riverbend = "Riverbend (" + Name(kFra) + ")";
    const std::string midfield = "Midfield (" + Name(kGer) + ")";
    // ITA is neither the army's owner nor at war with it, so the way is closed. The warning stands
    // in front of the name, where the other blocks follow it.
    EXPECT_EQ(Tooltip(kHighcrag, 9), "\nUTM_NO_ACCESS" + highcrag);
    EXPECT_EQ(Tooltip(kMidfield, 9), midfield) << "nothing against a move at home";
    EXPECT_EQ(Tooltip(kRiverbend, 9), riverbend) << "a fit army may attack";

    CSubUnit& brigade = *army.GetSubUnitList().GetHeadData();
    // From here the army's state gets worse step by step. Low strength matters just for an attack
    // on enemy land, but organisation of 0 is reported even for a move at home.
    brigade.SetStrength(CFixedPoint(1));
    EXPECT_EQ(Tooltip(kRiverbend, 9), "\nUTM_MAY_SHATTER" + riverbend);
    EXPECT_EQ(Tooltip(kMidfield, 9), midfield) << "no shattering at home";
    brigade.SetOrganisation(CFixedPoint());
    EXPECT_EQ(Tooltip(kMidfield, 9), "\nUTM_TOO_WEAK_TO_FIGHT" + midfield);

    CLandCombat battle;
    army.AddCombat(&battle);
    // The army is now in battle and Midfield is enemy land, so the move would be a retreat. That
    // reason comes before the lack of organisation, which still holds.
    SetHolders(kMidfield, kFra, kFra);
    EXPECT_EQ(Tooltip(kMidfield, 9), "\nUTM_NOT_LEGAL_RETREAT" + std::string("Midfield (") + Name(kFra) + ")")
        << "no retreat into enemy land while disorganised";
    // Locals are destroyed in reverse order, so the battle goes before the army and must be taken
    // off it first.
    army.RemoveCombat(&battle);
}

TEST_F(ProvinceTooltipTest, AnArmyWithoutSuppliesOrFuelIsWarnedBeforeEnemyLand)
{
    CArmy army;
    // The type consumes both goods, since an army that needs none could not run short of them.
    PlaceArmy(army, {{kStatSupplyConsumption, 1}, {kStatFuelConsumption, 1}});
    SetHolders(kRiverbend, kFra, kFra);
    DeclareWar(kGer, kFra);
    Select(army);
    const std::string riverbend = "Riverbend (" + Name(kFra) + ")";
    EXPECT_EQ(Tooltip(kRiverbend, 9), riverbend) << "it carries a day's supplies and fuel";
    army.SetFuel(CFixedPoint());
    EXPECT_EQ(Tooltip(kRiverbend, 9), "\nUTM_LACK_OF_FUEL" + riverbend);
    // The fuel is still at 0, so both are lacking and just the first reason is named.
    army.SetSupplies(CFixedPoint());
    EXPECT_EQ(Tooltip(kRiverbend, 9), "\nUTM_LACK_OF_SUPPLIES" + riverbend) << "supplies come before fuel";
    EXPECT_EQ(Tooltip(kMidfield, 9), "Midfield (" + Name(kGer) + ")") << "nothing is lacking at home";
}

TEST_F(ProvinceTooltipTest, FleetsAndAirUnitsGetNoHintButTheDistanceFromTheirBase)
{
    CAir wing;
    Place(wing, kGer, kWestmark);
    Select(wing);
    const std::string highcrag = "Highcrag (" + Name(kGer) + ")";
    EXPECT_EQ(Tooltip(kHighcrag, 9), highcrag) << "no base, no distance";

    wing.SetBase(Province(kWestmark).GetAirBase());
    // The distance comes from the same query the game offers, shown without decimals, so the test
    // does not depend on the layout of the map.
    const CFixedPoint distance = Province(kWestmark).GetDistanceTo(kHighcrag);
    EXPECT_EQ(Tooltip(kHighcrag, 9),
              highcrag + "\n" + CString::FromFixedPointDecimals(distance, 0).GetString() + "km (0km)");
    // Unties the wing from Westmark's air base before the local wing is destroyed.
    wing.SetBase(nullptr);
}

TEST_F(ProvinceTooltipTest, TheRevoltPartNamesWhatFeedsAndWhatHoldsDownTheRisk)
{
    CProvince& province = Province(kWestmark);
    const std::string yellow = kColourNeutral;
    const std::string end = kColourEnd;
    // No rebels are named for this province, so the colour marks enclose nothing.
    const std::string likely = "LIKELY_REBELS: " + yellow + end + "\n";
    // Suppression is written as a deduction, with a minus sign and in the good colour even when it
    // is 0.
    const std::string rest = "GLOBAL_REVOLT_RISK: " + yellow + "0.00" + end + "\nSUPPRESSION: " + kColourGood +
                             "-0.00" + end + "\nMINIMUM_REVOLT_RISK: " + yellow + "0.00%" + end + "\n";
    EXPECT_EQ(province.GetRevoltTooltip().GetString(), likely + rest);

    province.SetRevoltRisk(CFixedPoint(2), false);
    EXPECT_EQ(province.GetRevoltTooltip().GetString(), likely + rest) << "no partisans under the owner";
    DeclareWar(kGer, kFra);
    // With an enemy in control the risk of 2 set above appears as partisan support, between the
    // likely rebels and the rest. Under the owner the same value was left out.
    province.SetController(Tag(kFra), CKovDate(), false, false);
    EXPECT_EQ(province.GetRevoltTooltip().GetString(),
              likely + "PARTISAN_SUPPORT: " + kColourBad + "+2.00" + end + "\n" + rest);

    GetCurrentGameState().SetFogOfWar(true);
    // Fog together with a low level replaces the whole text and not just single lines.
    province.SetIntelLevel(Tag(kGer), 1);
    EXPECT_EQ(province.GetRevoltTooltip().GetString(), "CANT_SEE_UNDER_FOW");
}

TEST_F(ProvinceTooltipTest, ABattleMessageShowsTheFirstFittingBattle)
{
    CProvince& province = Province(kWestmark);
    EXPECT_FALSE(province.ShowCombatForMessage("LANDBATTLE")) << "no battles";
    CLandCombat land;
    CAirCombat air;
    province.AddCombat(&land);
    // A land battle is present, but a message about an air attack does not fall back on it.
    EXPECT_FALSE(province.ShowCombatForMessage("AIRATTACKUS")) << "no air battle";
    province.AddCombat(&air);
    const std::pair<const char*, CCombat*> cases[] = {
        {"AIRATTACKTHEM", &air}, {"AIRATTACKUS", &air}, {"LANDBATTLE", &land}};
    for (const auto& [type, combat] : cases) {
        // Reset for each message, so a battle left from the one before cannot pass for the right
        // answer.
        m_idler.shownCombat = nullptr;
        EXPECT_TRUE(province.ShowCombatForMessage(type)) << type;
        EXPECT_EQ(m_idler.shownCombat, combat) << type;
    }
    // One clearing for each battle shown; the two calls that found none left the selection alone.
    EXPECT_EQ(m_idler.clearedSelections, 3);
    // The province outlives both local battles, so they are taken out of its list before the test
    // ends.
    province.RemoveCombat(&land);
    province.RemoveCombat(&air);
}

} // namespace
