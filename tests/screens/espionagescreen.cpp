#include "tests/screens/espionagescreen.h"

#include <gtest/gtest.h>

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "source/app/ingameidler.h"
#include "source/country/country.h"
#include "source/economy/spypresence.h"
#include "source/game/gamestate.h"
#include "source/views/espionage/espionageview.h"
#include "source/views/playercountry.h"
#include "source/views/topbar.h"
#include "tests/screens/screendriver.h"
#include "tests/source/views/espionage/certainspies.h"

namespace
{

void PlaceTenSpiesEverywhere()
{
    CCountry& player = *GetPlayerCountryRecord();
    const CCurrentGameState& state = GetCurrentGameState();
    for (int index = 1; index < state.GetNumCountries(); ++index) {
        const CCountry* country = state.GetCountryByIndex(index);
        if (country == nullptr || country == &player)
            continue;
        CSpyPresence spies = *player.GetSpyPresence(country->GetCountryTag());
        spies.SetLevel(CFixedPoint(kMaxSpyLevel));
        player.SetSpyPresence(spies);
    }
}

// The first shown row's enabled expand button.
const TButton* FirstExpandButton(const CGuiListbox& list)
{
    for (const auto* node = list.GetRows().GetHead(); node; node = node->next) {
        const TButton* expand = node->value->GetWindow()->GetButton("expand");
        if (expand != nullptr && expand->IsVisible() && !expand->IsDisabled())
            return expand;
    }
    return nullptr;
}

} // namespace

void PrepareCertainSpies(const std::filesystem::path& folder)
{
    ASSERT_TRUE(MakeSpiesCertain(folder));
}

void PlayEspionageTarget(CScreenDriver& driver)
{
    const auto* view = driver.GetView<CEspionageView>(CEspionageView::kArea);
    ASSERT_NE(view, nullptr);
    PlaceTenSpiesEverywhere();
    ASSERT_TRUE(driver.Click(FindWidget(driver.GetIdler().GetTopBar()->GetWindow(), {"topbarbutton_intelligence"})));
    ASSERT_TRUE(view->IsVisible());
    ASSERT_NE(view->GetTarget().GetIndex(), 0);
    driver.Frames(2);
    const CGuiListbox* list = view->GetUnitListbox();
    ASSERT_NE(list, nullptr);
    const int collapsed = list->GetRowCount();
    ASSERT_TRUE(driver.Click(FirstExpandButton(*list)));
    driver.Frames(2);
    EXPECT_GT(list->GetRowCount(), collapsed);
    ASSERT_TRUE(driver.Click(FindWidget(view->GetTargetWindow(), {"button_viewnaval"})));
    driver.Frames(2);
    EXPECT_EQ(view->GetUnitBrowserMode(), CEspionageView::kNavalBrowser);
}
