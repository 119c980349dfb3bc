/*
 * Follows puppets and liberated countries from the politics view's selection lists, through the
 * confirmation dialog, to the effect on the map. A test selects an entry, builds a dialog of its
 * own and agrees; the view then holds the country as pending, the session's Update carries the
 * command out, and later refreshes clear the pending country. The remaining tests check the
 * province text, the counts and the candidate rules directly, after setting who controls which
 * province.
 */
#include "source/views/puppetentries.h"

#include <gtest/gtest.h>

#include <vector>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/textbox.h"
#include "source/app/kovdialoggui.h"
#include "source/common/localisedtext.h"
#include "source/country/vassalcommands.h"
#include "source/economy/faction.h"
#include "source/map/province.h"
#include "source/views/politicsdialogs.h"
#include "tests/source/views/politicsscreen.h"

namespace
{

constexpr int kWarsaw = 203;
constexpr int kBratislava = 221;
constexpr int kKosice = 222;

CString Localised(const char* key)
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key);
}

// The expected text is built from the game's own localisation key, so the tests depend on the
// number and not on the wording.
CString Counted(int number)
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "VASSALPROVNUM", "NUMBER", CString::FromInt(number));
}

class PuppetEntriesTest : public PoliticsScreenTest
{
protected:
    static CProvince& Province(int id) { return *GetCurrentGameState().GetProvince(id); }
    // Changes only who controls the province. The owner stays the same, which is what lets an
    // exiled country keep an occupied capital.
    static void Control(int province, const char* tag)
    {
        Province(province).SetController(Tag(tag), GetCurrentGameState().GetDate(), false, false);
    }
    CGuiListbox& Candidates(const char* window) const { return List(window, "select_list"); }
    TButton& Button(const char* name) const { return *Main().GetButton(name); }
    // Poland's government in exile, Warsaw held by Germany, one more
    // province each by Italy and England.
    void ExilePoland()
    {
        CCountry& poland = Country("POL");
        poland.SetGovernmentInExileFlag(true);
        Control(kWarsaw, "GER");
        // Poland's other provinces are collected first and reassigned afterwards, so no controller
        // changes while the list is being walked. Warsaw is left out because Germany already has
        // it.
        std::vector<int> others;
        for (const auto* node = poland.GetOwnedProvinces().GetHead(); node; node = node->next) {
            if (node->value != kWarsaw)
                others.push_back(node->value);
        }
        ASSERT_GE(others.size(), 2u);
        Control(others[0], "ITA");
        Control(others[1], "ENG");
    }
    // Poland's provinces it still holds itself.
    static int HeldAtHome() { return Country("POL").GetOwnedProvinces().GetSize() - 3; }
};

TEST_F(PuppetEntriesTest, UpToThreeProvincesAreNamedAndMoreAreCounted)
{
    std::vector<CProvince*> provinces;
    const CString named = Localised("VASSALPROV");
    // With no provinces only the label remains, without a trailing space.
    EXPECT_EQ(GetPuppetProvincesText(provinces), named);
    provinces.push_back(&Province(kBratislava));
    EXPECT_EQ(GetPuppetProvincesText(provinces), named + " " + Province(kBratislava).GetName());
    provinces.push_back(&Province(kKosice));
    provinces.push_back(&Province(kWarsaw));
    EXPECT_EQ(GetPuppetProvincesText(provinces), named + " " + Province(kBratislava).GetName() + ", " +
                                                     Province(kKosice).GetName() + ", " +
                                                     Province(kWarsaw).GetName());
    // The fourth entry switches the text from names to a number. Warsaw is in the list twice, so
    // it is the entries that are counted, not distinct provinces.
    provinces.push_back(&Province(kWarsaw));
    EXPECT_EQ(GetPuppetProvincesText(provinces), Counted(4));
}

// Czechoslovakia holds Slovakia's cores and capital.
TEST_F(PuppetEntriesTest, AgreeingReleasesTheCandidateAndKeepsTheButtonDisabledUntilItHasLand)
{
    ShowViewOf("CZE");
    m_view->Refresh();
    EXPECT_FALSE(Button("create_puppet").IsDisabled());
    m_view->OpenPuppetSelection();
    ASSERT_TRUE(Window("puppet_select").IsVisible());
    ASSERT_EQ(Candidates("puppet_select").GetRowCount(), 1);
    CPuppetEntry& slovakia = Row<CPuppetEntry>(Candidates("puppet_select"), 0);
    EXPECT_EQ(slovakia.GetCandidate(), Tag("SLO"));
    EXPECT_EQ(Text(slovakia, "name"), Country("SLO").GetLocalisedName());
    EXPECT_EQ(Text(slovakia, "provinces"), Localised("VASSALPROV") + " " + Province(kBratislava).GetName() + ", " +
                                               Province(kKosice).GetName());
    // Selecting closes the list and leaves one updateable with the idler. The test does not use
    // that one but builds its own dialog below, to call its methods directly.
    slovakia.Select();
    EXPECT_EQ(m_idler->GetUpdateableCount(), 1);
    EXPECT_FALSE(Window("puppet_select").IsVisible()) << "the view is shown anew under the dialog";

    CPuppetCreationDialogDialogue dialog(*m_idler, *m_view, Tag("SLO"), Tag("CZE"));
    EXPECT_EQ(dialog.GetWindow()->GetTextBox("Title")->GetText(), Tag("SLO").GetName());
    // The dialog gives the number even for two provinces, where the entry in the list named them.
    EXPECT_EQ(dialog.GetWindow()->GetTextBox("Description")->GetText(), Counted(2));
    ASSERT_TRUE(dialog.IsStillValid());
    dialog.OnAgree();
    // Agreeing marks Slovakia as pending, but it owns nothing until the session updates. The
    // refresh in between must not enable the button again, or the same country could be chosen
    // twice.
    EXPECT_EQ(m_view->GetPendingPuppet(), Tag("SLO"));
    EXPECT_TRUE(Button("create_puppet").IsDisabled());
    m_view->Refresh();
    EXPECT_TRUE(Button("create_puppet").IsDisabled()) << "Slovakia has no land yet";
    m_session.Update();
    EXPECT_EQ(Country("SLO").GetOverlord(), Tag("CZE"));
    EXPECT_EQ(Province(kBratislava).GetOwner(), Tag("SLO"));
    // Once the release has happened the offer is void, even though the dialog object still exists.
    EXPECT_FALSE(dialog.IsStillValid());
    m_view->Refresh();
    EXPECT_TRUE(m_view->GetPendingPuppet().IsNull());
    // Slovakia was the only candidate, so the button stays disabled although nothing is pending
    // any more.
    EXPECT_TRUE(Button("create_puppet").IsDisabled());
}

TEST_F(PuppetEntriesTest, AnExileWhoseCapitalThePlayerControlsIsLiberatedWithWhatTheFactionHolds)
{
    ExilePoland();
    ASSERT_EQ(Province(kWarsaw).GetOwner(), Tag("POL")) << "an exile still owns its occupied capital";
    // Control of the capital decides: Germany holds Warsaw and may liberate Poland, while Italy
    // holds another Polish province and may not.
    EXPECT_TRUE(Country("GER").GetPossibleLiberations().Contains(Tag("POL")));
    EXPECT_FALSE(Country("ITA").MayLiberateCountries()) << "Italy does not hold Warsaw";
    ShowViewOf("GER");
    m_view->Refresh();
    EXPECT_FALSE(Button("liberate_country").IsDisabled());
    m_view->OpenLiberateSelection();
    ASSERT_EQ(Candidates("liberate_select").GetRowCount(), 1);
    CLiberateEntry& poland = Row<CLiberateEntry>(Candidates("liberate_select"), 0);
    EXPECT_EQ(Text(poland, "name"), Country("POL").GetLocalisedName());
    poland.Select();
    EXPECT_EQ(m_idler->GetUpdateableCount(), 1);

    CLiberateCreationDialogDialogue dialog(*m_idler, *m_view, Tag("POL"), Tag("GER"));
    EXPECT_EQ(dialog.GetWindow()->GetTextBox("Description")->GetText(), Counted(2)) << "Warsaw and Italy's";
    dialog.OnAgree();
    EXPECT_EQ(m_view->GetPendingLiberation(), Tag("POL"));
    EXPECT_TRUE(Button("liberate_country").IsDisabled());
    m_session.Update();
    EXPECT_FALSE(Country("POL").IsGovernmentInExile());
    EXPECT_EQ(Province(kWarsaw).GetController(), Tag("POL"));
    EXPECT_FALSE(dialog.IsStillValid());
    m_view->Refresh();
    EXPECT_TRUE(Button("liberate_country").IsDisabled());
    // The button is still disabled after the first refresh; the pending country is checked after
    // this second one. From then on the button follows MayLiberateCountries alone.
    m_view->Refresh();
    EXPECT_TRUE(m_view->GetPendingLiberation().IsNull());
    EXPECT_EQ(Button("liberate_country").IsDisabled(), !Country("GER").MayLiberateCountries());
}

// Countries outside any faction count each other's provinces, Poland's
// own among them; a faction counts its members'.
TEST_F(PuppetEntriesTest, LiberatedProvincesAreThoseHeldByTheLiberatorsSide)
{
    ExilePoland();
    ASSERT_FALSE(Country("SWE").GetFaction()->IsValid());
    ASSERT_FALSE(Country("HUN").GetFaction()->IsValid());
    struct Case
    {
        const char* liberator;
        int count;
    };
    // Germany and Italy each get 2, Warsaw and the Italian-held province, because they count for
    // one faction. England gets only its own 1. Sweden gets what Poland still holds, which is its
    // owned provinces less the 3 handed out by ExilePoland.
    for (const Case& c : {Case{"GER", 2}, Case{"ITA", 2}, Case{"ENG", 1}, Case{"SWE", HeldAtHome()}})
        EXPECT_EQ(CountLiberatedProvinces(Country("POL"), Country(c.liberator)), c.count) << c.liberator;
    // Hungary is outside any faction like Sweden, so moving Warsaw to it raises Sweden's count by
    // one.
    Control(kWarsaw, "HUN");
    EXPECT_EQ(CountLiberatedProvinces(Country("POL"), Country("SWE")), HeldAtHome() + 1);
    // Counting and liberating follow different rules: Sweden's count includes Warsaw, yet only the
    // country that controls the capital itself is a candidate.
    EXPECT_FALSE(IsLiberationCandidate(Country("SWE"), Country("POL"))) << "Hungary holds Warsaw";
    EXPECT_TRUE(IsLiberationCandidate(Country("HUN"), Country("POL")));
    // Germany lost its right together with Warsaw, so the command is judged by who controls the
    // capital now.
    EXPECT_FALSE(CLiberateCountryCommand(Tag("POL"), Tag("GER")).IsValid());
    EXPECT_TRUE(CLiberateCountryCommand(Tag("POL"), Tag("HUN")).IsValid());
    EXPECT_FALSE(CCreateVassalCommand(Tag("SLO"), Tag("HUN")).IsValid());
    // The same command was valid just above. The refusal comes from the sender, which is checked
    // apart from validity.
    EXPECT_FALSE(CLiberateCountryCommand(Tag("POL"), Tag("HUN")).IsAllowedFrom(CCommandSender{2, false}));
}

} // namespace
