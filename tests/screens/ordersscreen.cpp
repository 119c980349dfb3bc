/*
 * Gives an air group and a land division their orders through the dialogs a right click opens,
 * then checks the orders in a save made a day later. Each Play function selects its unit and
 * leaves the dialog open, and the Check function of the same name presses accept, so the two must
 * run in that order on one driver. The units and provinces are fixed ids or are searched for in
 * the game state, and the save is searched as plain text.
 */
#include "tests/screens/ordersscreen.h"

#include <gtest/gtest.h>

#include <string>

#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/tokens/id.h"
#include "source/app/ingameidler.h"
#include "source/app/kovapplication.h"
#include "source/app/kovgui.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"
#include "source/units/unit.h"
#include "source/views/airordersview.h"
#include "tests/screens/savedcountry.h"
#include "tests/screens/screendriver.h"

namespace
{

constexpr int kBerlin = 89;
// Cologne, a German province the group can fly over.
constexpr int kTarget = 102;
// A German infantry division in Hamburg.
constexpr CID kDivision{41, 900005};

// The text of the saved block of the mission.
std::string SavedMission(const std::string& save, const std::string& type)
{
    const std::string::size_type start = save.find(type + "=");
    if (start == std::string::npos)
        return std::string();
    // Ends at the first closing brace, so a block such as air_superiority={province=102 stance=2}
    // gives everything before that brace.
    return save.substr(start, save.find('}', start) - start);
}

// Null when no air unit of the player's country stands in the province; other countries' units and
// units that do not fly are passed over.
CUnit* FindGermanAirGroup(const CProvince& province)
{
    for (const auto* node = province.GetUnits().GetHead(); node; node = node->next) {
        if (node->value->IsAir() && node->value->GetOwner() == GetCurrentGameState().GetPlayerCountry())
            return node->value;
    }
    return nullptr;
}

// The division is looked up by id on each call, so no pointer is kept between PlayLandOrders and
// CheckLandOrdersSave. An object of another type gives null.
CUnit* FindGermanDivision()
{
    return dynamic_cast<CUnit*>(LookupPersistentObject(kDivision));
}

// The first neighbour of the division's province, in the map's order, that
// it may be sent to and Germany owns.
CProvince* FindLandTarget(const CUnit& division)
{
    // A division without a province gives null, just as one with no fitting neighbour does.
    const CProvince* location = division.GetLocationProvince();
    if (location == nullptr || location->GetTemplate() == nullptr)
        return nullptr;
    for (const CAdjacency& adjacency : location->GetTemplate()->GetAdjacencies()) {
        CProvince* province = GetCurrentGameState().GetProvince(adjacency.province);
        if (province != nullptr && province->IsLand() && province->GetOwner() == division.GetOwner() &&
            division.CanMoveTo(*province))
            return province;
    }
    return nullptr;
}

} // namespace

void PlayAirOrders(CScreenDriver& driver)
{
    CUnit* group = FindGermanAirGroup(*GetCurrentGameState().GetProvince(kBerlin));
    ASSERT_NE(group, nullptr);
    CInGameIdler& idler = driver.GetIdler();
    // Anything selected earlier is dropped first, so the right click orders this group alone.
    idler.ClearSelection();
    idler.AddToSelection(group);
    ASSERT_TRUE(driver.RightClickProvince(kTarget));
    driver.Frames(2);
    const CFixedWindow* window = driver.FindShownWindow("air_unit_order");
    ASSERT_NE(window, nullptr);
    // The rows' check boxes give the driver no aim: the mission is chosen
    // as a click on its row would choose it.
    auto* view = dynamic_cast<CAirOrdersView*>(idler.GetOrdersView());
    ASSERT_NE(view, nullptr);
    view->GetChoice().Select("air_superiority");
    view->OnSelectionChanged();
    // Two clicks for the stance=2 that CheckAirOrdersSave looks for; changing one number means
    // changing the other.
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
    // A mission missing from the save gives empty text, in which neither value is found, so both
    // checks fail.
    EXPECT_NE(mission.find("province=" + std::to_string(kTarget)), std::string::npos) << mission;
    EXPECT_NE(mission.find("stance=2"), std::string::npos) << mission;
}

void PlayLandOrders(CScreenDriver& driver)
{
    CUnit* division = FindGermanDivision();
    ASSERT_NE(division, nullptr);
    const CProvince* target = FindLandTarget(*division);
    ASSERT_NE(target, nullptr);
    CInGameIdler& idler = driver.GetIdler();
    idler.ClearSelection();
    idler.AddToSelection(division);
    // Has to be on before the right click; the air dialog is opened without it.
    driver.GetApplication().GetGui()->SetOrderMode(true);
    ASSERT_TRUE(driver.RightClickProvince(target->GetId()));
    driver.Frames(2);
    ASSERT_NE(driver.FindShownWindow("land_unit_order"), nullptr);
}

void CheckLandOrdersSave(CScreenDriver& driver)
{
    const CFixedWindow* window = driver.FindShownWindow("land_unit_order");
    ASSERT_NE(window, nullptr);
    const CUnit* division = FindGermanDivision();
    ASSERT_NE(division, nullptr);
    // Worked out before accept, while the division still stands where PlayLandOrders found the
    // target: after a move, the first fitting neighbour could be another province.
    const CProvince* target = FindLandTarget(*division);
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(driver.Click(FindWidget(window, {"accept"})));
    driver.Frame();
    EXPECT_EQ(driver.FindShownWindow("land_unit_order"), nullptr);
    EXPECT_EQ(driver.GetIdler().GetOrdersView(), nullptr);
    // On its way the division saves its move order, once there its place.
    const std::string moved = ReadSavedUnit(driver.SaveAfterADay(), kDivision.number);
    const std::string id = std::to_string(target->GetId());
    EXPECT_TRUE(moved.find("province=" + id) != std::string::npos || moved.find("location=" + id) != std::string::npos)
        << moved;
}
