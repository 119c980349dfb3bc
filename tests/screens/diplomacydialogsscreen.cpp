/*
 * Opens the diplomacy proposal and offer dialogs and works their controls. OpenDialog clicks an
 * action row as a player would, RequestDialog asks the view directly, and the two call-to-arms
 * plays bring an incoming call before the player, either by handing it to the idler or by posting
 * a war declaration and clicking the icon that follows. CheckCallToArmsAgreed needs one of those
 * two plays first, because it reads and answers the dialog they leave open.
 */
#include "tests/screens/diplomacydialogsscreen.h"

#include <gtest/gtest.h>

#include <memory>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/instanttextbox.h"
#include "morvanelib/gui/textbox.h"
#include "morvanelib/net/command.h"
#include "morvanelib/net/session.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/app/ingameidler.h"
#include "source/app/kovapplication.h"
#include "source/common/localisedtext.h"
#include "source/country/country.h"
#include "source/diplomacy/callallyaction.h"
#include "source/diplomacy/declarewaraction.h"
#include "source/diplomacy/diploicon.h"
#include "source/diplomacy/diplomessagehandler.h"
#include "source/diplomacy/licencetechnologyaction.h"
#include "source/diplomacy/tradeaction.h"
#include "source/diplomacy/war.h"
#include "source/game/gamestate.h"
#include "source/views/diplomacy/askcontentoffers.h"
#include "source/views/diplomacy/diplomacyview.h"
#include "source/views/diplomacy/diplomaticactionitem.h"
#include "source/views/topbar.h"
#include "tests/screens/screendriver.h"

namespace
{

// The diplomacy view shown with the partner selected; null when it fails.
CDiplomacyView* SelectPartner(CScreenDriver& driver, const char* partner)
{
    auto* view = driver.GetView<CDiplomacyView>(CDiplomacyView::kArea);
    // The view is tested first, so the click is skipped when there is none; the caller sees null
    // for either failure.
    if (view == nullptr || !driver.Click(FindWidget(driver.GetIdler().GetTopBar()->GetWindow(), {"topbarbutton_diplo"})))
        return nullptr;
    view->SelectCountry(LookupCountryTag(partner));
    driver.Frames(2);
    return view;
}

// A click on the action row of the kind; false without one.
bool ClickAction(CScreenDriver& driver, const CDiplomacyView& view, int kind)
{
    const CGuiListbox* list = view.GetActionListbox();
    // A missing list gives a null node, so the loop is skipped and the result is the same as for
    // no matching row.
    for (const auto* node = list != nullptr ? list->GetRows().GetHead() : nullptr; node; node = node->next) {
        const auto* row = dynamic_cast<const CDiplomaticActionItem*>(node->value);
        // The kind alone is not enough: a row of the right kind whose action has a false value is
        // passed over and the search goes on.
        if (row != nullptr && row->GetAction().GetTypeToken() == kind && row->GetAction().GetValue())
            return driver.Click(row->GetButton());
    }
    return false;
}

// Selects the partner, clicks the action row and looks for the window by its type. Null stands for
// a failure at any of these steps, so a caller's assert does not tell which one it was.
CFixedWindow* OpenDialog(CScreenDriver& driver, const char* partner, int kind, const char* windowType)
{
    CDiplomacyView* view = SelectPartner(driver, partner);
    if (view == nullptr || !ClickAction(driver, *view, kind))
        return nullptr;
    driver.Frames(2);
    return driver.FindShownWindow(windowType);
}

// The player's diplomats are busy at the start, so the view is asked
// directly for the dialog its row would open.
CFixedWindow* RequestDialog(CScreenDriver& driver, const CDiplomaticAction& action, const char* windowType)
{
    auto* view = driver.GetView<CDiplomacyView>(CDiplomacyView::kArea);
    if (view == nullptr || !driver.Click(FindWidget(driver.GetIdler().GetTopBar()->GetWindow(), {"topbarbutton_diplo"})))
        return nullptr;
    // The recipient comes from the action itself, so the selected country and the proposal cannot
    // disagree.
    view->SelectCountry(action.GetRecipient());
    view->OpenProposalDialog(action);
    driver.Frames(2);
    return driver.FindShownWindow(windowType);
}

// The first row of the list, as a window.
const CFixedWindow* FirstRow(const CFixedWindow& dialog, const char* list)
{
    const CGuiListbox* rows = dialog.GetListbox(list);
    const auto* first = rows != nullptr ? rows->GetRows().GetHead() : nullptr;
    // Null covers a missing list, an empty one and a first row whose window is not a CFixedWindow,
    // so callers need a single check.
    return first != nullptr ? dynamic_cast<const CFixedWindow*>(first->value->GetWindow()) : nullptr;
}

// The offer icon of the country's proposal, or null.
const CDiploIcon* FindOfferIcon(const CScreenDriver& driver, const char* from)
{
    const CDiploMessageHandler* icons = driver.GetIdler().GetDiploMessages();
    for (const auto* node = icons != nullptr ? icons->GetIcons().GetHead() : nullptr; node; node = node->next) {
        // With several offers from one country, the one nearest the head of the list is returned.
        if (node->value->GetTag() == LookupCountryTag(from))
            return node->value;
    }
    return nullptr;
}

} // namespace

void PlayTradeDialog(CScreenDriver& driver)
{
    CFixedWindow* dialog = RequestDialog(
        driver, CTradeAction(LookupCountryTag("GER"), LookupCountryTag("SWE")), "TradeDiplomacyDialog");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(driver.DragSlider(dialog, "fuel_slider", 40));
    driver.Frames(2);
    // Metal's slider is left alone and serves as the yardstick: once fuel alone has been dragged,
    // the two texts must differ.
    EXPECT_NE(dialog->GetInstantTextBox("value_fuel")->GetText(), dialog->GetInstantTextBox("value_metal")->GetText());
}

void PlayLicenceDialog(CScreenDriver& driver)
{
    CFixedWindow* dialog = RequestDialog(
        driver, CLicenceTechnologyAction(LookupCountryTag("HUN"), LookupCountryTag("GER")), "LicenceDialog");
    ASSERT_NE(dialog, nullptr);
    const CFixedWindow* row = FirstRow(*dialog, "tech_list");
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(driver.Click(row->GetCheckBox("select_frame")));
    driver.Frames(2);
}

void PlayExpeditionDialog(CScreenDriver& driver)
{
    CFixedWindow* dialog = OpenDialog(driver, "ITA", kKeywordSendExpedition, "ExpeditionDialog");
    ASSERT_NE(dialog, nullptr);
    const CFixedWindow* row = FirstRow(*dialog, "unitlist_list");
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(driver.Click(row->GetButton("expand")));
    driver.Frames(2);
    // The row is fetched again after the expand click rather than reusing the old pointer, since
    // the click may change the list's rows.
    row = FirstRow(*dialog, "unitlist_list");
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(driver.Click(row->GetCheckBox("select_frame")));
    driver.Frames(2);
}

void PlayCallToArms(CScreenDriver& driver)
{
    // Nothing here deletes the war: the pointer is left with the list of active wars, and both
    // sides are filled in through it before the call refers to them.
    auto* war = new CWar();
    GetCurrentGameState().GetActiveWars().AddTail(war);
    war->AddAttacker(LookupCountryTag("GER"), false, false);
    war->AddDefender(LookupCountryTag("POL"), false, false);
    CInGameIdler& idler = driver.GetIdler();
    // The idler takes the request over through the unique_ptr. The action names Poland as the
    // caller, France as the one called and Germany as the enemy, which matches the sides of the
    // war above.
    idler.AddUpdateable(std::make_unique<CAskJoinWar>(
        idler, CCallAllyAction(LookupCountryTag("POL"), LookupCountryTag("FRA"), LookupCountryTag("GER"))));
    driver.Frames(2);
    ASSERT_NE(driver.FindShownWindow("DefaultDialog"), nullptr);
}

void PlayCallToArmsFromIcon(CScreenDriver& driver)
{
    CDeclareWarAction declaration(LookupCountryTag("GER"), LookupCountryTag("POL"), GetCurrentGameState().GetDate());
    // After release() this function no longer owns the command; the session is left with the raw
    // pointer.
    driver.GetApplication().GetSession()->PostCommand(declaration.CreateCommand().release());
    driver.Frames(2);
    // The icon is looked up by Poland, although the command posted was Germany's: the call to arms
    // is Poland's own answer to the declaration.
    const CDiploIcon* icon = FindOfferIcon(driver, "POL");
    ASSERT_NE(icon, nullptr);
    ASSERT_TRUE(driver.Click(icon->GetWindow()->FindChild("diplomessageicon_button")));
    driver.Frames(2);
    ASSERT_NE(driver.FindShownWindow("DefaultDialog"), nullptr);
}

void CheckCallToArmsAgreed(CScreenDriver& driver)
{
    const CFixedWindow* dialog = driver.FindShownWindow("DefaultDialog");
    ASSERT_NE(dialog, nullptr);
    const CTextBox* box = dialog->GetTextBox("Description");
    ASSERT_NE(box, nullptr);
    const std::string description = box->GetText().GetCharPtr();
    // The phrase is fetched by its key instead of being written out, so a change of wording in the
    // text data does not break the check.
    const CString defending = GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "WCRD_DEF");
    EXPECT_NE(description.find(defending.GetCharPtr()), std::string::npos) << description;
    ASSERT_TRUE(driver.Click(dialog->GetButton("AgreeButton")));
    driver.Frame();
    const std::string save = driver.SaveAfterADay();
    const std::size_t poland = save.find("defender=\"POL\"");
    ASSERT_NE(poland, std::string::npos);
    // The stretch from Poland to the next closing brace is what remains of the block that lists
    // it. In defender="POL" defender="FRA" } France is found, while a France behind the brace
    // belongs to another block and does not count.
    const std::size_t end = save.find('}', poland);
    EXPECT_NE(save.substr(poland, end - poland).find("defender=\"FRA\""), std::string::npos)
        << save.substr(poland, end - poland);
}
