/*
 * Clicks through the technology screen as a player would, then checks the saved game for the
 * result. PlayTechnologyScreen opens the screen from the top bar and walks kStarted, showing each
 * folder and starting its technology through the details window. CheckTechnologySave has to run
 * afterwards on the same driver, since it expects the queue left by that walk. Both share
 * kStarted, so a technology added there is both clicked and looked for in the save.
 */
#include "tests/screens/technologyscreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "source/app/ingameidler.h"
#include "source/economy/technology.h"
#include "source/views/technologyentries.h"
#include "source/views/playercountry.h"
#include "source/views/technologyview.h"
#include "source/views/topbar.h"
#include "tests/screens/savedcountry.h"
#include "tests/screens/screendriver.h"

namespace
{

struct CStarted
{
    const char* folder;
    const char* technology;
};

// The order matters twice: the save check compares the end of the research queue in this order,
// and the last row is the entry clicked again at the end, so its folder must still be the one
// shown.
const CStarted kStarted[] = {
    {"armour_folder", "tank_guns"},
    {"naval_folder", "destroyer_armament"},
    {"naval_folder", "convoy_escorts"},
    {"naval_folder", "fleet_carriers"},
};

// Compares keys exactly and returns null when no entry matches. The view keeps ownership of the
// entry.
const CTechTreeEntry* FindEntry(const CTechnologyView& view, const char* key)
{
    for (const auto& entry : view.GetTreeEntries()) {
        if (entry->GetTechnology().GetKey() == key)
            return entry.get();
    }
    return nullptr;
}

// The one state background the entry shows, which takes its clicks.
const CGuiObject* ShownBackground(const CTechTreeEntry& entry)
{
    // Takes the first visible button in this order and skips names the window does not have. Null
    // means that no state is shown, so there is nothing to click.
    for (const char* name : {"bg_finnished", "bg_endless", "bg_oneshot", "bg_cant"}) {
        const TButton* background = entry.GetWindow()->GetButton(name);
        if (background != nullptr && background->IsVisible())
            return background;
    }
    return nullptr;
}

// Clicks only when another folder is shown, so the three naval rows in a row need one click. A
// fatal assertion here leaves this helper only, and the caller goes on to Start.
void ShowFolder(CScreenDriver& driver, const CTechnologyView& view, const char* folder)
{
    if (view.GetSelectedFolder() != nullptr && view.GetSelectedFolder()->GetKey() == folder)
        return;
    // The button's name is built from the folder's key, for example "techtree_naval_folder". The
    // temporary string lives until the whole expression ends, so the pointer stays valid during
    // the search.
    ASSERT_TRUE(driver.Click(FindWidget(view.GetMainWindow(), {(std::string("techtree_") + folder).c_str()})))
        << folder;
    ASSERT_EQ(view.GetSelectedFolder()->GetKey(), folder);
}

// The entry's details opened by a click on it, and "start" clicked there.
void Start(CScreenDriver& driver, const CTechnologyView& view, const char* key)
{
    const CTechTreeEntry* entry = FindEntry(view, key);
    ASSERT_NE(entry, nullptr) << key;
    ASSERT_TRUE(driver.Click(ShownBackground(*entry))) << key;
    ASSERT_TRUE(view.AreDetailsOpen()) << key;
    // Compares addresses, so the details must show this very technology object.
    ASSERT_EQ(view.GetSelectedTechnology(), &entry->GetTechnology()) << key;
    ASSERT_TRUE(driver.Click(FindWidget(view.GetMainWindow(), {"tech_details", "start"}))) << key;
    EXPECT_TRUE(IsQueued(*GetPlayerCountryRecord(), entry->GetTechnology())) << key;
}

std::vector<std::string> StartedKeys()
{
    std::vector<std::string> keys;
    for (const CStarted& started : kStarted)
        keys.emplace_back(started.technology);
    return keys;
}

} // namespace

void PlayTechnologyScreen(CScreenDriver& driver)
{
    const auto* view = driver.GetView<CTechnologyView>(CTechnologyView::kArea);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(driver.Click(FindWidget(driver.GetIdler().GetTopBar()->GetWindow(), {"topbarbutton_tech"})));
    ASSERT_TRUE(view->IsVisible());
    for (const CStarted& started : kStarted) {
        ShowFolder(driver, *view, started.folder);
        Start(driver, *view, started.technology);
    }
    // An entry of the shown folder clicked last leaves its details open in
    // the references.
    const CTechTreeEntry* last = FindEntry(*view, kStarted[std::size(kStarted) - 1].technology);
    ASSERT_NE(last, nullptr);
    ASSERT_TRUE(driver.Click(ShownBackground(*last)));
}

void CheckTechnologySave(CScreenDriver& driver)
{
    const std::string save = driver.SaveAfterADay();
    const std::vector<std::string> queue = ReadSavedValues(save, "GER", "research");
    // Guards the iterator arithmetic below, which would step before the beginning of a shorter
    // queue. Research queued earlier may stand in front: with six values saved, only the last four
    // are compared.
    ASSERT_GE(queue.size(), std::size(kStarted)) << save.size();
    const std::vector<std::string> tail(queue.end() - static_cast<std::ptrdiff_t>(std::size(kStarted)), queue.end());
    EXPECT_EQ(tail, StartedKeys());
}
