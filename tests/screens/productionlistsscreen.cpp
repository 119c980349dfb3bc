/*
 * Plays the lists of the production screen and the making of a convoy by clicking their widgets,
 * then compares what follows with the country's own data or with saved games. The helpers turn
 * rows and windows into objects that can be compared by address, and answer null where there is
 * nothing to find. PlayConvoyCreation must run before CheckConvoyCreationSave: the latter opens
 * nothing itself and picks up the creation window at the step where the former left it. The
 * production list case stands apart and sets up its own AI need.
 */
#include "tests/screens/productionlistsscreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/net/session.h"
#include "source/ai/kovai.h"
#include "source/app/ingameidler.h"
#include "source/country/country.h"
#include "source/country/countrytag.h"
#include "source/economy/construction.h"
#include "source/economy/convoy.h"
#include "source/economy/convoycommands.h"
#include "source/map/province.h"
#include "source/units/subunitdatabase.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"
#include "source/views/buildqueueentry.h"
#include "source/views/convoycreationwindow.h"
#include "source/views/convoydetails.h"
#include "source/views/convoyentry.h"
#include "source/views/convoysettings.h"
#include "source/views/productionview.h"
#include "tests/screens/productionscreen.h"
#include "tests/screens/savedcountry.h"
#include "tests/screens/screendriver.h"

namespace
{

constexpr int kWantedBrigades = 3;

CCountry& Germany()
{
    return *LookupCountryTag("GER").GetCountry();
}

// The AI wants brigades for Germany's first unit.
void SetNeed()
{
    CKovAI* ai = Germany().GetAI();
    ASSERT_NE(ai, nullptr);
    ASSERT_FALSE(Germany().GetUnits().IsEmpty());
    const CSubUnitDefinition* infantry = GetSubUnitDataBase().FindByKey("infantry_brigade");
    ASSERT_NE(infantry, nullptr);
    // The need is tied to the first unit by its ID and has one count per subunit definition, at
    // first all 0. The slot is the definition's own index, so the vector must be as long as the
    // database; only the infantry slot is then raised to 3.
    CProductionNeed need{Germany().GetUnits().GetHead()->value->GetID(),
                         std::vector<int>(static_cast<std::size_t>(GetSubUnitDataBase().GetCount()), 0)};
    need.wanted[static_cast<std::size_t>(infantry->GetIndex())] = kWantedBrigades;
    ai->AddProductionNeed(need);
}

// A missing list, an empty one and a first row of another type all give null, so callers need a
// single check before they click.
const CStandardlistboxItem* FirstRow(const CGuiListbox* list)
{
    return list != nullptr && !list->GetRows().IsEmpty()
               ? dynamic_cast<const CStandardlistboxItem*>(list->GetRows().GetHead()->value)
               : nullptr;
}

// Overseas here means that the start province's owner area differs from the capital's area.
// Convoys without a start province are passed over.
const CConvoy* FindOverseasConvoy(const CProductionView&)
{
    for (const auto* node = Germany().GetConvoys().GetHead(); node; node = node->next) {
        const CProvince* start = node->value->GetStartProvince();
        if (start != nullptr && start->GetOwnerArea() != Germany().GetCapitalArea())
            return node->value;
    }
    return nullptr;
}

// Rows are matched by the address of their convoy, not by place, so the order of the list does not
// matter. The list itself must exist, as it is used without a check.
const CConvoyEntry* FindRow(const CProductionView& view, const CConvoy& convoy)
{
    for (const auto* node = view.GetList("convoy_queue")->GetRows().GetHead(); node; node = node->next) {
        const auto* row = dynamic_cast<const CConvoyEntry*>(node->value);
        if (row != nullptr && row->FindConvoy() == &convoy)
            return row;
    }
    return nullptr;
}

// Looked up afresh by both convoy cases, since they share no variable, just the driver. Null means
// that the production view is not there.
CConvoyCreationWindow* FindCreationWindow(CScreenDriver& driver)
{
    auto* view = driver.GetView<CProductionView>(CProductionView::kArea);
    return view != nullptr ? &view->GetConvoySettings().GetCreationWindow() : nullptr;
}

// The game starts with a convoy home from each overseas area: each is
// cancelled from its details, so that an area is free for a new one.
void CancelOverseasConvoys(CScreenDriver& driver, const CProductionView& view)
{
    // The search starts over after each cancellation instead of walking on, because the cancelled
    // convoy's node may have left the list.
    for (const CConvoy* convoy = FindOverseasConvoy(view); convoy != nullptr; convoy = FindOverseasConvoy(view)) {
        const CConvoyEntry* row = FindRow(view, *convoy);
        ASSERT_NE(row, nullptr);
        // Selecting the row comes first: the cancel button belongs to the details window, which
        // works on the selected convoy.
        ASSERT_TRUE(driver.Click(FindWidget(row->GetWindow(), {"select"})));
        ASSERT_TRUE(driver.Click(FindWidget(view.GetConvoyDetails().GetWindow(), {"cancel"})));
        driver.Frames(2);
        // Keeps the loop from running forever: if the cancellation had no effect, the same convoy
        // would be found again. The old pointer is just compared here, not followed.
        ASSERT_NE(FindOverseasConvoy(view), convoy);
    }
}

} // namespace

void PlayProductionLists(CScreenDriver& driver)
{
    // The need is set before the screen opens; the single row expected in ai_need_queue at the end
    // stands for it.
    SetNeed();
    CProductionView* view = OpenProductionScreen(driver);
    ASSERT_NE(view, nullptr);
    const CGuiListbox* queue = view->GetList("build_queue");
    ASSERT_NE(queue, nullptr);
    // Two rows are needed because the next line follows the head's next node without a check.
    ASSERT_GE(queue->GetRowCount(), 2);
    const auto* second = dynamic_cast<const CBuildQueueEntry*>(queue->GetRows().GetHead()->next->value);
    ASSERT_NE(second, nullptr);
    // The construction is remembered rather than its row, so that the result can be checked
    // against the country's queue and not against the list on screen.
    const CConstruction* moved = second->FindItem();
    ASSERT_NE(moved, nullptr);
    ASSERT_TRUE(driver.Click(FindWidget(second->GetWindow(), {"prio"})));
    driver.Frames(2);
    // One place up from the second place is the head, so the moved item must now come first.
    EXPECT_EQ(Germany().GetProductionQueue().GetHead()->value, moved);
    ASSERT_EQ(view->GetList("ai_need_queue")->GetRowCount(), 1);
}

void PlayConvoyCreation(CScreenDriver& driver)
{
    CProductionView* view = OpenProductionScreen(driver);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(driver.Click(FindWidget(view->GetMainWindow(), {"convoy_button"})));
    CancelOverseasConvoys(driver, *view);
    // The switch's box has no size to aim at: the case turns it off itself.
    if (Germany().IsAutoResourceConvoyOn()) {
        driver.GetIdler().GetSession()->PostCommand(new CToggleAutoResourceConvoysCommand(Germany().GetCountryTag()));
        driver.Frames(2);
    }
    // Stops here if the toggle did not arrive, since convoys made automatically would upset the
    // count of new ones later.
    ASSERT_FALSE(Germany().IsAutoResourceConvoyOn());
    ASSERT_TRUE(FindConvoyChoices(Germany()).resource);
    ASSERT_TRUE(driver.Click(FindWidget(view->GetConvoySettings().GetWindow(), {"create_resource"})));
    // The creation window belongs to the convoy settings, so it is fetched through the view and
    // must be shown by the click above.
    CConvoyCreationWindow* creation = FindCreationWindow(driver);
    ASSERT_TRUE(creation != nullptr && creation->IsShown());
    const CStandardlistboxItem* origin = FirstRow(creation->GetList());
    ASSERT_NE(origin, nullptr);
    ASSERT_TRUE(driver.Click(FindWidget(origin->GetWindow(), {"select"})));
    driver.Frame();
    // Leaving the origin step shows that the pick was taken; CheckConvoyCreationSave starts from
    // this state.
    EXPECT_FALSE(creation->IsOriginStep());
}

void CheckConvoyCreationSave(CScreenDriver& driver)
{
    CConvoyCreationWindow* creation = FindCreationWindow(driver);
    ASSERT_NE(creation, nullptr);
    // Saved before the destination is picked, while the new convoy does not exist yet, to give the
    // count to compare with.
    const std::string before = driver.SaveNow();
    // The same list that held the origins is read again; at this step its rows are the
    // destinations.
    const CStandardlistboxItem* destination = FirstRow(creation->GetList());
    ASSERT_NE(destination, nullptr);
    ASSERT_TRUE(driver.Click(FindWidget(destination->GetWindow(), {"select"})));
    driver.Frame();
    EXPECT_FALSE(creation->IsShown());
    const std::string after = driver.SaveAfterADay();
    // Comparing the two saves makes the check independent of how many convoys Germany already had:
    // with 4 blocks before, 5 are expected.
    EXPECT_EQ(CountSavedBlocks(after, "GER", "convoy"), CountSavedBlocks(before, "GER", "convoy") + 1);
}
