/*
 * Checks how a province gathers its modifier totals from buildings, terrain, holders, policies,
 * blockades, scaled copies and timed modifiers. Each static modifier feeds a type of its own, so a
 * total shows which source was counted and how often. Some setters bring the totals up to date
 * themselves, while other changes show only after RecalculateModifiers, and tests read a total
 * without that call where the difference matters. The later tests cover values that depend on the
 * totals: the kept infrastructure, and the radar level with the owner's list of radar provinces.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "source/economy/occupation.h"
#include "source/map/provincebuilding.h"
#include "source/modifiers/modifiertype.h"
#include "source/modifiers/timedmodifier.h"
#include "source/units/unit.h"
#include "tests/source/map/provinceworld.h"
#include "tests/source/units/unitbuilder.h"

namespace {

// The static modifiers of the fixture each set one type of their own to 1.
constexpr int kOverseas = kModifierDissent;
constexpr int kBlockaded = kModifierNationalUnity;
constexpr int kCore = kModifierAlignTowards;
constexpr int kCoastal = kModifierDriftSpeed;
constexpr int kNonCoastal = kModifierSuseptibility;
constexpr int kCoastalSea = kModifierIncorporateCost;
constexpr int kNoAdjacentControlled = kModifierTerritorialPride;
constexpr int kLandProvince = kModifierEspionageBonus;
constexpr int kSeaZone = kModifierThreatImpact;
// This one and the next two are scaled by a value of the province, so their totals are not simply
// 0 or 1.
constexpr int kRevoltRiskCopy = kModifierLocalIc;
constexpr int kManpowerCopy = kModifierIc;
constexpr int kNationalismCopy = kModifierWarExhaustion;
// Fed by the occupation policy that a test makes itself, not by a static modifier.
constexpr int kOccupation = kModifierNeutralityChange;

class ProvinceModifiersTest : public CProvinceWorldTest
{
protected:
    // Rebuilds before reading. Use GetModifierTotal alone to see what the province holds without a
    // rebuild.
    CFixedPoint Total(int id, int type)
    {
        Province(id).RecalculateModifiers();
        return Province(id).GetModifierTotal(type);
    }
};

TEST_F(ProvinceModifiersTest, BuildingsAddTheirEffectAtTheCurrentLevel)
{
    CProvince& province = Province(kWestmark);
    province.SetBuildingLevel(Building("roads"), CFixedPoint(3), false);
    province.GetProvinceBuilding(Building("roads"))->SetLevel(CFixedPoint(2.5f));
    // The last change before the totals are read, with no recalculation in between, so this call
    // must bring in the roads' level of 2.5 as well.
    province.SetBuildingLevel(Building("fort"), CFixedPoint(2), true);
    // Each level of roads is worth 0.2, so the damaged level of 2.5 gives 0.5.
    EXPECT_EQ(province.GetModifierTotal(kModifierInfrastructure), CFixedPoint(0.5f));
    EXPECT_EQ(province.GetProvinceBuilding(Building("roads"))->value, CFixedPoint(0.5f));
    EXPECT_EQ(province.GetModifierTotal(kModifierFortLevel), CFixedPoint(2));
    // The base goes by the built size: 3 times 0.2 is 0.6, kept as 600. The current level would
    // have given 500.
    EXPECT_EQ(province.GetInfrastructureBase(), 600);
    // Only the coastal and land province modifiers are sources.
    EXPECT_EQ(province.GetModifiers().GetSources().GetSize(), 2);
}

TEST_F(ProvinceModifiersTest, TheTemplateTellsCoastAndSea)
{
    const struct Case
    {
        int id;
        // The types expected to total 1; each of the others tested must be 0, so a modifier added
        // by mistake fails too.
        std::vector<int> added;
    } cases[] = {
        {kWestmark, {kCoastal, kLandProvince}},
        {0, {kNonCoastal, kLandProvince}},
        {kOpenSea, {kCoastalSea, kSeaZone}},
        {kStillLake, {kCoastalSea, kSeaZone}},
    };
    for (const Case& c : cases) {
        Province(c.id).RecalculateModifiers();
        for (int type : {kCoastal, kNonCoastal, kCoastalSea, kLandProvince, kSeaZone}) {
            const bool added = std::find(c.added.begin(), c.added.end(), type) != c.added.end();
            EXPECT_EQ(Province(c.id).GetModifierTotal(type), CFixedPoint(added ? 1 : 0)) << c.id << " " << type;
        }
    }
}

TEST_F(ProvinceModifiersTest, CoreNeighboursAndOccupation)
{
    SetHolders(kWestmark, kGer, 0);
    EXPECT_EQ(Total(kWestmark, kNoAdjacentControlled), CFixedPoint(1));
    SetHolders(kWestmark, kGer, kGer);
    EXPECT_EQ(Total(kWestmark, kNoAdjacentControlled), CFixedPoint(1));
    SetHolders(kNorthcape, kFra, kGer);
    // Northcape is French-owned but under German control, and that is enough: control of the
    // neighbour counts, not ownership.
    EXPECT_EQ(Total(kWestmark, kNoAdjacentControlled), CFixedPoint());
    EXPECT_EQ(Total(kOpenSea, kNoAdjacentControlled), CFixedPoint());

    Province(kWestmark).AddCore(Tag(kIta), false);
    // An Italian core means nothing to a German holder; only the holder's own core counts.
    EXPECT_EQ(Total(kWestmark, kCore), CFixedPoint());
    Province(kWestmark).AddCore(Tag(kGer), false);
    EXPECT_EQ(Total(kWestmark, kCore), CFixedPoint(1));

    COccupationPolicy policy("military_administration", 1);
    SetValues(policy, "neutrality_change = 1");
    Country(kFra).GetRelation(Tag(kGer))->SetOccupationPolicy(&policy);
    // The rebels get the same policy, so the zero at the end comes from their being rebels and not
    // from a missing policy.
    Country(kReb).GetRelation(Tag(kGer))->SetOccupationPolicy(&policy);
    // The owner controls its own province, so there is no occupation to apply a policy to.
    EXPECT_EQ(Total(kWestmark, kOccupation), CFixedPoint());
    SetHolders(kWestmark, kGer, kFra);
    EXPECT_EQ(Total(kWestmark, kOccupation), CFixedPoint(1));
    SetHolders(kWestmark, kGer, kReb);
    EXPECT_EQ(Total(kWestmark, kOccupation), CFixedPoint());
}

// GER's acting capital is Northcape in the north; Riverbend lies in the
// south, in an area of its own, with a port on the Open Sea.
TEST_F(ProvinceModifiersTest, OverseasProvincesWithoutAFreePortAreBlockaded)
{
    for (int id : {kWestmark, kNorthcape, kHighcrag, kRiverbend, kMidfield})
        SetHolders(id, kGer, kGer);
    // The area of the acting capital, which sets what counts as overseas.
    MakeArea({kNorthcape, kWestmark});
    MakeArea({kHighcrag});
    COwnerArea& south = MakeArea({kRiverbend});
    Country(kGer).SetActingCapitalId(kNorthcape);

    EXPECT_EQ(Total(kWestmark, kOverseas), CFixedPoint());
    // Highcrag has an area of its own too, so a separate area alone does not make a province
    // overseas.
    EXPECT_EQ(Total(kHighcrag, kOverseas), CFixedPoint());
    EXPECT_EQ(Total(kRiverbend, kOverseas), CFixedPoint(1));
    EXPECT_EQ(Total(kRiverbend, kBlockaded), CFixedPoint(1));

    south.AddProvince(&Province(kMidfield));
    // The link has two ends: the area lists the province, and the province points to its area.
    // Both are set by hand here.
    Province(kMidfield).SetOwnerArea(&south);
    Province(kMidfield).SetBuildingLevel(Building("naval_base"), CFixedPoint(1), false);
    // A port anywhere in the area frees all of it, so Midfield's base lifts the blockade of
    // Riverbend.
    EXPECT_EQ(Total(kRiverbend, kBlockaded), CFixedPoint());
    // Taken away again so that the next step depends on Riverbend's own port alone.
    Province(kMidfield).SetBuildingLevel(Building("naval_base"), CFixedPoint(), false);

    Province(kRiverbend).SetBuildingLevel(Building("naval_base"), CFixedPoint(1), false);
    EXPECT_EQ(Total(kRiverbend, kBlockaded), CFixedPoint());
    DeclareWar(kGer, kFra);
    CNavy fleet;
    fleet.SetOwner(Tag(kFra));
    AddSubUnits(fleet, 2);
    Province(kOpenSea).GetUnits().AddTail(&fleet);
    // The fleet was put straight into the sea's unit list, so the blockade is brought up to date
    // by hand before the totals are rebuilt.
    Province(kRiverbend).UpdateBlockade();
    EXPECT_EQ(Total(kRiverbend, kBlockaded), CFixedPoint(1));
    Province(kRiverbend).SetBuildingLevel(Building("naval_base"), CFixedPoint(), false);
    // No port and a blockaded port each gave 1 above. With the port lost after the blockade was
    // set, and no further update of it, the two add up.
    EXPECT_EQ(Total(kRiverbend, kBlockaded), CFixedPoint(2));
}

// The scaled copy of "revolt_risk" is made before the timed modifiers join.
TEST_F(ProvinceModifiersTest, RevoltRiskCopyTakesTheTotalsBuiltBeforeIt)
{
    SetHolders(kWestmark, kGer, kGer);
    SetValues(Country(kGer).GetGlobalModifier(), "global_revolt_risk = 1.5");
    Province(kWestmark).AddTimedModifier("unrest", -1);
    // Only the country's 1.5 is in the copy. The effective risk also has the 2 from "unrest",
    // which makes 3.5.
    EXPECT_EQ(Province(kWestmark).GetModifierTotal(kRevoltRiskCopy), CFixedPoint(1.5f));
    EXPECT_EQ(Province(kWestmark).GetEffectiveRevoltRisk(), CFixedPoint(3.5f));
    const int sources = Province(kWestmark).GetModifiers().GetSources().GetSize();

    SetValues(Country(kGer).GetGlobalModifier(), "global_revolt_risk = -1");
    EXPECT_EQ(Total(kWestmark, kRevoltRiskCopy), CFixedPoint());
    // A total below zero makes no copy at all, rather than one of size 0, so there is one source
    // less.
    EXPECT_EQ(Province(kWestmark).GetModifiers().GetSources().GetSize(), sources - 1);
}

TEST_F(ProvinceModifiersTest, ManpowerAndNationalismAreScaledCopies)
{
    SetHolders(kWestmark, kGer, kGer);
    Province(kWestmark).SetManpower(CFixedPoint(4), false);
    Province(kWestmark).SetNationalism(CFixedPoint(2));
    // The copy is half the manpower: 4 gives 2. Nationalism is taken as it is.
    EXPECT_EQ(Total(kWestmark, kManpowerCopy), CFixedPoint(2));
    EXPECT_EQ(Province(kWestmark).GetModifierTotal(kNationalismCopy), CFixedPoint(2));
    Province(kWestmark).AddCore(Tag(kGer), false);
    // A core of the owner switches the nationalism copy off, although the value of 2 is still set.
    EXPECT_EQ(Total(kWestmark, kNationalismCopy), CFixedPoint());
    SetHolders(kNorthcape, kGer, kFra);
    Province(kNorthcape).SetNationalism(CFixedPoint(-1));
    // A negative value has no effect while France occupies the province; once Germany holds it
    // again, the full -1 counts.
    EXPECT_EQ(Total(kNorthcape, kNationalismCopy), CFixedPoint());
    SetHolders(kNorthcape, kGer, kGer);
    EXPECT_EQ(Total(kNorthcape, kNationalismCopy), CFixedPoint(-1));
}

TEST_F(ProvinceModifiersTest, TimedModifiersExpireAfterTheirDate)
{
    GetCurrentGameState().SetDate(CKovDate(1936, 1, 1));
    CProvince& province = Province(kWestmark);
    province.AddTimedModifier("radar", -1);
    // The second argument is the duration in days: -1 lasts for good, 0 ends with the current hour
    // and 1 lasts a day longer.
    province.AddTimedModifier("mines", 0);
    province.AddTimedModifier("partisans", 1);
    province.AddTimedModifier("no such modifier", 5);
    // The unknown name is dropped without an entry, so four calls leave three.
    EXPECT_EQ(province.GetTimedModifiers().GetSize(), 3);
    EXPECT_EQ(province.GetModifierTotal(kModifierLocalMetal), CFixedPoint(0.25f));

    GetCurrentGameState().SetDate(CKovDate(1936, 1, 1, 1));
    // One hour later "mines" has lapsed, while "partisans" still has the rest of its day.
    EXPECT_EQ(Total(kWestmark, kModifierLocalMetal), CFixedPoint());
    EXPECT_EQ(province.GetModifierTotal(kModifierLocalPartisanSupport), CFixedPoint(2));
    GetCurrentGameState().SetDate(CKovDate(1940, 1, 1));
    EXPECT_EQ(Total(kWestmark, kModifierLocalPartisanSupport), CFixedPoint());
    EXPECT_EQ(province.GetModifierTotal(kModifierRadarLevel), CFixedPoint(1));
    // Expired modifiers leave the list as well as the totals, and only "radar" remains.
    EXPECT_EQ(province.GetTimedModifiers().GetSize(), 1);

    CStaticModifier* radar = GetStaticModifierDataBase().GetModifier("radar");
    EXPECT_TRUE(province.HasProvinceModifier(radar));
    province.RemoveTimedModifiersOf(radar);
    EXPECT_FALSE(province.HasProvinceModifier(radar));
    // Removal changes the list at once but not the totals; the radar level is gone only after the
    // rebuild on the next line.
    EXPECT_EQ(province.GetModifierTotal(kModifierRadarLevel), CFixedPoint(1));
    EXPECT_EQ(Total(kWestmark, kModifierRadarLevel), CFixedPoint());
}

// The infrastructure the province keeps against the one its totals give, after
// each change of the totals: buildings, timed and named modifiers, a clear.
TEST_F(ProvinceModifiersTest, KeptInfrastructureFollowsEveryChangeOfTheTotals)
{
    GetCurrentGameState().SetDate(CKovDate(1936, 1, 1));
    CProvince& province = Province(kWestmark);
    // Works the value out afresh from the totals, to be held against the one the province keeps:
    // the base times one plus the local and global shares, within 0.01 and 1.
    const auto fromTotals = [&province] {
        const CFixedPoint infrastructure = province.GetModifierTotal(kModifierInfrastructure)
            * (CFixedPoint(1) + province.GetModifierTotal(kModifierLocalInfrastructure)
                + province.GetModifierTotal(kModifierGlobalInfrastructure));
        return std::clamp(infrastructure, CFixedPoint(0.01f), CFixedPoint(1));
    };
    // The steps build on each other and must run in this order. The numbers fit roads at 0.2 a
    // level, highways at +0.25 and rubble at -0.5: 0.8 x 1.25 = 1, then 0.8 x 0.75 = 0.6. Two days
    // later only the rubble has run out. After the clear, the last change rebuilds everything,
    // highways included: 0.2 x 1.25 = 0.25.
    const struct Step
    {
        const char* what;
        std::function<void()> change;
        CFixedPoint infrastructure;
    } steps[] = {
        {"new", [] {}, CFixedPoint(0.01f)},
        {"roads", [&] { province.SetBuildingLevel(Building("roads"), CFixedPoint(4), true); }, CFixedPoint(0.8f)},
        {"highways", [&] { province.AddTimedModifier("highways", 5); }, CFixedPoint(1)},
        {"rubble", [&] { province.AddTimedModifier("rubble", 1); }, CFixedPoint(0.6f)},
        {"rebuilt", [&] { province.RecalculateModifiers(); }, CFixedPoint(0.6f)},
        {"expired", [&] {
             GetCurrentGameState().SetDate(CKovDate(1936, 1, 3));
             province.RecalculateModifiers();
         }, CFixedPoint(1)},
        {"cleared", [&] { province.ClearModifierTotals(); }, CFixedPoint(0.01f)},
        {"roads lost", [&] { province.SetBuildingLevel(Building("roads"), CFixedPoint(1), true); }, CFixedPoint(0.25f)},
    };
    for (const Step& step : steps) {
        step.change();
        // Checked against the formula and a fixed number, so an error shared by province and
        // totals shows up too.
        EXPECT_EQ(province.GetInfrastructure(), fromTotals()) << step.what;
        EXPECT_EQ(province.GetInfrastructure(), step.infrastructure) << step.what;
    }
}

TEST_F(ProvinceModifiersTest, RadarLevelKeepsTheOwnersRadarList)
{
    SetHolders(kWestmark, kGer, kGer);
    Province(kWestmark).SetBuildingLevel(Building("radar_station"), CFixedPoint(1), true);
    // A second rebuild with the station in place must not list the province twice.
    Province(kWestmark).RecalculateModifiers();
    ASSERT_EQ(Country(kGer).GetRadarProvinces().GetSize(), 1);
    EXPECT_EQ(Country(kGer).GetRadarProvinces().GetHeadData(), kWestmark);
    EXPECT_EQ(Province(kWestmark).GetRadarLevel(), CFixedPoint(1));
    Province(kWestmark).SetBuildingLevel(Building("radar_station"), CFixedPoint(), true);
    // Losing the level takes the province off the list at once, without a separate rebuild.
    EXPECT_TRUE(Country(kGer).GetRadarProvinces().IsEmpty());

    Province(kOpenSea).SetBuildingLevel(Building("radar_station"), CFixedPoint(1), true);
    // A station at sea gives no radar level.
    EXPECT_EQ(Province(kOpenSea).GetRadarLevel(), CFixedPoint());
}

} // namespace
