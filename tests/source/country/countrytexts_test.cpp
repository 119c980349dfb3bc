/*
 * Checks the exact texts that a country builds for its tooltips and status screen: name lists,
 * diplomacy lines, relation changes, resources, surrender and dissent. The fixture loads a small
 * text database with one short pattern per key, so a test can spell out the whole expected string.
 * A test then changes the state of the world, such as a war, a status value or a pool, and asks
 * the country for the text again. In the expected strings the byte A7 and the letter after it
 * switch the colour.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "source/country/namelists.h"
#include "source/diplomacy/relationkinds.h"
#include "source/modifiers/modifiertype.h"
#include "tests/source/diplomacy/diplomacyworld.h"

namespace
{

std::string Text(const CString& text)
{
    return text.GetCharPtr();
}

std::vector<std::string> Lines(const std::vector<CString>& lines)
{
    std::vector<std::string> texts;
    for (const CString& line : lines)
        texts.push_back(Text(line));
    return texts;
}

// An object with a display name, as a province has one.
struct CNamed
{
    CString GetName() const { return name; }
    CString name;
};

// GER, CZE, HUN and SWE, named by their tags, and the texts of the tooltips.
class CountryTextsTest : public CDiplomacyWorldTest
{
protected:
    void SetUp() override
    {
        CDiplomacyWorldTest::SetUp();
        // The bar after $VAL$ is plain text that stays in the output, so a test sees where one
        // resource or dissent line ends and the next begins.
        CreateTextDatabase(MakeBuffer("AND;and;x\nATWARWITH;war: $LIST$;x\nTRUCEWITH;truce: $LIST$;x\n"
                                      "NAPWITH;pact: $LIST$;x\nALLIEDWITH;allies: $LIST$;x\n"
                                      "GUARANTEED;guaranteed by: $LIST$;x\nGUARANTING;guaranteeing: $LIST$;x\n"
                                      "RELATION_CAPPED;capped;x\nDIPRELCH_WAR;war;x\nDIPRELCH_GUARANTEE;guarantee;x\n"
                                      "RES_CHANGE;change $VAL$|;x\nRES_CONVOYED_IN;convoyed $VAL$|;x\n"
                                      "RES_USED;used $VAL$|;x\nRES_SENT_TO_MASTER;to master $VAL$|;x\n"
                                      "RES_CONVERTED;converted $VAL$|;x\nIS_IN_EXILE;in exile;x\n"
                                      "SURRENDER_DETAILS_THEY;lost $OCCUPATION$ unity $UNITY$;x\n"
                                      "DISSENTV_IRO;change $CHANGE$|;x\n"),
                           1);
        // Land matters to the war lines: a country without any is left out of them, as the summary
        // test shows by taking SWE's province away.
        for (int index = kGer; index <= kSwe; ++index)
            GiveLand(index);
    }

    static CString Tooltip(int from, int to)
    {
        // The text is returned by value, so it does not depend on this local buffer once the
        // helper is left.
        CString out;
        return Country(from).GetRelationChangeTooltip(out, Tag(to));
    }

    static std::string Resources(int goods)
    {
        CString out;
        return Text(Country(kGer).GetResourceTooltip(out, goods));
    }

    static CList<CCountryTag> Tags(const std::vector<int>& indices)
    {
        CList<CCountryTag> tags;
        for (int index : indices)
            tags.AddTail(Tag(index));
        return tags;
    }

    // A war of the sides that the status records of each pair point to.
    CWar& War(const std::vector<int>& attackers, const std::vector<int>& defenders)
    {
        // The status records keep the plain address of the war. Holding it through a unique_ptr
        // keeps that address valid when the vector grows for a second war.
        m_wars.push_back(std::make_unique<CWar>());
        CWar& war = *m_wars.back();
        for (int attacker : attackers)
            war.AddAttacker(Tag(attacker), false, false);
        for (int defender : defenders)
            war.AddDefender(Tag(defender), false, false);
        // Both directions are set, so that a country finds the war whether it attacked or
        // defended. One attacker and two defenders make four SetWar calls.
        for (int attacker : attackers) {
            for (int defender : defenders) {
                Status(attacker, defender).SetWar(&war);
                Status(defender, attacker).SetWar(&war);
            }
        }
        return war;
    }

    std::vector<std::unique_ptr<CWar>> m_wars;
};

TEST_F(CountryTextsTest, ListsSeparateOneTwoAndThreeNamesAndMarkTheMarkedOnes)
{
    // The buffer starts with old text and is reused from call to call, so the exact results also
    // show that nothing from before is kept.
    CString out = "old";
    const CList<CCountryTag> marked = Tags({kCze});
    EXPECT_EQ(Text(FormatCountryNameList(out, Tags({kGer}), &marked)), "GER");
    EXPECT_EQ(Text(FormatCountryNameList(out, Tags({kGer, kCze}), &marked)), "GER and CZE*");
    EXPECT_EQ(Text(FormatCountryNameList(out, Tags({kGer, kCze, kHun}))), "GER, CZE and HUN");
    EXPECT_EQ(Text(FormatCountryTagList(out, Tags({kGer, kSwe}))), "GER (@GER) and SWE (@SWE)");
    EXPECT_EQ(Text(FormatCountryNameList(out, CList<CCountryTag>())), "");
    CNamed a{"A"};
    CNamed b{"B"};
    CNamed c{"C"};
    CList<CNamed*> objects;
    for (CNamed* object : {&a, &b, &c, &a})
        objects.AddTail(object);
    EXPECT_EQ(Text(FormatNamedObjectList(out, objects)), "A, B and C") << "a repeated object is named once";
    objects.RemoveAll();
    // The last entry repeats A, so B has to be joined with "and" although the list goes on after
    // it: the separator depends on the different names, not on the number of entries.
    for (CNamed* object : {&a, &b, &a})
        objects.AddTail(object);
    EXPECT_EQ(Text(FormatNamedObjectList(out, objects)), "A and B");
}

TEST_F(CountryTextsTest, ASummaryHasOneLinePerWarAndPerKindOfStandingInItsOrder)
{
    EXPECT_TRUE(Country(kGer).GetDiplomacyTooltip().empty());
    EXPECT_EQ(Text(Country(kGer).GetDiplomacyStatusText()), "");
    // The index of SWE doubles as the id of the province it was given.
    Country(kSwe).RemoveOwnedProvince(kSwe);
    War({kGer}, {kCze, kSwe});
    War({kHun}, {kGer});
    EXPECT_EQ(Lines(Country(kGer).GetDiplomacyTooltip()),
              (std::vector<std::string>{"war: CZE*", "war: HUN*"}))
        << "the landless SWE is left out";
    EXPECT_EQ(Lines(Country(kCze).GetDiplomacyTooltip()), (std::vector<std::string>{"war: GER*"}));
}

TEST_F(CountryTextsTest, TheStatusTextColoursItsLinesWhiteAndYellowInTurn)
{
    // No truce is stored as such: the line follows from the date of the last war alone. The colour
    // goes by the position of a line, not its kind, so lines one and three are white and line two
    // is yellow.
    Status(kGer, kCze).SetLastWarDate(CKovDate(1935, 12, 31));
    Add<CNap>(kGer, kHun);
    Add<CAlliance>(kGer, kSwe);
    EXPECT_EQ(Text(Country(kGer).GetDiplomacyStatusText()),
              "\xA7Wtruce: CZE\n\xA7Ypact: HUN\n\xA7Wallies: SWE\n");
}

TEST_F(CountryTextsTest, ARelationOfExactlyAHundredIsNotCappedAndWarAndGuaranteeBothShow)
{
    // 100 is the boundary value and still lists the single changes, while 150 below gives the
    // capped text alone, without colours or a line break.
    Status(kGer, kCze).SetValue(CFixedPoint(100));
    War({kGer}, {kCze});
    Add<CGuarantee>(kGer, kCze);
    EXPECT_EQ(Text(Tooltip(kGer, kCze)), "\xA7R-1.20\xA7W: war\n\xA7G+0.96\xA7W: guarantee\n");
    Status(kGer, kHun).SetValue(CFixedPoint(150));
    EXPECT_EQ(Text(Tooltip(kGer, kHun)), "capped");
}

TEST_F(CountryTextsTest, AQuietDayIsOneGreenZeroAndConvoyedSuppliesAreNotShown)
{
    EXPECT_EQ(Resources(kGoodsSupplies), "change \xA7G+0.00\xA7W|");
    CFixedPoint five(5);
    Country(kGer).GetConvoyedInPool().Add(kGoodsSupplies, five);
    Country(kGer).GetConvoyedInPool().Add(kGoodsCrudeOil, five);
    EXPECT_EQ(Resources(kGoodsSupplies), "change \xA7G+0.00\xA7W|");
    EXPECT_EQ(Resources(kGoodsCrudeOil), "change \xA7G+5.00\xA7W|convoyed \xA7G+5.00\xA7W|");
    // The change is the sum of the day: 5 convoyed in less 7 used gives -2.00, which turns its
    // line from green to red.
    Country(kGer).AddUsage(kGoodsCrudeOil, CFixedPoint(7));
    EXPECT_EQ(Resources(kGoodsCrudeOil),
              "change \xA7R-2.00\xA7W|convoyed \xA7G+5.00\xA7W|used \xA7R-7.00\xA7W|");
}

TEST_F(CountryTextsTest, AGovernmentInExileShowsNoSurrenderFigures)
{
    CString out;
    Country(kGer).SetNationalUnity(CFixedPoint(70));
    EXPECT_EQ(Text(Country(kGer).GetSurrenderDetailsTooltip(out)), "lost 100.0 unity 70.0") << "no land under control";
    Country(kGer).SetGovernmentInExileFlag(true);
    EXPECT_EQ(Text(Country(kGer).GetSurrenderDetailsTooltip(out)), "GER in exile");
}

// The colour's threshold is a thousandth: no change at all is good.
TEST_F(CountryTextsTest, ADissentChangeOfZeroIsGreenAndOnlyAThousandthIsYellow)
{
    RegisterModifierTypes();
    CModifier& national = Country(kGer).GetGlobalModifier();
    national.AddMissingTypes();
    CString out;
    EXPECT_EQ(Text(Country(kGer).GetDissentTooltip(out)), "change \xA7G0.00\xA7W|");
    CFixedPoint thousandth;
    // A raw value of 1 is 0.001, which two decimals print as 0.00, so the colour alone tells the
    // cases apart: green at 0, yellow at 0.001 and red at 0.002 after the second entry.
    thousandth.SetRaw(1);
    national.AddValue(CModifierEntry(thousandth, GetModifierDefinition(kModifierDissent)));
    // Searching backwards from position 0 can match nowhere but at the front, so a result of 0
    // means that the text begins with this line, whatever follows it.
    EXPECT_EQ(Text(Country(kGer).GetDissentTooltip(out)).rfind("change \xA7Y0.00\xA7W|", 0), 0u);
    national.AddValue(CModifierEntry(thousandth, GetModifierDefinition(kModifierDissent)));
    EXPECT_EQ(Text(Country(kGer).GetDissentTooltip(out)).rfind("change \xA7R0.00\xA7W|", 0), 0u);
    // The registered types outlive the test body unless they are removed here. The checks above
    // are EXPECTs, which do not leave the test, so a failed one still gets to this line.
    DestroyModifierTypes();
}

} // namespace
