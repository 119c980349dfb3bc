/*
 * Checks the rules that choose and place tooltips: where one stands relative to its widget, which
 * text a widget's type or name leads to, and how research and modifier texts are put together. The
 * placement test needs no game data; the others run on the sample game and compare against its own
 * localised texts, so a changed translation does not break them. Names that match no rule must
 * give no tooltip or an empty text.
 */
#include "source/app/tooltips.h"

#include <gtest/gtest.h>

#include <string>

#include "morvanelib/core/sourcelocation.h"
#include "source/common/localisedtext.h"
#include "source/country/country.h"
#include "source/economy/technology.h"
#include "source/game/gamestate.h"
#include "source/units/subunit.h"
#include "source/units/unit.h"
#include "tests/source/game/samplegame.h"
#include "tests/source/views/sampleunits.h"

namespace
{

std::string Text(const char* key)
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key).GetString();
}

// Builds the widget name that GetCounterTooltip takes apart again: "counter.", then the ID's type
// and number, parted by dots.
std::string IdName(const CReferenceObject& object)
{
    return "counter." + std::to_string(object.GetID().type) + "." + std::to_string(object.GetID().number);
}

TEST(TooltipPlacementTest, ATooltipInTheLowestFifthStandsAboveItsWidget)
{
    struct Case
    {
        int y;
        int shownY;
        bool below;
    };
    // The limit is four fifths of the height: 768 x 4 / 5 = 614.4. So 614 is still moved 64 down
    // to 678 with the flag set, while 615 keeps its y and clears it.
    for (const Case& c : {Case{0, 64, true}, Case{614, 678, true}, Case{615, 615, false}, Case{767, 767, false}}) {
        const CTextLine placed = PlaceAtAnchor(CTextLine{}, {30, c.y}, 768);
        EXPECT_EQ(placed.values[0], 30) << c.y;
        EXPECT_EQ(placed.values[1], c.shownY) << c.y;
        EXPECT_EQ(placed.flag, c.below) << c.y;
    }
}

using TooltipRulesTest = CSampleGameTest;

TEST_F(TooltipRulesTest, FixedKeysGoByTheWidgetsType)
{
    struct Case
    {
        const char* type;
        int selected;
        const char* text;
        const char* delayed;
    };
    // The selected count matters for the reorganise button: 2 units give the offer, 3 the refusal,
    // with the same delayed text. Map mode 7 is the one listed here whose key gets a "G" added.
    const Case cases[] = {
        {"mapmode_7", 0, "MAPMODE_7G", nullptr},
        {"mapmode_10", 0, "MAPMODE_10", nullptr},
        {"mapmode_1", 0, "MAPMODE_1", nullptr},
        {"closebutton", 0, "CLOSE", nullptr},
        {"reorganizebutton", 2, "REORGANISE_UNITS", "REORGANISE_UNITS_DRO"},
        {"reorganizebutton", 3, "NO_REORGANISE_UNITS", "REORGANISE_UNITS_DRO"},
        {"mergebutton", 0, "MERGE_UNITS", "MERGE_UNITS_DRO"},
        {"crossing", 0, "COMBAT_CROSSING", nullptr},
        {"menu_button", 0, "M_MENU_BUTTON", nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<CTextLine> line = FindKeyTooltip(c.type, c.selected);
        ASSERT_TRUE(line) << c.type;
        EXPECT_EQ(line->text.GetString(), Text(c.text)) << c.type;
        EXPECT_EQ(line->second.GetString(), c.delayed != nullptr ? Text(c.delayed) : std::string()) << c.type;
    }
    // Numbers outside the known modes, a trailing letter or a missing number all find nothing.
    for (const char* other : {"mapmode_14", "mapmode_0", "mapmode_7x", "mapmode_", "province_modifier", "button"})
        EXPECT_FALSE(FindKeyTooltip(other, 0)) << other;
    EXPECT_EQ(FindMessageCategoryTooltip("messagecat_provinces")->text.GetString(), Text("MESSAGECAT_PROVS"));
    EXPECT_FALSE(FindMessageCategoryTooltip("messagecat"));
}

TEST_F(TooltipRulesTest, ACounterNamesItsSubUnitAndTarget)
{
    constexpr int kBerlin = 89;
    const CArmy* unit = &AddSampleUnit<CArmy>("GER", kBerlin, {"infantry_brigade"});
    ASSERT_FALSE(unit->GetSubUnitList().IsEmpty());
    const CSubUnit* subUnit = unit->GetSubUnitList().GetHead()->value;
    const std::string text = GetCounterTooltip(IdName(*subUnit).c_str()).text.GetString();
    // The freshly added sub-unit has no target, which shows as dashes on the second line.
    EXPECT_EQ(text, subUnit->GetName().GetString() + "\n==> ---");
    // An ID that finds nothing, a name without its number and the ID of a whole unit, which is no
    // sub-unit, all give an empty text.
    for (const std::string& name : {std::string("x.21.345"), std::string("x.21"), IdName(*unit)})
        EXPECT_TRUE(GetCounterTooltip(name.c_str()).text.IsEmpty()) << name;
}

TEST_F(TooltipRulesTest, TheResearchTextShowsTheAbilityWithOneDecimalInYellow)
{
    CCountry& country = *LookupCountryTag("GER").GetCountry();
    const CTechnologyCategory& category = *CTechnologyDataBase::GetCategories().GetAt(0);
    // Raw values count thousandths, so 12345 is 12.345 and shows as 12.3.
    country.SetAbility(category, CFixedPoint::FromRawSaturated(12345));
    const std::string text = GetResearchText(category, country).GetString();
    // A match at position 0 with rfind limited to 0 means the text starts with the category's
    // name.
    EXPECT_EQ(text.rfind(category.GetName().GetString() + " ", 0), 0u);
    // The byte \xA7 with Y switches to yellow, and with W back to white.
    EXPECT_NE(text.find(" \xA7Y" "12.3%\xA7W"), std::string::npos) << text;
}

TEST_F(TooltipRulesTest, AModifierIconShowsItsNameAndEffectsWithoutAPlaceholder)
{
    const CCountry* germany = LookupCountryTag("GER").GetCountry();
    const std::string text =
        GetModifierIconTooltip("industrial_heartland", germany, GetCurrentGameState().GetDate()).text.GetString();
    EXPECT_EQ(text.rfind(Text("industrial_heartland") + "\n", 0), 0u) << text;
    EXPECT_EQ(text.find("TODO"), std::string::npos);
    EXPECT_TRUE(GetModifierIconTooltip("no_such_modifier", germany, GetCurrentGameState().GetDate()).text.IsEmpty());
}

} // namespace
