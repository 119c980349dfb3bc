/*
 * Plays Germany's espionage view through clicks and checks what it shows and what a later save
 * holds. PlayEspionage works on the save PrepareHalfYearSave made, raises a priority, picks a
 * mission and stops at the open confirmation. CheckEspionageSave must follow on the same driver,
 * because it agrees to that dialog and reads the expected priority off the screen.
 * PlayEspionageTarget is a case of its own that relies on PrepareCertainSpies and writes the spies
 * straight into the player's country.
 */
#include "tests/screens/espionagescreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "source/app/ingameidler.h"
#include "source/country/country.h"
#include "source/economy/spypresence.h"
#include "source/game/gamestate.h"
#include "source/views/espionage/espionagecountryitem.h"
#include "source/views/espionage/espionageview.h"
#include "source/views/espionage/priorityframe.h"
#include "source/views/espionage/spymissionentry.h"
#include "source/views/playercountry.h"
#include "source/views/topbar.h"
#include "tests/screens/driversave.h"
#include "tests/screens/savedcountry.h"
#include "tests/screens/screendriver.h"
#include "tests/source/views/espionage/certainspies.h"

namespace
{

// Changes the game state directly, without the view or its buttons. Index 0 is left out, as
// PlayEspionageTarget takes it for no target, and so are empty slots and the player's own country.
void PlaceTenSpiesEverywhere()
{
    CCountry& player = *GetPlayerCountryRecord();
    const CCurrentGameState& state = GetCurrentGameState();
    for (int index = 1; index < state.GetNumCountries(); ++index) {
        const CCountry* country = state.GetCountryByIndex(index);
        if (country == nullptr || country == &player)
            continue;
        // A copy is changed and set back, so the presence's other values go back as they were.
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

// The country whose row the espionage case clicks, and the mission it
// chooses there.
const char kTarget[] = "POL";
// Serves twice: to find the mission's row and, written as a number, as the expected spy_mission in
// the save.
constexpr int kTargetMission = SPYMISSION_TECH;
constexpr int kHighestPriorityFrame = 4;

// Rows of another type cast to null and are passed over. A missing list and a country that the
// list does not show at present both give null.
const CEspionageView::CCountrylistItem* FindCountryRow(const CEspionageView& view, const char* tag)
{
    const CGuiListbox* list = view.GetCountryListbox();
    for (const auto* node = list != nullptr ? list->GetRows().GetHead() : nullptr; node; node = node->next) {
        const auto* row = dynamic_cast<const CEspionageView::CCountrylistItem*>(node->value);
        if (row != nullptr && row->GetCountry().GetString() == tag)
            return row;
    }
    return nullptr;
}

// The same walk as FindCountryRow, but through the target window's missions, so PlayEspionage
// chooses the country first.
const CSpyMissionEntry* FindMissionRow(const CEspionageView& view, int mission)
{
    const CGuiListbox* list = view.GetTargetWindow()->GetListbox("spy_missions");
    for (const auto* node = list != nullptr ? list->GetRows().GetHead() : nullptr; node; node = node->next) {
        const auto* row = dynamic_cast<const CSpyMissionEntry*>(node->value);
        if (row != nullptr && row->GetMission() == mission)
            return row;
    }
    return nullptr;
}

// The value of the target's column of a list of the player's saved spy
// records, or empty.
std::string SavedSpyValue(const std::string& save, const char* key)
{
    // The saved list is read as one value per country, so the target's tag index picks its entry.
    const std::vector<std::string> values = ReadSavedList(save, "GER", key);
    const auto index = static_cast<std::size_t>(LookupCountryTag(kTarget).GetIndex());
    // A list too short for the index gives an empty string, which then fails the comparison in
    // CheckEspionageSave.
    return index < values.size() ? values[index] : std::string();
}

} // namespace

void PrepareHalfYearSave(const std::filesystem::path& folder)
{
    RunGameDriver(folder, "--days 181");
}

void PlayEspionage(CScreenDriver& driver)
{
    const auto* view = driver.GetView<CEspionageView>(CEspionageView::kArea);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(driver.Click(FindWidget(driver.GetIdler().GetTopBar()->GetWindow(), {"topbarbutton_intelligence"})));
    ASSERT_TRUE(view->IsVisible());
    // The whole list scrolls Poland out of sight.
    ASSERT_TRUE(driver.Click(FindWidget(view->GetMainWindow(), {"neighbours_button"})));
    const CEspionageView::CCountrylistItem* row = FindCountryRow(*view, kTarget);
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(driver.Click(row->GetWindow()->GetCheckBox("country_button")));
    ASSERT_EQ(view->GetTarget().GetString(), CString(kTarget));
    const int frame = GetPriorityFrame(row->GetPriorityButton());
    // The highest priority would wrap round to the lowest.
    ASSERT_LT(frame, kHighestPriorityFrame);
    ASSERT_TRUE(driver.Click(row->GetPriorityButton()));
    // One click moves the button one frame on, say from 2 to 3. The target window's own button is
    // looked at two frames later, once it has had time to follow.
    EXPECT_EQ(GetPriorityFrame(row->GetPriorityButton()), frame + 1);
    driver.Frames(2);
    EXPECT_EQ(GetPriorityFrame(view->GetTargetWindow()->GetButton("target_priority")), frame + 1);
    const CSpyMissionEntry* mission = FindMissionRow(*view, kTargetMission);
    ASSERT_NE(mission, nullptr);
    ASSERT_TRUE(driver.Click(mission->GetCheckBox()));
    driver.Frames(2);
    // The dialog stays open here, since CheckEspionageSave is the one to agree.
    EXPECT_NE(driver.FindShownWindow("DefaultConfirm"), nullptr);
}

void CheckEspionageSave(CScreenDriver& driver)
{
    const auto* view = driver.GetView<CEspionageView>(CEspionageView::kArea);
    // The save counts priorities from 0 and the button's frames from 1, so frame 3 is expected as
    // "2".
    const std::string priority =
        std::to_string(GetPriorityFrame(view->GetTargetWindow()->GetButton("target_priority")) - 1);
    ASSERT_TRUE(driver.Click(FindWidget(driver.FindShownWindow("DefaultConfirm"), {"AgreeButton"})));
    driver.Frames(2);
    EXPECT_EQ(driver.FindShownWindow("DefaultConfirm"), nullptr);
    const std::string save = driver.SaveAfterADay();
    EXPECT_EQ(SavedSpyValue(save, "spy_priority"), priority);
    EXPECT_EQ(SavedSpyValue(save, "spy_mission"), std::to_string(kTargetMission));
}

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
    // No row is clicked in this case, so the view must have picked a target itself.
    ASSERT_NE(view->GetTarget().GetIndex(), 0);
    driver.Frames(2);
    const CGuiListbox* list = view->GetUnitListbox();
    ASSERT_NE(list, nullptr);
    // Taken before the click, because only growth is checked: from 5 rows, 6 or more pass and 5
    // fail.
    const int collapsed = list->GetRowCount();
    ASSERT_TRUE(driver.Click(FirstExpandButton(*list)));
    driver.Frames(2);
    EXPECT_GT(list->GetRowCount(), collapsed);
    ASSERT_TRUE(driver.Click(FindWidget(view->GetTargetWindow(), {"button_viewnaval"})));
    driver.Frames(2);
    EXPECT_EQ(view->GetUnitBrowserMode(), CEspionageView::kNavalBrowser);
}
