#include "tests/screens/ordersscreen.h"

#include <gtest/gtest.h>

#include <string>

#include "morvanelib/gui/fixedwindow.h"
#include "source/app/ingameidler.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/units/unit.h"
#include "source/views/airordersview.h"
#include "source/views/ordersview.h"
#include "tests/screens/screendriver.h"

namespace
{

constexpr int kBerlin = 89;
// Cologne, a German province the group can fly over.
constexpr int kTarget = 102;

// The text of the saved block of the mission.
std::string SavedMission(const std::string& save, const std::string& type)
{
    const std::string::size_type start = save.find(type + "=");
    if (start == std::string::npos)
        return std::string();
    return save.substr(start, save.find('}', start) - start);
}

CUnit* FindGermanAirGroup(const CProvince& province)
{
    for (const auto* node = province.GetUnits().GetHead(); node; node = node->next) {
        if (node->value->IsAir() && node->value->GetOwner() == GetCurrentGameState().GetPlayerCountry())
            return node->value;
    }
    return nullptr;
}

} // namespace

void PlayAirOrders(CScreenDriver& driver)
{
    CUnit* group = FindGermanAirGroup(*GetCurrentGameState().GetProvince(kBerlin));
    ASSERT_NE(group, nullptr);
    CInGameIdler& idler = driver.GetIdler();
    idler.ClearSelection();
    idler.AddToSelection(group);
    OpenOrdersView(*group, *GetCurrentGameState().GetProvince(kTarget));
    driver.Frames(2);
    const CFixedWindow* window = driver.FindShownWindow("air_unit_order");
    ASSERT_NE(window, nullptr);
    // The rows' check boxes give the driver no aim: the mission is chosen
    // as a click on its row would choose it.
    auto* view = dynamic_cast<CAirOrdersView*>(idler.GetOrdersView());
    ASSERT_NE(view, nullptr);
    view->GetChoice().Select("air_superiority");
    view->OnSelectionChanged();
    for (int step = 0; step < 2; ++step) {
        ASSERT_TRUE(driver.Click(FindWidget(window, {"increase_stance_button"})));
        driver.Frames(2);
    }
}

void CheckAirOrdersSave(CScreenDriver& driver)
{
    const CFixedWindow* window = driver.FindShownWindow("air_unit_order");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(driver.Click(FindWidget(window, {"accept"})));
    driver.Frame();
    EXPECT_EQ(driver.FindShownWindow("air_unit_order"), nullptr);
    EXPECT_EQ(driver.GetIdler().GetOrdersView(), nullptr);
    const std::string mission = SavedMission(driver.SaveAfterADay(), "air_superiority");
    EXPECT_NE(mission.find("province=" + std::to_string(kTarget)), std::string::npos) << mission;
    EXPECT_NE(mission.find("stance=2"), std::string::npos) << mission;
}
