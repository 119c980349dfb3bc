/*
 * Checks how FormatEventText fills the variables of an event's text from a scope. SetUp installs a
 * text database with one SHOW_ line for each variable, Show formats one of those lines, and the
 * tests compare the result with a name from the game state or with Unset. The text database and
 * the date are global, so SetUp sets them anew for each test and TearDown takes the database away.
 */
#include <gtest/gtest.h>

#include "morvanelib/text/textdatabase.h"
#include "morvanelib/text/texttable.h"
#include "source/config/settings.h"
#include "source/country/country.h"
#include "source/economy/government.h"
#include "source/events/eventtext.h"
#include "source/game/gamestate.h"
#include "source/game/kovdate.h"
#include "source/script/eventscope.h"
#include "tests/source/script/scriptworld.h"

namespace
{

// The variables of the texts, each shown between brackets.
class EventTextTest : public CScriptWorldTest
{
protected:
    void SetUp() override
    {
        CScriptWorldTest::SetUp();
        CString table;
        // YEAR gives the line "SHOW_YEAR;[$YEAR$];". The brackets mark where the value begins and
        // ends, so an empty or padded value would fail the comparison.
        for (const char* variable :
             {"YEAR", "COUNTRY", "OWNERNAME", "PROVINCENAME", "THISCOUNTRY", "FROMCOUNTRY", "MONARCHTITLE"})
            table += CString("SHOW_") + variable + ";[$" + variable + "$];\n";
        table += "republic_ruler;President;\n";
        auto* texts = new CTextDatabase();
        texts->Load(CTextTable(table, 1), 1);
        SetTextDatabase(texts);
        GetCurrentGameState().SetDate(CKovDate(1936, 1, 1));
    }

    void TearDown() override
    {
        SetTextDatabase(nullptr);
        DestroySettings();
        CScriptWorldTest::TearDown();
    }

    // An owner other than the null tag takes the place of the province's own owner in OWNERNAME.
    static CString Show(const CEventScope& scope, const char* variable, const CCountryTag& owner = kNullCountryTag)
    {
        return FormatEventText(scope, CString("SHOW_") + variable, owner);
    }

    // How a variable the scope does not supply renders.
    static CString Unset(const char* variable) { return CString("[NO_TEXT_FOR_KEY ") + variable + "]"; }
};

TEST_F(EventTextTest, YearCountsWholeDays)
{
    CEventScope scope(0);
    EXPECT_EQ(Show(scope, "YEAR"), "[1936]");
    // The last hour of the year must still show 1936, so the hours may not round the date up.
    GetCurrentGameState().SetDate(CKovDate(1936, 12, 31, 23));
    EXPECT_EQ(Show(scope, "YEAR"), "[1936]");
}

TEST_F(EventTextTest, ProvinceOnlyScopeNamesTheControllerAndTheOwner)
{
    // The owner comes first and the controller second: COUNTRY follows the controller, OWNERNAME
    // the owner.
    SetHolders(kRiverbend, kFra, kGer);
    CEventScope scope(0);
    scope.SetProvince(kRiverbend);
    EXPECT_EQ(Show(scope, "COUNTRY"), "[" + Tag(kGer).GetName() + "]");
    EXPECT_EQ(Show(scope, "OWNERNAME"), "[" + Tag(kFra).GetName() + "]");
    EXPECT_EQ(Show(scope, "OWNERNAME", Tag(kIta)), "[" + Tag(kIta).GetName() + "]");
    EXPECT_EQ(Show(scope, "PROVINCENAME"), "[" + Province(kRiverbend).GetName() + "]");
    EXPECT_EQ(Show(scope, "THISCOUNTRY"), Unset("THISCOUNTRY"));
}

TEST_F(EventTextTest, WithoutCountryOrProvinceOnlyYearAndTheScopeCountriesAreSet)
{
    CEventScope bare(0);
    EXPECT_EQ(Show(bare, "COUNTRY"), Unset("COUNTRY"));
    EXPECT_EQ(Show(bare, "PROVINCENAME"), Unset("PROVINCENAME"));
    EXPECT_EQ(Show(bare, "THISCOUNTRY"), Unset("THISCOUNTRY"));
    CEventScope root = CountryScope(kGer);
    root.SetFromCountry(Tag(kIta));
    // The inner scope keeps what it got from the root: with its own country cleared, THISCOUNTRY
    // is still Germany and FROMCOUNTRY still Italy.
    CEventScope inner(root);
    inner.SetCountry(kNullCountryTag);
    EXPECT_EQ(Show(inner, "COUNTRY"), Unset("COUNTRY"));
    EXPECT_EQ(Show(inner, "THISCOUNTRY"), "[" + Tag(kGer).GetName() + "]");
    EXPECT_EQ(Show(inner, "FROMCOUNTRY"), "[" + Tag(kIta).GetName() + "]");
}

TEST_F(EventTextTest, TheRulerTitleIsTheCountrysGovernmentsTitle)
{
    CGovernment republic("republic", 1);
    Tag(kGer).GetCountry()->SetGovernment(&republic);
    EXPECT_EQ(Show(CountryScope(kGer), "MONARCHTITLE"), "[President]");
    // The government is a local object, so the country must let go of it before the test returns.
    Tag(kGer).GetCountry()->SetGovernment(GetNullGovernment());
}

TEST_F(EventTextTest, ProvinceIdsOutsideTheTableNameNoProvince)
{
    CEventScope scope(0);
    // These are the nearest ids outside the table, one at each end.
    for (int id : {-1, kProvinceCount}) {
        scope.SetProvince(id);
        EXPECT_EQ(Show(scope, "PROVINCENAME"), Unset("PROVINCENAME")) << id;
        EXPECT_EQ(Show(scope, "COUNTRY"), Unset("COUNTRY")) << id;
    }
}

} // namespace
