#include "tests/screens/ordersscreen.h"

#include <gtest/gtest.h>

#include <string>

#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "source/app/ingameidler.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/units/airorder.h"
#include "source/units/unit.h"
#include "source/views/airordersview.h"
#include "tests/screens/screendriver.h"

namespace
{

constexpr int kBerlin = 89;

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
    CProvince& berlin = *GetCurrentGameState().GetProvince(kBerlin);
    CUnit* group = FindGermanAirGroup(berlin);
    ASSERT_NE(group, nullptr);
    CInGameIdler& idler = driver.GetIdler();
    idler.ClearSelection();
    idler.AddToSelection(group);
    OpenOrdersView(*group, berlin);
    driver.Frames(2);
    const CFixedWindow* window = driver.FindShownWindow("air_unit_order");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(driver.Click(FindWidget(window, {"night_checkbox"})));
    driver.Frames(2);
}

void CheckAirOrdersSave(CScreenDriver& driver)
{
    const auto* view = dynamic_cast<const CAirOrdersView*>(driver.GetIdler().GetOrdersView());
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->GetCurrent(), nullptr);
    const std::string mission = GetKeywordText(view->GetCurrent()->GetType()).GetString();
    const std::size_t targets = view->GetCurrent()->GetTargetProvinces().size();
    EXPECT_GT(targets, 0u);
    ASSERT_TRUE(driver.Click(FindWidget(driver.FindShownWindow("air_unit_order"), {"accept"})));
    driver.Frames(2);
    EXPECT_EQ(driver.GetIdler().GetOrdersView(), nullptr);
    const std::string save = driver.SaveAfterADay();
    const std::string::size_type order = save.find(mission + "=");
    ASSERT_NE(order, std::string::npos) << mission;
    EXPECT_NE(save.find("provinces=", order), std::string::npos);
    EXPECT_NE(save.find("time=1", order), std::string::npos) << "flown by night";
}
