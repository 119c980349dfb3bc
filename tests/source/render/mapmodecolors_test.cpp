/*
 * Checks the ARGB colours that numbered map modes give a province as Germany sees it, along with
 * the colouring of owner areas and of an air order's range. A test changes intel levels, holders,
 * wars, cores or units in its world and then asks for the colour again, so the steps inside a test
 * build on each other. Colors and Primary go through GetMapModeColors with m_view, while the
 * political, owner area and air range functions are called directly. The expected channels are
 * fractions of 255 with the rest cut off: 0.5 gives 127, or 0x7F.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "source/country/country.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/map/area.h"
#include "source/map/province.h"
#include "source/render/mapmodecolors.h"
#include "source/units/airfighterorders.h"
#include "source/units/unit.h"
#include "tests/source/units/unitworld.h"

namespace
{

// Germany looks at the map; France owns Eastmark, the rest is Germany's.
class MapModeColorsTest : public CUnitWorldTest
{
protected:
    // The base has to build the world first, since everything after it works on its provinces and
    // countries. Ids start at 1, and the intel levels are set up before a test sets one.
    void SetUp() override
    {
        CUnitWorldTest::SetUp();
        for (int id = 1; id < kProvinceCount; ++id)
            Province(id).InitIntelLevels();
        // Pure red and pure blue show which country a colour came from, even when it is dimmed.
        Country(kGer).SetColor(0, CColor(1.0f, 0.0f, 0.0f, 1.0f));
        Country(kFra).SetColor(0, CColor(0.0f, 0.0f, 1.0f, 1.0f));
        SetHolders(kEastmark, kFra, kFra);
        m_view.viewTag = Tag(kGer);
    }

    std::uint32_t Primary(int mode, int id) { return Colors(mode, id).primary; }
    // A mode may give no colour at all. That is recorded as a failure, and the default colours are
    // returned so that the test can go on: an ASSERT cannot be used in a function that returns a
    // value.
    CProvinceColors Colors(int mode, int id)
    {
        const std::optional<CProvinceColors> colors = GetMapModeColors(mode, Province(id), m_view);
        EXPECT_TRUE(colors.has_value()) << "mode " << mode << " province " << id;
        return colors.value_or(CProvinceColors{});
    }
    void SetIntel(int id, int level) { Province(id).SetIntelLevel(Tag(kGer), level); }

    CMapModeView m_view;
};

TEST_F(MapModeColorsTest, TerrainModeDimsBelowTheUnitsLevelAndGreysTheUnowned)
{
    SetIntel(kWestmark, 2);
    EXPECT_EQ(Colors(0, kWestmark), (CProvinceColors{0xFFFFFF00, 0xFFFFFF00}));
    SetIntel(kWestmark, 1);
    // One level below 2 halves the yellow: 255 * 0.5 is cut to 127, or 0x7F.
    EXPECT_EQ(Primary(0, kWestmark), 0xFF7F7F00u);
    SetHolders(kWestmark, 0, 0);
    EXPECT_EQ(Colors(0, kWestmark), (CProvinceColors{kNoOwnerColor, kNoOwnerColor}));
}

TEST_F(MapModeColorsTest, PoliticalModeShowsTheOccupierAsSecondColour)
{
    SetIntel(kWestmark, 2);
    // The first country is the owner and the second the controller, so the primary colour is
    // Germany's red and the second France's blue.
    SetHolders(kWestmark, kGer, kFra);
    EXPECT_EQ(Colors(1, kWestmark), (CProvinceColors{0xFFFF0000, 0xFF0000FF}));
    SetIntel(kWestmark, 0);
    EXPECT_EQ(Colors(1, kWestmark), (CProvinceColors{0xFF7F0000, 0xFF00007F}));
    // The intel level is still 0 here, yet the colours are undimmed: this function takes no view
    // and so knows no viewer.
    EXPECT_EQ(GetPoliticalColors(Province(kWestmark)), (CProvinceColors{0xFFFF0000, 0xFF0000FF}));
}

TEST_F(MapModeColorsTest, DiplomacyModeMarksOwnNonCoresAndEnemies)
{
    // The second colour tells an own province without a core from one with it; adding the core
    // makes both colours the same green.
    EXPECT_EQ(Colors(2, kWestmark), (CProvinceColors{0xFF00E500, 0x66666666}));
    Province(kWestmark).AddCore(Tag(kGer), false);
    EXPECT_EQ(Colors(2, kWestmark), (CProvinceColors{0xFF00E500, 0xFF00E500}));
    EXPECT_EQ(Colors(2, kEastmark), (CProvinceColors{0xFF7F7F7F, 0xFF7F7F7F}));
    DeclareWar(kGer, kFra);
    EXPECT_EQ(Colors(2, kEastmark), (CProvinceColors{0xFFB20000, 0xFFB20000}));
    Province(kEastmark).AddCore(Tag(kGer), false);
    // A German core on enemy land changes only the second colour; the primary stays the red of an
    // enemy.
    EXPECT_EQ(Colors(2, kEastmark), (CProvinceColors{0xFFB20000, 0xFF00E500}));
}

TEST_F(MapModeColorsTest, InfrastructureModeStepsByTenthsOfTheTotal)
{
    SetIntel(kWestmark, 1);
    // Levels 2.5 and 5.0 give pure yellow and pure green. Level 0 is black, but 0.5 already starts
    // at red 0x66, which is 0.4 * 255 = 102.
    const struct
    {
        float level;
        std::uint32_t color;
    } cases[] = {{2.5f, 0xFFFFFF00}, {5.0f, 0xFF00FF00}, {0.0f, 0xFF000000}, {0.5f, 0xFF660000}};
    for (const auto& c : cases)
    {
        Province(kWestmark).SetBuildingLevel(Building("roads"), CFixedPoint(c.level), true);
        EXPECT_EQ(Primary(5, kWestmark), c.color) << c.level;
    }
    // The loop leaves the level at 0.5, which showed 0xFF660000 a moment ago, so the black now
    // comes from the missing intel and not from missing roads.
    SetIntel(kWestmark, 0);
    EXPECT_EQ(Primary(5, kWestmark), 0xFF000000u);
}

TEST_F(MapModeColorsTest, IntelModeGreensWithTheLevel)
{
    // Green climbs from 0 over 0x4C and 0xC0 to 0xFF, while red falls from 0x4C to 0x33 after
    // level 0.
    const std::pair<int, std::uint32_t> cases[] = {
        {0, 0xFF4C0000}, {1, 0xFF334C00}, {5, 0xFF33C033}, {9, 0xFF33FF33}};
    for (const auto& [level, color] : cases)
    {
        SetIntel(kWestmark, level);
        EXPECT_EQ(Primary(6, kWestmark), color) << level;
    }
}

TEST_F(MapModeColorsTest, RevoltRiskModeShowsOnlyWhatTheViewerSees)
{
    SetIntel(kEastmark, 3);
    EXPECT_EQ(Primary(12, kEastmark), 0xFF4CE54Cu);
    DeclareWar(kGer, kFra);
    // Germany now controls the French province, and a risk of 7.5 turns the green of a quiet
    // province to red.
    SetHolders(kEastmark, kFra, kGer);
    Province(kEastmark).SetRevoltRisk(CFixedPoint(7.5f), false);
    EXPECT_EQ(Primary(12, kEastmark), 0xFFD84C4Cu);
    // With control back in French hands and intel one step lower, the risk of 7.5 is still set but
    // a neutral light grey is shown.
    SetHolders(kEastmark, kFra, kFra);
    SetIntel(kEastmark, 2);
    EXPECT_EQ(Primary(12, kEastmark), 0xFFE5E5E5u);
}

TEST_F(MapModeColorsTest, StrengthModeCountsUnitsAtTheUnitsLevelAndLeavesTheSea)
{
    CArmy first(4);
    CArmy second(4);
    Place(first, kFra, kEastmark);
    Place(second, kFra, kEastmark);
    SetIntel(kEastmark, 1);
    // Level 1 does not show the units: the province is plain grey although both armies stand
    // there.
    EXPECT_EQ(Primary(9, kEastmark), 0xFF3F3F3Fu);
    SetIntel(kEastmark, 2);
    // The war comes before the second check, which expects a reddish colour. Its red byte is 0.502
    // * 255 = 128.01, cut to 128 or 0x80.
    DeclareWar(kGer, kFra);
    // Two units count 2 of 500: t = 0.502.
    EXPECT_EQ(Primary(9, kEastmark), 0xFF804C4Cu);
    EXPECT_FALSE(GetMapModeColors(9, Province(kOpenSea), m_view).has_value());
}

TEST_F(MapModeColorsTest, SelectionModeLeavesTheTableWithoutSelectedObject)
{
    // The view starts without a selection test, and the mode then returns no colour. Once the
    // function is set, accepted provinces turn green and the others grey.
    EXPECT_FALSE(GetMapModeColors(13, Province(kWestmark), m_view).has_value());
    m_view.selectionAccepts = [](const CProvince& province) { return province.GetId() == kWestmark; };
    EXPECT_EQ(Primary(13, kWestmark), 0xFF7FE57Fu);
    EXPECT_EQ(Primary(13, kEastmark), 0xFF7F7F7Fu);
}

TEST_F(MapModeColorsTest, OwnerAreasTakeTheListColoursInAreaOrderAndGreyBeyondIt)
{
    SetIntel(kWestmark, 2);
    SetIntel(kNorthcape, 2);
    COwnerArea& first = MakeArea({kWestmark});
    COwnerArea& second = MakeArea({kNorthcape});
    Country(kGer).AddOwnerArea(&first);
    Country(kGer).AddOwnerArea(&second);
    std::vector<std::pair<int, std::uint32_t>> painted;
    // Only one colour is given for two areas, so the second has to fall back to grey. The callback
    // records the calls in order, which lets the comparison check the area order too.
    FillOwnerAreaColors(Country(kGer), {CColor(0.0f, 1.0f, 0.0f, 1.0f)},
                        [&](CProvince& province, std::uint32_t color) { painted.emplace_back(province.GetId(), color); });
    const std::vector<std::pair<int, std::uint32_t>> expected = {{kWestmark, 0xFF00FF00}, {kNorthcape, 0xFF7F7F7F}};
    EXPECT_EQ(painted, expected);
    // The country was given plain pointers to the areas, so the test takes them out again before
    // it ends.
    Country(kGer).RemoveOwnerArea(&first);
    Country(kGer).RemoveOwnerArea(&second);
}

// A patrol that reaches every province but Sandreach and takes any target.
class CReachOrder : public CAirPatrol
{
public:
    using CAirPatrol::CAirPatrol;
    bool IsValidTarget(CProvince&) const override { return true; }
    bool IsInRange(const CProvince& province) const override { return province.GetId() != kUnreachable; }

    static constexpr int kUnreachable = 10;
};

TEST_F(MapModeColorsTest, AirOrdersBrightenWhatTheyReachAndMarkTargetsOutOfRangeRed)
{
    // The order class keeps its own number for the province. If the world renumbers Sandreach, the
    // build stops here instead of the range check testing the wrong province.
    static_assert(CReachOrder::kUnreachable == kSandreach);
    CAir wing;
    Place(wing, kGer, kWestmark);
    CReachOrder order(&wing, &Province(kWestmark));
    order.AddTargetProvince(&Province(kNorthcape));
    order.AddTargetProvince(&Province(kSandreach));
    DeclareWar(kGer, kFra);
    // Northcape and Sandreach are both targets, but only Sandreach is out of range and so red.
    // Westmark and Eastmark are in range without being targets, and take a green for own and a red
    // for enemy land.
    const std::pair<int, std::uint32_t> cases[] = {
        {kNorthcape, 0xFF7FCCCC}, {kSandreach, 0xFFFF0000}, {kWestmark, 0xFF99E599}, {kEastmark, 0xFFE59999}};
    for (const auto& [id, color] : cases)
        EXPECT_EQ(GetAirOrderRangeColor(Province(id), wing, order), color) << id;
    // Italy is not at war with Germany, so the same province in the same range loses its red and
    // becomes grey.
    SetHolders(kEastmark, kIta, kIta);
    EXPECT_EQ(GetAirOrderRangeColor(Province(kEastmark), wing, order), 0xFF999999u);
}

} // namespace
