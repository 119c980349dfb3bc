/*
 * Checks the row of icons that announces diplomatic offers, on a real screen with the real
 * layouts. The fixture builds screen, idler, container window and row in that order, and the tests
 * add dialogs that count how often they are declined and deleted. Two clocks matter: Update
 * receives seconds for the blinking, while expiry follows the game date. Clicks and expiry settle
 * what becomes of a dialog, but a finished icon leaves the row in Update. A dialog belongs to its
 * icon until a left click passes it to the idler.
 */
#include "source/diplomacy/diplomessagehandler.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "morvanelib/graphics/graphicalobject.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/instanttextbox.h"
#include "source/diplomacy/diploicon.h"
#include "source/diplomacy/peaceaction.h"
#include "source/game/gamestate.h"
#include "source/views/diplomacy/diplomacydialog.h"
#include "tests/source/app/guiidler.h"
#include "tests/source/game/samplegame.h"
#include "tests/source/views/viewscreen.h"

namespace
{

const CKovDate kOfferDate(1936, 3, 1, 12);

class COfferIdler : public CGuiIdler
{
public:
    using CGuiIdler::CGuiIdler;
    // Counts instead of playing, which lets a test tell how many icons were announced.
    void PlaySound(const CString&) override { ++sounds; }

    int sounds = 0;
};

// Counts its declines and its end.
class CCountingOffer : public CDiplomacyDialog
{
public:
    // Kept outside the offer, because the numbers are read after the offer has been deleted.
    struct CCounts
    {
        int declines = 0;
        int deleted = 0;
    };

    CCountingOffer(CKovIdler& owner, CCounts& counts)
        : CDiplomacyDialog(owner, CPeaceAction(LookupCountryTag("POL"), LookupCountryTag("GER"), kOfferDate)),
          m_counts(counts)
    {
    }
    ~CCountingOffer() override { ++m_counts.deleted; }
    void OnDecline() override
    {
        ++m_counts.declines;
        // The base still runs, so the count sits on top of the real decline and does not replace
        // it.
        CDiplomacyDialog::OnDecline();
    }

protected:
    // True whatever the state of the game, so no test has to start a war to give its peace offer a
    // ground.
    bool PassesTests() const override { return true; }

private:
    // Must outlive the offer, whose destructor still writes to it.
    CCounts& m_counts;
};

class DiploMessageHandlerTest : public CSampleGameTest
{
protected:
    void SetUp() override
    {
        CSampleGameTest::SetUp();
        m_screen.emplace(true);
        m_screen->gui->GetGraphics()->ReadTypeFile("interface/diplomessageicons.gfx");
        m_screen->gui->GetGraphics()->LoadStartupTypes();
        CList<CString> layouts;
        layouts.AddTail(CString("interface/diplomessageicons.gui"));
        // The container window below is created by name from these layouts, so they have to be
        // loaded first.
        m_screen->gui->LoadLayouts(layouts);
        GetCurrentGameState().SetDate(kOfferDate);
        // HandOverDiplomaticOffer makes no icon without this flag. Offer() calls AddIcon directly
        // and does not go through that check.
        GetCurrentGameState().GetLocalPlayer().primaryLocal = true;
        m_idler.emplace(m_screen->gui.get());
        m_container = m_screen->gui->CreateWindow("diplomessageicons_window");
        ASSERT_NE(m_container, nullptr);
        // A width of 100 takes three icons at a step of 44: they start at 0, 44 and 88, and a
        // fourth would start at 132.
        m_container->SetWindowSize(100, 46);
        m_row.emplace(*m_idler, m_screen->gui.get(), m_container, 0.0);
    }

    void TearDown() override
    {
        // Reverse order of creation: the row refers to the idler and the GUI, and the idler to the
        // GUI. Resetting them here also deletes the remaining offers while m_counts, the last
        // member and so the first to be destroyed, still exists.
        m_row.reset();
        m_idler.reset();
        m_screen.reset();
        GetCurrentGameState().GetLocalPlayer().primaryLocal = false;
        CSampleGameTest::TearDown();
    }

    void Offer(int kind = 1) { m_row->AddIcon(std::make_unique<CCountingOffer>(*m_idler, m_counts), kind, Tag()); }
    static CCountryTag Tag() { return LookupCountryTag("POL"); }
    // Counts from kOfferDate and not from the current date, so successive calls do not add up.
    static void SetHoursAfterOffer(int hours)
    {
        CKovDate date = kOfferDate;
        date.AddHours(hours);
        GetCurrentGameState().SetDate(date);
    }
    // Icons stand in the order they were added, 0 being the oldest. The index must be below the
    // size of the row, as the walk does not check for the end of the list.
    CDiploIcon& Icon(int index) const
    {
        auto* node = m_row->GetIcons().GetHead();
        for (int step = 0; step < index; ++step)
            node = node->next;
        return *node->value;
    }
    CButton* Button(int index) const
    {
        return dynamic_cast<CButton*>(Icon(index).GetWindow()->GetButton("diplomessageicon_button"));
    }
    // The place in the GUI's hit order, 0 first.
    int GuiRank(const CGuiObject* widget) const
    {
        // A widget that is not in the list gets the number of objects as its rank, behind all that
        // are.
        int rank = 0;
        for (auto* node = m_screen->gui->GetObjects().GetHead(); node && node->value != widget; node = node->next)
            ++rank;
        return rank;
    }
    // Relative to the container, so the expected values do not depend on where the row stands on
    // the screen.
    int X(int index) const { return Icon(index).GetWindow()->GetPosition().x - m_container->GetPosition().x; }

    std::optional<CViewScreen> m_screen;
    std::optional<COfferIdler> m_idler;
    CFixedWindow* m_container = nullptr;
    std::optional<CDiploMessageHandler> m_row;
    CCountingOffer::CCounts m_counts;
};

TEST_F(DiploMessageHandlerTest, IconsThatFitAreLaidOutInARowAndTheRestWaitHidden)
{
    for (int kind = 1; kind <= 4; ++kind)
        Offer(kind);
    EXPECT_EQ(X(0), 0);
    EXPECT_EQ(X(1), 44);
    EXPECT_EQ(X(2), 88) << "88 used is not more than the row's 100";
    EXPECT_TRUE(Icon(2).IsPlaced());
    EXPECT_FALSE(Icon(3).IsPlaced());
    EXPECT_FALSE(Icon(3).GetWindow()->IsVisible());
    EXPECT_EQ(Button(2)->GetFrameOverride(), 3) << "the frame is the kind";
    // The hidden fourth icon made its sound too.
    EXPECT_EQ(m_idler->sounds, 4);
    const CInstantTextBox* flag = Icon(0).GetWindow()->GetInstantTextBox("flag");
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(flag->GetText().GetString(), "@POL");
}

TEST_F(DiploMessageHandlerTest, APlacedIconDimsForATenthOfEveryHalfSecond)
{
    Offer();
    SetHoursAfterOffer(1);
    struct Case
    {
        double seconds;
        float shade;
    };
    // The seconds are a running time and not steps. 0.55 lies 0.05 into the second half second and
    // is dim like 0.05, and 1.0 starts the third. Added up as steps they would reach 1.2 at the
    // fourth case, 0.2 into a half second, where the shade is full.
    for (const Case& c : {Case{0.05, 0.1f}, Case{0.15, 1.0f}, Case{0.45, 1.0f}, Case{0.55, 0.1f}, Case{1.0, 0.1f}}) {
        m_row->Update(c.seconds);
        EXPECT_FLOAT_EQ(Button(0)->GetGraphicalObject()->GetExtraFloat(), c.shade) << c.seconds;
    }
}

TEST_F(DiploMessageHandlerTest, AWindowRaisedAboveTheRowIsCoveredAgainAtTheNextUpdate)
{
    Offer(1);
    Offer(2);
    m_row->Update(0.0);
    CFixedWindow* other = m_screen->gui->CreateWindow("diplomessageicon_entry_window");
    ASSERT_NE(other, nullptr);
    other->Show();
    other->RaiseWindow();
    const CGuiObject* otherButton = other->GetButton("diplomessageicon_button");
    // Makes sure the other window really is in front before the update; otherwise the checks below
    // would pass without the row doing anything.
    ASSERT_LT(GuiRank(otherButton), GuiRank(Button(1)));
    m_row->Update(0.1);
    const CGraphicalObject* first = Icon(0).GetWindow()->GetGraphicalObject();
    const CGraphicalObject* second = Icon(1).GetWindow()->GetGraphicalObject();
    // Hit order and drawing order run opposite ways: the lowest rank is hit first, while the last
    // sibling is drawn on top. The row has to come out ahead in both.
    EXPECT_EQ(first->GetNextSibling(), second) << "drawn in the row's order";
    EXPECT_EQ(second->GetNextSibling(), nullptr) << "drawn last";
    EXPECT_LT(GuiRank(Button(0)), GuiRank(otherButton)) << "hit before the other window";
    EXPECT_LT(GuiRank(Button(1)), GuiRank(otherButton));
}

TEST_F(DiploMessageHandlerTest, AnUnansweredOfferIsDeclinedOnceAfterAWeek)
{
    Offer();
    EXPECT_EQ(Icon(0).GetExpiryDate(), CKovDate(1936, 3, 8, 12));
    // 168 hours is the expiry date itself, and the offer still stands then. It ends only once the
    // date is later, as at 169.
    for (const int hours : {0, 1, 168}) {
        SetHoursAfterOffer(hours);
        m_row->Update(0.0);
        EXPECT_EQ(m_row->GetIcons().GetSize(), 1) << hours;
    }
    EXPECT_EQ(m_counts.declines, 0);
    SetHoursAfterOffer(169);
    m_row->Update(0.0);
    // A second update must find nothing left to decline.
    m_row->Update(0.0);
    EXPECT_TRUE(m_row->GetIcons().IsEmpty());
    EXPECT_EQ(m_counts.declines, 1);
    EXPECT_EQ(m_counts.deleted, 1);
}

TEST_F(DiploMessageHandlerTest, ARightClickDeclinesAndTheRowClosesUpAtTheNextUpdate)
{
    Offer(1);
    Offer(2);
    // Calls the observers as a click would. The decline happens at once, but the icon stays in the
    // list while its own button is still notifying, hence the size of 2 until Update.
    Button(0)->NotifyAll(&CButtonObserver::ButtonRightClicked, Button(0));
    EXPECT_EQ(m_counts.declines, 1);
    EXPECT_EQ(m_row->GetIcons().GetSize(), 2);
    m_row->Update(0.0);
    ASSERT_EQ(m_row->GetIcons().GetSize(), 1);
    EXPECT_EQ(Icon(0).GetKind(), 2);
    // The second icon has moved from 44 to 0.
    EXPECT_EQ(X(0), 0);
    // Removing the icon does not decline the offer a second time.
    EXPECT_EQ(m_counts.declines, 1);
}

TEST_F(DiploMessageHandlerTest, ALeftClickHandsTheDialogToTheIdlerOnce)
{
    Offer();
    CButton* button = Button(0);
    button->NotifyAll(&CButtonObserver::Clicked);
    // The icon still exists before the next update but no longer holds a dialog, so a second click
    // has nothing to hand over.
    button->NotifyAll(&CButtonObserver::Clicked);
    EXPECT_EQ(m_idler->GetUpdateableCount(), 1);
    EXPECT_FALSE(Icon(0).HoldsDialog());
    m_row->Update(0.0);
    EXPECT_TRUE(m_row->GetIcons().IsEmpty());
    EXPECT_EQ(m_counts.declines, 0);
    EXPECT_EQ(m_counts.deleted, 0) << "the idler owns it now";
}

TEST_F(DiploMessageHandlerTest, ClearingDeletesTheDialogsUnanswered)
{
    Offer();
    Offer();
    // Takes effect without an Update, and no offer counts as refused.
    m_row->Clear();
    EXPECT_TRUE(m_row->GetIcons().IsEmpty());
    EXPECT_EQ(m_counts.deleted, 2);
    EXPECT_EQ(m_counts.declines, 0);
}

TEST_F(DiploMessageHandlerTest, TheFlagShowsTheButtonsTooltip)
{
    Offer(6);
    const CFixedWindow* window = Icon(0).GetWindow();
    const CTextLine button = m_row->GetIconTooltip(Button(0));
    const CTextLine flag = m_row->GetIconTooltip(window->GetInstantTextBox("flag"));
    EXPECT_FALSE(button.text.IsEmpty());
    // The tooltip names the date on which the offer lapses.
    EXPECT_NE(button.text.GetString().find(Icon(0).GetExpiryDate().ToDisplayText().GetString()), std::string::npos);
    EXPECT_EQ(flag.text.GetString(), button.text.GetString());
    EXPECT_TRUE(m_row->OwnsWidget(Button(0)));
    EXPECT_FALSE(m_row->OwnsWidget(m_container));
    // A widget that is not part of an icon yields an empty text.
    EXPECT_TRUE(m_row->GetIconTooltip(m_container).text.IsEmpty());
}

TEST_F(DiploMessageHandlerTest, OnlyThePrimaryLocalPlayerGetsOffers)
{
    struct Case
    {
        bool primary;
        int icons;
    };
    for (const Case& c : {Case{false, 0}, Case{true, 1}}) {
        GetCurrentGameState().GetLocalPlayer().primaryLocal = c.primary;
        // The offer is passed by unique_ptr, so when the player is not the primary one it is
        // deleted without an icon. That is the single deletion counted below; the second offer
        // lives on in its icon.
        HandOverDiplomaticOffer(&*m_row, std::make_unique<CCountingOffer>(*m_idler, m_counts), 1, Tag());
        EXPECT_EQ(m_row->GetIcons().GetSize(), c.icons) << c.primary;
    }
    EXPECT_EQ(m_counts.deleted, 1);
}

TEST_F(DiploMessageHandlerTest, WithoutAGuiIconsAreNeverPlacedButStillExpire)
{
    CDiploMessageHandler headless(*m_idler, nullptr, nullptr, 0.0);
    headless.AddIcon(std::make_unique<CCountingOffer>(*m_idler, m_counts), 1, Tag());
    // Refers into the row's list and is dead once the icon expires, so the last checks ask the
    // list instead.
    const CDiploIcon& icon = *headless.GetIcons().GetHead()->value;
    EXPECT_EQ(icon.GetWindow(), nullptr);
    SetHoursAfterOffer(1);
    headless.Update(0.0);
    EXPECT_FALSE(icon.IsPlaced());
    SetHoursAfterOffer(169);
    headless.Update(0.0);
    EXPECT_TRUE(headless.GetIcons().IsEmpty());
    EXPECT_EQ(m_counts.declines, 1);
}

} // namespace
