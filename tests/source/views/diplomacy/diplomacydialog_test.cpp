/*
 * Tests how a dialog for an incoming diplomatic offer lives and ends. A dialog is built from a
 * proposal, then Update is called by hand in place of the game loop: true means the offer still
 * stands, false means the dialog is finished. The answer is read from the type of the dialog's
 * action, which starts as PROPOSE and becomes ACCEPT or DECLINE. Tests move the game date or
 * change the world between updates to bring about expiry or refusal.
 */
#include "source/views/diplomacy/diplomacydialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/textbox.h"
#include "source/app/kovdialoggui.h"
#include "source/common/localisedtext.h"
#include "source/country/country.h"
#include "source/diplomacy/allianceaction.h"
#include "source/diplomacy/factionaction.h"
#include "source/diplomacy/militaryaccessaction.h"
#include "source/diplomacy/napaction.h"
#include "source/diplomacy/war.h"
#include "source/economy/faction.h"
#include "source/game/gamestate.h"
#include "source/views/diplomacy/askoffers.h"
#include "tests/source/app/guiidler.h"
#include "tests/source/game/samplegame.h"
#include "tests/source/views/viewscreen.h"

namespace
{

// The hour is part of the date because offers expire to the hour.
const CKovDate kOffered(1936, 3, 7, 10);

// The date is taken by value, so the caller's stays as it is. Months are added before hours.
CKovDate After(CKovDate date, int months, int hours)
{
    date.AddMonths(months);
    date.AddHours(hours);
    return date;
}

// Hungary's offers to Germany, the player, in the sample world.
class DiplomacyDialogTest : public CSampleGameTest
{
protected:
    // The sample game comes first, then the screen, then the idler, which is given the screen's
    // gui. The date is set to that of the offers so that a new one has its full time left.
    void SetUp() override
    {
        CSampleGameTest::SetUp();
        m_screen.emplace();
        m_idler.emplace(m_screen->gui.get());
        GetCurrentGameState().SetDate(kOffered);
    }

    // Undoes SetUp in reverse: the idler goes while the gui it was given still exists, and the
    // game goes last.
    void TearDown() override
    {
        m_idler.reset();
        m_screen.reset();
        CSampleGameTest::TearDown();
    }

    static CCountryTag Tag(const char* letters) { return LookupCountryTag(letters); }

    // Builds a dialog for a proposal made at kOffered. The value is the action's direction flag,
    // such as asking to join a faction against inviting into one.
    template <class TDialog, class TAction>
    std::unique_ptr<TDialog> Offer(bool value = true)
    {
        TAction proposal(Tag("HUN"), Tag("GER"), kOffered);
        proposal.SetValue(value);
        return std::make_unique<TDialog>(*m_idler, proposal);
    }

    static CString Description(const CDiplomacyDialog& dialog)
    {
        return dialog.GetWindow()->GetTextBox("Description")->GetText();
    }

    // Optional, so that they are constructed in SetUp after the sample game exists and not
    // together with the fixture.
    std::optional<CViewScreen> m_screen;
    std::optional<CGuiIdler> m_idler;
};

TEST(DiplomacyDialogGrowthTest, TheWindowGrowsOnlyForTextsTallerThan400Pixels)
{
    struct Case
    {
        int height;
        int growth;
    };
    // Up to and including 400 there is no growth. Above that both figures are the height less 170,
    // as in 401 - 170 = 231, so the window jumps at the limit instead of growing from zero.
    for (const Case& c : {Case{0, 0}, Case{400, 0}, Case{401, 231}, Case{500, 330}})
        EXPECT_EQ(GetDialogGrowth(c.height), c.growth) << c.height;
}

TEST_F(DiplomacyDialogTest, TheDialogNamesTheOfferAndAcceptsNoKeyPress)
{
    const auto dialog = Offer<CAskAlliance, CAllianceAction>();
    ASSERT_NE(dialog->GetWindow(), nullptr);
    const CSourceLocation here(__FILE__, __LINE__);
    EXPECT_EQ(Description(*dialog), GetLocalisedText(here, "ALLIANCEREQDESC", "ACTOR", Tag("HUN").GetName()));
    EXPECT_EQ(dialog->GetWindow()->GetTextBox("Title")->GetText(), dialog->GetAction().GetTitle());
    const auto* agree = dynamic_cast<const CButton*>(dialog->GetAgreeButton());
    ASSERT_NE(agree, nullptr);
    // An empty shortcut means that no key can accept the offer by accident.
    EXPECT_TRUE(agree->GetShortcut().IsEmpty());
}

TEST_F(DiplomacyDialogTest, AnAllianceOfferStandsAWeekAndIsDeclinedOnce)
{
    const auto dialog = Offer<CAskAlliance, CAllianceAction>();
    // 168 hours are seven days. An offer exactly that old still stands, and one hour more ends it.
    GetCurrentGameState().SetDate(After(kOffered, 0, 168));
    EXPECT_TRUE(dialog->Update());
    EXPECT_EQ(dialog->GetAction().GetType(), CDiplomaticAction::PROPOSE);
    GetCurrentGameState().SetDate(After(kOffered, 0, 169));
    EXPECT_FALSE(dialog->Update());
    EXPECT_EQ(dialog->GetAction().GetType(), CDiplomaticAction::DECLINE);
    // The decline is stamped with the current game date and not with that of the offer.
    EXPECT_EQ(dialog->GetAction().GetLastCommandDate(), After(kOffered, 0, 169));
    dialog->OnAgree();
    EXPECT_EQ(dialog->GetAction().GetType(), CDiplomaticAction::DECLINE) << "a finished dialog sends nothing more";
}

TEST_F(DiplomacyDialogTest, APactOfferStandsTwoMonthsToTheHour)
{
    const auto dialog = Offer<CAskNap, CNapAction>();
    // From 7 March, 10 o'clock, two months lead to 7 May at the same hour; the offer still stands
    // then and is gone at 11.
    GetCurrentGameState().SetDate(After(kOffered, 2, 0));
    EXPECT_TRUE(dialog->Update());
    GetCurrentGameState().SetDate(After(kOffered, 2, 1));
    EXPECT_FALSE(dialog->Update());
    EXPECT_EQ(dialog->GetAction().GetType(), CDiplomaticAction::DECLINE);
}

TEST_F(DiplomacyDialogTest, AnAllianceOfferBetweenCountriesAtWarIsDeclinedAtTheNextUpdate)
{
    const auto dialog = Offer<CAskAlliance, CAllianceAction>();
    // Shows that the offer stands before the war. The date does not move in this test, so the
    // decline that follows comes from the war and not from expiry.
    EXPECT_TRUE(dialog->Update());
    auto* war = new CWar();
    // The war is listed before the two sides join it, and this puts both partners of the offer
    // against each other.
    GetCurrentGameState().GetActiveWars().AddTail(war);
    war->AddAttacker(Tag("HUN"), false, false);
    war->AddDefender(Tag("GER"), false, false);
    EXPECT_FALSE(dialog->Update());
    EXPECT_EQ(dialog->GetAction().GetType(), CDiplomaticAction::DECLINE);
}

TEST_F(DiplomacyDialogTest, AnAcceptedOfferGoesAtTheNextUpdateWithItsOneAnswer)
{
    const auto dialog = Offer<CAskNap, CNapAction>();
    dialog->OnAgree();
    // The first answer counts. This second one must neither replace it nor send another command.
    dialog->OnDecline();
    EXPECT_EQ(dialog->GetAction().GetType(), CDiplomaticAction::ACCEPT);
    // Agreeing does not end the dialog by itself; the next update reports it finished and leaves
    // the answer unchanged.
    EXPECT_FALSE(dialog->Update());
    EXPECT_EQ(dialog->GetAction().GetType(), CDiplomaticAction::ACCEPT);
}

TEST_F(DiplomacyDialogTest, AFactionOfferNamesTheFactionItIsAbout)
{
    const CSourceLocation here(__FILE__, __LINE__);
    const CString german = Tag("GER").GetCountry()->GetFaction()->GetName();
    const CString hungarian = Tag("HUN").GetCountry()->GetFaction()->GetName();
    struct Case
    {
        bool request;
        const char* key;
        CString faction;
    };
    // A request is about the faction of the country asked, here Germany's, while an invitation is
    // about the sender's own, here Hungary's. The flag goes through Offer as the action's value.
    for (const Case& c : {Case{true, "ASKFACTIONREQDESC", german}, Case{false, "INVITEFACTIONREQDESC", hungarian}}) {
        const auto dialog = Offer<CAskFaction, CFactionAction>(c.request);
        EXPECT_EQ(Description(*dialog),
                  GetLocalisedText(here, c.key, {{"ACTOR", Tag("HUN").GetName()}, {"FACTION", c.faction}}))
            << c.key;
    }
}

TEST_F(DiplomacyDialogTest, ADemandAndAnOfferOfAccessReadAlike)
{
    const auto demand = Offer<CAskMilitaryAccess, CMilitaryAccessAction>();
    // The same dialog class takes a different action type here, and its text must depend on the
    // sender alone.
    const auto offer = Offer<CAskMilitaryAccess, COfferMilitaryAccessAction>();
    const CString expected =
        GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "MILACCREQDESC", "COUNTRY", Tag("HUN").GetName());
    EXPECT_EQ(Description(*demand), expected);
    EXPECT_EQ(Description(*offer), expected);
}

TEST_F(DiplomacyDialogTest, AnAnsweredActionGetsABareDialogThatGoesAtOnce)
{
    CAllianceAction answered(Tag("HUN"), Tag("GER"), kOffered);
    // The action is already answered when the dialog is built, so there is nothing to ask: the
    // description stays empty, the first update ends the dialog, and the answer is not turned into
    // a decline.
    answered.SetType(CDiplomaticAction::ACCEPT);
    CAskAlliance dialog(*m_idler, answered);
    EXPECT_TRUE(Description(dialog).IsEmpty());
    EXPECT_FALSE(dialog.Update());
    EXPECT_EQ(dialog.GetAction().GetType(), CDiplomaticAction::ACCEPT);
}

} // namespace
