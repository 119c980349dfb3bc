/*
 * Runs script effects that change the numbers of a country or a province, then compares the stored
 * result, the text that Run returns, or both. Tests set or record a starting value, run the script
 * and read the same object again, so successive runs within a test build on each other. The
 * fixture's helpers supply a scope with both a country and a province, the expected localised line
 * and direct access to a stockpile.
 */
#include <gtest/gtest.h>

#include <string>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/text/internationalizedtext.h"
#include "morvanelib/text/textdatabase.h"
#include "source/common/colourmark.h"
#include "source/config/settings.h"
#include "source/country/country.h"
#include "source/economy/goodspool.h"
#include "source/map/province.h"
#include "source/modifiers/modifier.h"
#include "source/modifiers/modifiertype.h"
#include "source/units/subunit.h"
#include "tests/source/script/scriptworld.h"

namespace
{

// Takes thousandths, so Raw(2500) is 2.5 and Raw(200) is 0.2. Fractions are stated exactly this
// way, without passing through a float.
CFixedPoint Raw(int raw)
{
    CFixedPoint value;
    value.SetRaw(raw);
    return value;
}

class CountryValueEffectsTest : public CLoggedScriptTest
{
protected:
    // With both set, goods such as crude_oil go to the province and leave the country's stockpile
    // alone, while national effects still need the country.
    CEventScope ProvinceScope(int country, int province)
    {
        CEventScope scope = CountryScope(country);
        scope.SetProvince(province);
        return scope;
    }

    // Builds the expected text from the same text database and key, so the tests hold for whatever
    // wording is loaded.
    static std::string Line(const char* key, const char* variable, int value)
    {
        CInternationalizedText text = GetText(CSourceLocation(__FILE__, __LINE__), key);
        text.AddInt(variable, value);
        return text.GetString(GetSettings()->GetGuiBlock()).GetCharPtr();
    }

    // Returns the country's own pool by reference, so Add changes the real stockpile and a later
    // Get sees what an effect did to it.
    static CGoodsPool& Stockpile(int country) { return *Country(country).GetPool(); }
};

TEST_F(CountryValueEffectsTest, GoodsAreAddedUnclampedToTheStockpileOrTheProvince)
{
    struct
    {
        const char* text;
        int category;
        int expectedRaw;
    } const cases[] = {
        {"money = -1000", kGoodsMoney, -700000},
        {"money = 2.5", kGoodsMoney, 302000},
        {"crude_oil = 10", kGoodsCrudeOil, 310000},
        {"metal = -5 energy = 0", kGoodsMetal, 295000},
        {"rare_materials = 7", kGoodsRareMaterials, 307000},
        {"supplies = 1", kGoodsSupplies, 301000},
        {"energy = 4", kGoodsEnergy, 304000},
    };
    for (const auto& row : cases) {
        // Add works on a difference, so adding 300 minus the current amount brings the good to
        // exactly 300, whatever earlier rows left. "money = -1000" then ends at -700, raw -700000,
        // which shows that there is no floor at zero.
        Stockpile(kGer).Add(row.category, Raw(300000) - Stockpile(kGer).Get(row.category));
        Run(row.text, CountryScope(kGer));
        EXPECT_EQ(Stockpile(kGer).Get(row.category).GetRaw(), row.expectedRaw) << row.text;
    }
    const CFixedPoint before = Stockpile(kFra).Get(kGoodsMoney);
    CEventScope provinceOnly(0);
    Run("money = 50 metal = 50", provinceOnly);
    EXPECT_EQ(Stockpile(kFra).Get(kGoodsMoney), before);
}

TEST_F(CountryValueEffectsTest, AProvinceGetsRawMaterialsAsProductionAndMoneyInItsPool)
{
    CProvince& westmark = Province(kWestmark);
    // The starting amounts come from the loaded world, so they are read first and the checks
    // compare against a change of 10.
    const CFixedPoint stockpiledOil = Stockpile(kGer).Get(kGoodsCrudeOil);
    const CFixedPoint producing = westmark.GetMaxProducing().Get(kGoodsCrudeOil);
    const CFixedPoint supplies = westmark.GetPool().Get(kGoodsSupplies);
    Run("crude_oil = 10 supplies = 10", ProvinceScope(kGer, kWestmark));
    EXPECT_EQ(westmark.GetMaxProducing().Get(kGoodsCrudeOil), producing + CFixedPoint(10));
    EXPECT_EQ(westmark.GetPool().Get(kGoodsSupplies), supplies + CFixedPoint(10));
    EXPECT_EQ(Stockpile(kGer).Get(kGoodsCrudeOil), stockpiledOil);
}

TEST_F(CountryValueEffectsTest, NationalUnityIsScaledByItsModifierAndKeptWithinBounds)
{
    // The modifier of 0.2 gives a factor of 1.2: 5 becomes 6, unity goes from 50 to 56, and the
    // line shows the scaled 6 rather than the 5 in the script.
    Country(kGer).GetGlobalModifier().AddValue(CModifierEntry(Raw(200), GetModifierDefinition(kModifierNationalUnityEffect)));
    Country(kGer).SetNationalUnity(CFixedPoint(50));
    EXPECT_EQ(Run("national_unity = 5", CountryScope(kGer)), Line("ADD_UNITY_EFFECT", "VALUE", 6));
    EXPECT_EQ(Country(kGer).GetNationalUnity(), CFixedPoint(56));
    Run("national_unity = 200", CountryScope(kGer));
    EXPECT_EQ(Country(kGer).GetNationalUnity(), CFixedPoint(100));
    // The bounds limit the stored unity, not the text: -200 * 1.2 is shown as -240 although unity
    // only falls from 100 to its lower bound of 1.
    EXPECT_EQ(Run("national_unity = -200", CountryScope(kGer)), Line("REMOVE_UNITY_EFFECT", "VALUE", -240));
    EXPECT_EQ(Country(kGer).GetNationalUnity(), CFixedPoint(1));
    // In thousandths this is 2147483000, just below the 32-bit limit of 2147483647, and the factor
    // of 1.2 takes it past that limit. Unity must still stop at 100 instead of wrapping round to a
    // fall.
    Run("national_unity = 2147483", CountryScope(kGer));
    EXPECT_EQ(Country(kGer).GetNationalUnity(), CFixedPoint(100));
}

// An effect modifier of -1 scales every change to nothing.
TEST_F(CountryValueEffectsTest, NationalUnityHoldsUnderAUnityEffectOfMinusOne)
{
    // The factor is 1 - 1 = 0. The starting 50 lies away from both bounds, 1 and 100, so a
    // leftover change in either direction would show.
    const CModifierEntry minusOne(CFixedPoint(-1), GetModifierDefinition(kModifierNationalUnityEffect));
    Country(kGer).GetGlobalModifier().AddValue(minusOne);
    Country(kGer).SetNationalUnity(CFixedPoint(50));
    for (const char* effect : {"national_unity = 5", "national_unity = -200", "national_unity = 2147483"}) {
        Run(effect, CountryScope(kGer));
        EXPECT_EQ(Country(kGer).GetNationalUnity(), CFixedPoint(50)) << effect;
    }
}

TEST_F(CountryValueEffectsTest, ManpowerNeverFallsBelowZero)
{
    Country(kGer).SetManpower(CFixedPoint(3));
    Run("manpower = -5", CountryScope(kGer));
    EXPECT_EQ(Country(kGer).GetManpower(), CFixedPoint());
    Run("manpower = 2.5", CountryScope(kGer));
    EXPECT_EQ(Country(kGer).GetManpower(), Raw(2500));

    CProvince& westmark = Province(kWestmark);
    westmark.SetManpower(CFixedPoint(3), false);
    const int entries = westmark.GetHistory().GetEntryCount();
    Run("change_manpower = -5", ProvinceScope(kGer, kWestmark));
    EXPECT_EQ(westmark.GetManpower(), CFixedPoint());
    // A change that is cut short at zero is still recorded, as one history entry.
    EXPECT_EQ(westmark.GetHistory().GetEntryCount(), entries + 1);
    // This effect needs a province in the scope; with the country alone the province keeps its 0.
    Run("change_manpower = 5", CountryScope(kGer));
    EXPECT_EQ(westmark.GetManpower(), CFixedPoint());
}

TEST_F(CountryValueEffectsTest, ManpowerLinesShowTheStrengthColouredBySign)
{
    const std::string text = Run("manpower = -2", CountryScope(kGer));
    // The key and the colour carry the sign, so the amount is formatted as 2 and not as -2.
    const std::string shown = std::string(kColourBad) + FormatStrengthText(CFixedPoint(2)).GetCharPtr() + kColourEnd;
    CInternationalizedText expected = GetText(CSourceLocation(__FILE__, __LINE__), "REMOVE_MANPOWER_EFFECT");
    expected.AddString("VALUE", shown.c_str());
    EXPECT_EQ(text, expected.GetString(GetSettings()->GetGuiBlock()).GetCharPtr());
}

TEST_F(CountryValueEffectsTest, GoodsLinesPickTheirKeyByPlaceAndSign)
{
    EXPECT_EQ(Run("money = -1000", CountryScope(kGer)), Line("REMOVE_MONEY_EFFECT", "VALUE", -1000));
    // Zero picks the REMOVE key, just as a negative amount does.
    EXPECT_EQ(Run("metal = 0", CountryScope(kGer)), Line("REMOVE_METAL_EFFECT", "VALUE", 0));
    // With a province in the scope the line has a key of its own and names the province as well as
    // the amount.
    CInternationalizedText province = GetText(CSourceLocation(__FILE__, __LINE__), "ADD_PROVINCE_CRUDE_OIL_EFFECT");
    province.AddInt("VALUE", 10);
    province.AddString("PROVINCE", Province(kWestmark).GetName());
    EXPECT_EQ(Run("crude_oil = 10", ProvinceScope(kGer, kWestmark)),
              province.GetString(GetSettings()->GetGuiBlock()).GetCharPtr());
}

TEST_F(CountryValueEffectsTest, ExhaustionNeutralityAndDissentStopAtZeroAndZeroChangesNothing)
{
    CCountry& germany = Country(kGer);
    const int entries = germany.GetHistory().GetEntryCount();
    Run("neutrality = 0 dissent = 0", CountryScope(kGer));
    EXPECT_EQ(germany.GetHistory().GetEntryCount(), entries);
    // The four effects run in order, so neutrality first rises by 20 and then drops to its floor
    // of 0. Together they add only two history entries.
    Run("neutrality = 20 neutrality = -200 war_exhaustion = 2.5 dissent = 3", CountryScope(kGer));
    EXPECT_EQ(germany.GetNeutrality(), CFixedPoint());
    EXPECT_EQ(germany.GetHistory().GetEntryCount(), entries + 2);
    EXPECT_EQ(germany.GetWarExhaustion(), Raw(2500));
    EXPECT_EQ(germany.GetDissent(), CFixedPoint(3));
    Run("war_exhaustion = -5 dissent = -4", CountryScope(kGer));
    EXPECT_EQ(germany.GetWarExhaustion(), CFixedPoint());
    EXPECT_EQ(germany.GetDissent(), CFixedPoint());
    CEventScope provinceOnly(0);
    provinceOnly.SetProvince(kWestmark);
    Run("neutrality = 5 dissent = 5 war_exhaustion = 5", provinceOnly);
    // The scope's country is tag 0, and the dissent must not end up stored there either.
    EXPECT_EQ(Country(0).GetDissent(), CFixedPoint());
}

TEST_F(CountryValueEffectsTest, DissentShowsTheAmountWithoutSignAndNeutralityWithIt)
{
    CInternationalizedText dissent = GetText(CSourceLocation(__FILE__, __LINE__), "REMOVE_DISSENT_EFFECT");
    // The amount is passed as "3" because the REMOVE key already says it falls, whereas the
    // neutrality line below gets "-3" and the country's name.
    dissent.AddString("VALUE", "3");
    EXPECT_EQ(Run("dissent = -3", CountryScope(kGer)), dissent.GetString(GetSettings()->GetGuiBlock()).GetCharPtr());
    CInternationalizedText neutrality = GetText(CSourceLocation(__FILE__, __LINE__), "REMOVE_NEUTRALITY_EFFECT");
    neutrality.AddString("COUNTRY", Tag(kGer).GetName());
    neutrality.AddString("VALUE", "-3");
    EXPECT_EQ(Run("neutrality = -3", CountryScope(kGer)),
              neutrality.GetString(GetSettings()->GetGuiBlock()).GetCharPtr());
}

} // namespace
