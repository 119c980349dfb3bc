#include "tests/screens/technologyscreen.h"

#include <gtest/gtest.h>

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "source/country/country.h"
#include "source/economy/technology.h"
#include "source/game/gamestate.h"
#include "source/views/technologyentries.h"
#include "source/views/technologyview.h"
#include "source/views/topbar.h"
#include "tests/screens/screendriver.h"

namespace
{

const char* const kStarted[] = {"tank_guns", "tank_formations", "destroyer_armament", "submarine_development"};

const CTechTreeEntry* FindEntry(const CTechnologyView& view, const char* key)
{
    for (const auto& entry : view.GetTreeEntries()) {
        if (entry->GetTechnology().GetKey() == key)
            return entry.get();
    }
    return nullptr;
}

// The one state background the entry shows.
const CGuiObject* ShownBackground(const CTechTreeEntry& entry)
{
    for (const char* name : {"bg_finnished", "bg_endless", "bg_oneshot", "bg_cant"}) {
        const TButton* background = entry.GetWindow()->GetButton(name);
        if (background != nullptr && background->IsVisible())
            return background;
    }
    return nullptr;
}

void ClickTab(CScreenDriver& driver, const CTechnologyView& view, const char* folder)
{
    ASSERT_TRUE(driver.Click(view.GetMainWindow()->GetButton(CString("techtree_") + folder))) << folder;
}

// Opens the technology's details from its entry and starts it there.
void Start(CScreenDriver& driver, const CTechnologyView& view, const char* key)
{
    const CTechTreeEntry* entry = FindEntry(view, key);
    ASSERT_NE(entry, nullptr) << key;
    ASSERT_TRUE(driver.Click(ShownBackground(*entry))) << key;
    ASSERT_TRUE(view.AreDetailsOpen()) << key;
    const auto* details =
        dynamic_cast<const CFixedWindow*>(&view.GetMainWindow()->GetWindow("tech_details")->GetWidget());
    ASSERT_TRUE(driver.Click(details->GetButton("start"))) << key;
}

} // namespace

void PlayTechnologyScreen(CScreenDriver& driver)
{
    const CTechnologyView& view =
        driver.SetPanel(CTechnologyView::kArea, std::make_unique<CTechnologyView>(driver.GetOwner()));
    ASSERT_TRUE(driver.Click(driver.GetTopBar().GetWindow()->GetButton("topbarbutton_tech")));
    ASSERT_TRUE(view.IsVisible());
    ClickTab(driver, view, "armour_folder");
    Start(driver, view, kStarted[0]);
    Start(driver, view, kStarted[1]);
    ClickTab(driver, view, "naval_folder");
    Start(driver, view, kStarted[2]);
    Start(driver, view, kStarted[3]);
    driver.Frames(2);
    const CList<const CTechnology*>& queue = GetCurrentGameState().GetPlayerCountry().GetCountry()->GetResearchQueue();
    ASSERT_GE(queue.GetSize(), 4);
    const auto* node = queue.GetTail();
    for (int index = 3; index >= 0; --index, node = node->prev)
        EXPECT_EQ(node->value->GetKey(), kStarted[index]);
}
