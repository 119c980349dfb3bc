#include "tests/screens/mapmarksscreen.h"

#include <gtest/gtest.h>

#include "source/ai/unitplan.h"
#include "source/app/automationdisplay.h"
#include "source/app/ingameidler.h"
#include "source/app/unitmapobject.h"
#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"
#include "source/units/unit.h"
#include "tests/screens/screendriver.h"
#include "tests/screens/singleunitscreen.h"

namespace
{

// Low enough for the counters, the arrows and the icons.
constexpr float kLowHeight = 80.0f;
// Frames enough for a posted order to run and its arrows to be drawn.
constexpr int kSettleFrames = 6;

// A German land neighbour of the province the unit may enter; null for none.
CProvince* FindGermanNeighbour(const CUnit& unit)
{
    const CProvince* location = unit.GetLocationProvince();
    const CCountryTag& germany = GetCurrentGameState().GetPlayerCountry();
    for (const CAdjacency& adjacency : location->GetTemplate()->GetAdjacencies()) {
        CProvince* neighbour = GetCurrentGameState().GetProvince(adjacency.province);
        if (neighbour != nullptr && neighbour->IsLand() && neighbour->GetOwner() == germany &&
            unit.CanMoveTo(*neighbour))
            return neighbour;
    }
    return nullptr;
}

// The first German division standing still in a land province and free to
// march into a German neighbour.
CUnit* FindMarchingDivision()
{
    const CCountry* germany = GetCurrentGameState().GetPlayerCountry().GetCountry();
    for (const auto* node = germany->GetUnits().GetHead(); node; node = node->next) {
        CUnit* unit = node->value;
        const CProvince* location = unit->GetLocationProvince();
        if (unit->IsArmy() && unit->GetLevel() == kDivisionLevel && !unit->IsMoving() && location != nullptr &&
            location->IsLand() && FindGermanNeighbour(*unit) != nullptr)
            return unit;
    }
    return nullptr;
}

void LookAt(CScreenDriver& driver, const CProvince& province)
{
    CMapCamera& camera = driver.GetIdler().GetMapCamera();
    const CPoint<int>& centre = province.GetTemplate()->GetCentre();
    camera.SetMapPosition({static_cast<float>(centre.x), static_cast<float>(centre.y)});
    camera.height = kLowHeight;
    driver.Frames(2);
}

} // namespace

void PlaySelectedArmyPath(CScreenDriver& driver)
{
    CUnit* division = FindMarchingDivision();
    ASSERT_NE(division, nullptr);
    CInGameIdler& idler = driver.GetIdler();
    idler.ClearSelection();
    idler.AddToSelection(division);
    LookAt(driver, *division->GetLocationProvince());
    CProvince* target = FindGermanNeighbour(*division);
    ASSERT_TRUE(driver.RightClickProvince(target->GetId()));
    driver.Frames(kSettleFrames);
    ASSERT_TRUE(division->IsMoving());
    const CUnitMapObject* object = GetUnitMapObject(*division);
    ASSERT_NE(object, nullptr);
    EXPECT_NE(object->GetSelectionMark(), nullptr);
    EXPECT_FALSE(object->GetArrows(0).empty());
}

void PlayPlanObjectives(CScreenDriver& driver)
{
    CUnit* army = AutomateFirstArmy(driver);
    ASSERT_NE(army, nullptr);
    CProvince& location = *army->GetLocationProvince();
    const CProvince* neighbour = FindGermanNeighbour(*army);
    ASSERT_NE(neighbour, nullptr);
    CUnitPlan& plan = army->GetPlan();
    CList<int> area;
    area.AddTail(location.GetId());
    plan.SetOpsArea(area);
    CList<CObjective> objectives;
    objectives.AddTail(CObjective(neighbour->GetId(), 1, true, 0));
    objectives.AddTail(CObjective(location.GetId(), 2, true, 0));
    plan.SetObjectives(objectives);
    CInGameIdler& idler = driver.GetIdler();
    idler.ShowUnitArrows(army);
    LookAt(driver, location);
    EXPECT_FALSE(idler.GetAutomationDisplay().GetIcons().empty());
}
