/*
 * Runs the script effects that change provinces, such as cores, revolts, buildings, modifiers,
 * names and fog of war, and checks the world and the log afterwards. A test reads effect text into
 * a block, describes it where the shown line matters, and executes it in a scope that holds a
 * country and often a province. The description is taken before the run, since it tells what is
 * about to change. Several tests repeat an effect that has nothing left to do, or leave out the
 * province, to show that nothing happens then.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "source/common/colourmark.h"
#include "source/config/defines.h"
#include "source/game/gamestate.h"
#include "source/map/provincebuilding.h"
#include "source/map/rebelfaction.h"
#include "source/map/rebeltype.h"
#include "source/modifiers/timedmodifier.h"
#include "tests/source/script/scriptworld.h"

namespace
{

// Germany starts with its capital in Westmark (province 1) and with cores there and in Northcape
// (province 2). The tests use these numbers directly in the effect texts.
class ProvinceEffectsTest : public CLoggedScriptTest
{
protected:
    void SetUp() override
    {
        CLoggedScriptTest::SetUp();
        UseScriptTexts("provincescript.csv");
        // The end date is what the description of a province modifier without a duration shows.
        ReadFromText(*GetDefines(), "end_date = \"1948.1.1\"");
        GetCurrentGameState().SetDate(CKovDate(1936, 3, 7, 12));
        Country(kGer).SetCapital(kWestmark);
        for (int id : {kWestmark, kNorthcape})
            Province(id).AddCore(Tag(kGer), false);
    }

    void TearDown() override
    {
        // Runs after each test, although just one of them loads rebel types.
        DestroyRebelTypeDataBase();
        CLoggedScriptTest::TearDown();
    }

    static CEventScope ProvinceScope(int country, int province)
    {
        CEventScope scope = CountryScope(country);
        scope.SetProvince(province);
        return scope;
    }

    std::string Name(int province) { return Province(province).GetName().GetCharPtr(); }

    void LoadRebelTypes()
    {
        WriteGameFile("common/rebel_types.txt", "anarchist = { spawn_chance = { factor = 1 } }\n"
                                                "patriot = { spawn_chance = { factor = 2 } }\n");
        GetRebelTypeDataBase().Load(OpenDataFile("common/rebel_types.txt"));
    }

    // The description before the run, as an owner shows it.
    static std::string DescribeAndRun(const std::string& text, CEventScope scope)
    {
        CEffect block;
        ReadFromText(block, text);
        // The order matters: once remove_core has run, the core is gone and the same block would
        // describe nothing. The scope is a copy, so the caller's own is left as it was.
        const std::string description = DescribeEffects(block, scope).GetCharPtr();
        block.Execute(scope, 0);
        return description;
    }

    static CKovDate Today() { return GetCurrentGameState().GetDate(); }

    // Reads the first modifier in the province's list, so the province must already have one, and
    // the one asked about has to be at the head.
    CKovDate ExpiryIn(int province)
    {
        return Province(province).GetTimedModifiers().GetHeadData()->GetExpiry();
    }
};

TEST_F(ProvinceEffectsTest, ARunOfNewCoresIsOneLine)
{
    CEffect block;
    ReadFromText(block, "add_core = 5 add_core = 6 add_core = 7");
    const std::string line = DescribeEffects(block, CountryScope(kGer)).GetCharPtr();
    // The comma stands outside the coloured text and the space after it inside, because the colour
    // ends before the comma and starts again before the space.
    const std::string separator = std::string(kColourEnd) + "," + kColourNeutral + " ";
    const std::string names = kColourNeutral + Name(kLakeland) + separator + Name(kEastmark) + separator +
                              Name(kIsle) + kColourEnd;
    EXPECT_NE(line.find(names), std::string::npos) << line;
    // The first line break is also the last character, so three effects in a row have been joined
    // into one line.
    EXPECT_EQ(line.find("\n"), line.size() - 1) << line;
    CEventScope scope = CountryScope(kGer);
    block.Execute(scope, 0);
    for (int id : {kLakeland, kEastmark, kIsle})
        EXPECT_TRUE(Province(id).IsCore(Tag(kGer))) << id;
    // Cores it has already change nothing and show nothing.
    EXPECT_EQ(Run("add_core = 5 add_core = 1", CountryScope(kGer)), "");
}

TEST_F(ProvinceEffectsTest, TheCoreValueNamesACountryOrAProvince)
{
    CEventScope scope = ProvinceScope(kGer, kRiverbend);
    scope.SetFromProvince(kMidfield);
    // A number names the province that gets the core, and the scope supplies the country: Midfield
    // (9) becomes German, though the scope's province is Riverbend.
    Run("add_core = 9", ProvinceScope(kGer, kRiverbend));
    EXPECT_TRUE(Province(kMidfield).IsCore(Tag(kGer)));
    // A tag works the other way round: it names the country, and the core goes to the scope's
    // province, not to the from province that is also set.
    Run("add_core = ITA", scope);
    EXPECT_TRUE(Province(kRiverbend).IsCore(Tag(kIta)));
    Run("add_core = this", ProvinceScope(kFra, kNorthcape));
    EXPECT_TRUE(Province(kNorthcape).IsCore(Tag(kFra)));
    // Without a from province in the scope, "from" adds no core. The same text works below once
    // SetFromProvince has been called.
    Run("add_core = from", ProvinceScope(kIta, kRiverbend));
    EXPECT_FALSE(Province(kMidfield).IsCore(Tag(kIta)));
    CEventScope fromMidfield = ProvinceScope(kIta, kRiverbend);
    fromMidfield.SetFromProvince(kMidfield);
    Run("add_core = from", fromMidfield);
    EXPECT_TRUE(Province(kMidfield).IsCore(Tag(kIta)));
    // A number outside the map is logged and does nothing.
    Run("add_core = 99", CountryScope(kGer));
    // A count of one also shows that the earlier "from" without a province logged nothing.
    EXPECT_EQ(Errors().size(), 1u);
}

TEST_F(ProvinceEffectsTest, RemoveCoreNamesOnlyWhatItRemoves)
{
    // Germany has no core on Lakeland (5), so there is nothing to remove and the description stays
    // empty.
    EXPECT_EQ(DescribeAndRun("remove_core = 5", CountryScope(kGer)), "");
    const std::string line = DescribeAndRun("remove_core = 2", CountryScope(kGer));
    EXPECT_NE(line.find(Name(kNorthcape)), std::string::npos) << line;
    EXPECT_FALSE(Province(kNorthcape).IsCore(Tag(kGer)));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(ProvinceEffectsTest, ARevoltIsManpowerTimesTheValueStrong)
{
    struct CCase
    {
        int manpower;
        const char* value;
        const char* size;
    };
    // Manpower is raw, in thousandths, and the size shown is the whole part of the product: 3.5
    // times 2 is 7, 12.345 times 3 is 37.035 and shows as 37, and a value of 0 gives 0.
    const CCase cases[] = {{3500, "2", "7"}, {12345, "3", "37"}, {3500, "0", "0"}};
    for (const CCase& entry : cases) {
        CFixedPoint manpower;
        manpower.SetRaw(entry.manpower);
        Province(kNorthcape).SetManpower(manpower, false);
        CEffect block;
        ReadFromText(block, std::string("create_revolt = ") + entry.value);
        const std::string line = DescribeEffects(block, ProvinceScope(kGer, kNorthcape)).GetCharPtr();
        EXPECT_NE(line.find(std::string(kColourBad) + entry.size + kColourEnd), std::string::npos) << line;
    }
}

TEST_F(ProvinceEffectsTest, RebelsRiseAndTheRiskReturnsToZero)
{
    LoadRebelTypes();
    Province(kNorthcape).SetRevoltRisk(CFixedPoint(4), false);
    // A reference to the live list, so GetSize below sees the factions added by the runs.
    const CList<CRebelFaction*>& factions = GetCurrentGameState().GetRebelFactions();
    const int before = factions.GetSize();
    Run("create_revolt = 1", ProvinceScope(kGer, kNorthcape));
    EXPECT_EQ(Province(kNorthcape).GetBaseRevoltRisk(), CFixedPoint());
    EXPECT_EQ(factions.GetSize(), before + 1);
    // A rebel type's name raises its own kind.
    const std::string line = Run("anarchist = 2", ProvinceScope(kGer, kNorthcape));
    EXPECT_NE(line.find(GetRebelTypeDataBase().Find("anarchist")->GetTitle().GetCharPtr()), std::string::npos)
        << line;
    // Nothing happens without a province.
    Run("create_revolt = 1", CountryScope(kGer));
    // One faction came from create_revolt and one from anarchist. The last run has a country but
    // no province and adds none.
    EXPECT_EQ(factions.GetSize(), before + 2);
}

TEST_F(ProvinceEffectsTest, RevoltRiskStopsAtZero)
{
    Province(kNorthcape).SetRevoltRisk(CFixedPoint(2), false);
    Run("revolt_risk = 1.5", ProvinceScope(kGer, kNorthcape));
    // 2 plus 1.5 is 3.5, raw 3500. Taking off 10 would give -6.5, which is held at zero.
    EXPECT_EQ(Province(kNorthcape).GetBaseRevoltRisk().GetRaw(), 3500);
    Run("revolt_risk = -10", ProvinceScope(kGer, kNorthcape));
    EXPECT_EQ(Province(kNorthcape).GetBaseRevoltRisk(), CFixedPoint());
}

TEST_F(ProvinceEffectsTest, BuildingsStayWithinTheirLevels)
{
    const CBuilding* fort = Building("fort");
    // Looks the building up again at each call, so every check sees the size after the latest run.
    // One level is 1000 raw.
    auto built = [&] { return Province(kNorthcape).GetProvinceBuilding(fort)->GetSize().GetRaw(); };
    const std::string line = Run("fort = 2", ProvinceScope(kGer, kNorthcape));
    EXPECT_EQ(built(), 2000);
    EXPECT_NE(line.find(Name(kNorthcape) + ": 2 levels"), std::string::npos) << line;
    // From 2 levels, -5 would lead to -3, so the size stops at 0. The 500 further down stops at
    // the building's maximum in the same way.
    Run("fort = -5", ProvinceScope(kGer, kNorthcape));
    EXPECT_EQ(built(), 0);
    Run("fort = 500", ProvinceScope(kGer, kNorthcape));
    EXPECT_EQ(built(), fort->GetMaxLevel() * 1000);
    Run("fort = 3", CountryScope(kGer));
    // Without a province in the scope the effect does not fall back on the capital: Westmark's
    // fort stays at zero.
    EXPECT_EQ(Province(kWestmark).GetProvinceBuilding(fort)->GetSize(), CFixedPoint());
}

TEST_F(ProvinceEffectsTest, ATimedProvinceModifierEndsAfterItsDays)
{
    Run("add_province_modifier = { name = unrest duration = 30 }", ProvinceScope(kGer, kNorthcape));
    CKovDate end = Today();
    // 30 days of 24 hours are 720 hours, counted from the current date with its hour.
    end.AddHours(720);
    EXPECT_EQ(ExpiryIn(kNorthcape), end);
    // One it has already changes nothing and shows nothing.
    EXPECT_EQ(Run("add_province_modifier = { name = unrest duration = 5 }", ProvinceScope(kGer, kNorthcape)), "");
    // The second effect asked for 5 days, yet the expiry of the first one stands: a modifier
    // already there is neither shortened nor added twice.
    EXPECT_EQ(ExpiryIn(kNorthcape), end);

    Run("add_province_modifier = { name = unrest duration = -1 }", ProvinceScope(kGer, kMidfield));
    // A duration of -1 is not counted from today, which would give a date in 1936. The expiry lies
    // in year 1 instead.
    EXPECT_EQ(ExpiryIn(kMidfield).GetYear(), 1);

    CEffect block;
    ReadFromText(block, "add_province_modifier = { name = unrest }");
    const std::string line = DescribeEffects(block, ProvinceScope(kGer, kRiverbend)).GetCharPtr();
    EXPECT_NE(line.find(GetDefines()->GetEndDate().ToDisplayText().GetCharPtr()), std::string::npos) << line;
    CEventScope riverbend = ProvinceScope(kGer, kRiverbend);
    block.Execute(riverbend, 0);
    EXPECT_TRUE(Province(kRiverbend).HasProvinceModifier(GetStaticModifierDataBase().GetModifier("unrest")));
    CKovDate later = Today();
    later.AddHours(1);
    GetCurrentGameState().SetDate(later);
    // The date is moved on before the modifiers are recalculated. One hour is enough for a
    // modifier that was given no duration.
    Province(kRiverbend).RecalculateModifiers();
    EXPECT_FALSE(Province(kRiverbend).HasProvinceModifier(GetStaticModifierDataBase().GetModifier("unrest")));
}

TEST_F(ProvinceEffectsTest, ModifiersComeAndGoWithTheirNames)
{
    const CStaticModifier* industry = GetStaticModifierDataBase().GetModifier("industry");
    Run("add_country_modifier = { name = industry duration = 10 }", CountryScope(kGer));
    EXPECT_TRUE(Country(kGer).HasCountryModifier(industry));
    EXPECT_NE(DescribeAndRun("remove_country_modifier = industry", CountryScope(kGer)), "");
    EXPECT_FALSE(Country(kGer).HasCountryModifier(industry));
    // The same text was described with some words two lines up, while Germany still had the
    // modifier. Now that it is gone, nothing is shown.
    EXPECT_EQ(DescribeAndRun("remove_country_modifier = industry", CountryScope(kGer)), "");
    Run("add_province_modifier = { name = industry duration = 10 }", ProvinceScope(kGer, kNorthcape));
    Run("remove_province_modifier = industry", ProvinceScope(kGer, kNorthcape));
    EXPECT_FALSE(Province(kNorthcape).HasProvinceModifier(industry));
    EXPECT_TRUE(Errors().empty());
    Run("add_country_modifier = { name = calm } remove_province_modifier = calm", CountryScope(kGer));
    const std::vector<std::string> errors = Errors();
    // Both effects name the unknown modifier, and each logs one line. The log was checked to be
    // empty just before, so the count is exact.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("Unknown modifier-type 'calm'."), std::string::npos) << errors[0];
}

TEST_F(ProvinceEffectsTest, CapitalNameAndFogOfWar)
{
    EXPECT_EQ(DescribeAndRun("capital = 1", CountryScope(kGer)), "");
    Run("capital = 2", CountryScope(kGer));
    // The true and the current capital both follow the effect.
    EXPECT_EQ(Country(kGer).GetTrueCapital(), kNorthcape);
    EXPECT_EQ(Country(kGer).GetCapital(), kNorthcape);

    // A copy of the name, which has to be taken before the run: the description speaks of the old
    // name, while the province has the new one afterwards.
    const std::string old = Name(kNorthcape);
    const std::string line = DescribeAndRun("change_province_name = Nordkap", ProvinceScope(kGer, kNorthcape));
    EXPECT_NE(line.find(old), std::string::npos) << line;
    EXPECT_EQ(Name(kNorthcape), "Nordkap");

    Run("remove_fow = 3", ProvinceScope(kFra, kNorthcape));
    // The scope's province leads to its owner, Germany, whose fog is lifted, and the scope's
    // country, France, is the one it is lifted for. France's own fog stays.
    EXPECT_TRUE(Country(kGer).HasFogOfWarRemovedFor(kFra));
    EXPECT_FALSE(Country(kFra).HasFogOfWarRemovedFor(kFra));
}

} // namespace
