#include "tests/screens/diplomacyscreen.h"

#include <gtest/gtest.h>

#include "source/app/ingameidler.h"
#include "source/country/country.h"
#include "source/economy/faction.h"
#include "source/views/diplomacy/diplomacyview.h"
#include "source/views/topbar.h"
#include "tests/screens/screendriver.h"

void PlayDiplomacyView(CScreenDriver& driver)
{
    const auto* view = driver.GetView<CDiplomacyView>(CDiplomacyView::kArea);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(driver.Click(FindWidget(driver.GetIdler().GetTopBar()->GetWindow(), {"topbarbutton_diplo"})));
    ASSERT_TRUE(view->IsVisible());
    ASSERT_TRUE(driver.Click(FindWidget(view->GetMainWindow(), {"sortby_threat_button"})));
    // The first click sorts descending.
    EXPECT_TRUE(view->GetSortDirection());
    ASSERT_TRUE(driver.Click(FindWidget(view->GetMainWindow(), {"axis", "faction_symbol_button"})));
    const CList<CCountryTag>& listed = view->GetListedCountries();
    ASSERT_FALSE(listed.IsEmpty());
    for (const auto* node = listed.GetHead(); node; node = node->next)
        EXPECT_EQ(node->value.GetCountry()->GetFaction()->GetTag(), CString("axis"));
}
