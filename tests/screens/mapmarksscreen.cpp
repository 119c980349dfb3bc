#include "tests/screens/mapmarksscreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <glm/vec3.hpp>

#include "source/ai/unitplan.h"
#include "source/app/automationdisplay.h"
#include "source/app/ingameidler.h"
#include "source/app/unitmapobject.h"
#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/config/settings.h"
#include "source/map/maprenderingoptions.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"
#include "source/render/counterobject.h"
#include "source/render/graphicalmap.h"
#include "source/render/shield3dobject.h"
#include "source/units/unit.h"
#include "tests/screens/screendriver.h"
#include "tests/screens/singleunitscreen.h"

namespace
{

// Low enough for the counters, the arrows and the icons.
constexpr float kLowHeight = 80.0f;
// Low enough for a stack's counters one by one.
constexpr float kStackHeight = 60.0f;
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

// The camera looks from its point along its look vector: the province's
// centre is put where that line meets the ground, in the middle of the view.
void LookAt(CScreenDriver& driver, const CProvince& province, float height = kLowHeight)
{
    CMapCamera& camera = driver.GetIdler().GetMapCamera();
    camera.SetHeight(height);
    const glm::vec3& look = camera.GetLookVector();
    const CPoint<int>& centre = province.GetTemplate()->GetCentre();
    camera.SetMapPosition({static_cast<float>(centre.x),
                           static_cast<float>(centre.y) - look.z * height / (height - look.y)});
    driver.Frames(2);
}

// The arrows of the map's present look lie in a layer its last frame drew.
void ExpectArrowsInADrawnLayer(const CUnitMapObject& object)
{
    const int look = GetSettings()->GetMapRenderingOptions().GetAlwaysCounters() ? 0 : 1;
    CGraphicalMap& map = *GetCurrentGraphicalMap();
    ASSERT_FALSE(object.GetArrows(look).empty());
    EXPECT_EQ(object.GetArrows(look).front()->GetGroup(), &map.GetLayer(kArrowLayers[look]));
    const std::vector<int>& drawn = map.GetFrameLayers();
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), kArrowLayers[look]), drawn.end());
}

short CounterState(const CUnit& unit)
{
    const CProvinceTemplate* place = unit.GetLocationProvince()->GetTemplate();
    const CCounterObject* counter = place->GetUnitCounter(unit);
    return counter != nullptr ? counter->GetSelectionState() : -1;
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
    ExpectArrowsInADrawnLayer(*object);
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

// The corps is ordered before its army is automated: a unit under an
// automated one takes no orders, and, selected, shows as automated.
void PlayBerlinStacks(CScreenDriver& driver)
{
    CUnit* corps = FindGermanUnit("I. Armeekorps");
    CUnit* armyGroup = FindGermanUnit("Heeresgruppe 1");
    ASSERT_TRUE(corps != nullptr && armyGroup != nullptr);
    CProvince& berlin = *corps->GetLocationProvince();
    CInGameIdler& idler = driver.GetIdler();
    idler.ClearSelection();
    idler.AddToSelection(corps);
    CProvince* target = FindGermanNeighbour(*corps);
    ASSERT_NE(target, nullptr);
    LookAt(driver, berlin);
    ASSERT_TRUE(driver.RightClickProvince(target->GetId()));
    driver.Frames(kSettleFrames);
    ASSERT_TRUE(corps->IsMoving());
    CUnit* army = AutomateFirstArmy(driver);
    ASSERT_NE(army, nullptr);
    armyGroup->SetRetreating(true);
    berlin.GetTemplate()->UpdateUnitModelSlot(*armyGroup);
    idler.ClearSelection();
    idler.AddToSelection(corps);
    idler.ShowUnitArrows(army);
    LookAt(driver, berlin, kStackHeight);
    EXPECT_TRUE(corps->IsMoving());
    ExpectArrowsInADrawnLayer(*GetUnitMapObject(*corps));
    const CUnit* division = corps->GetChildren().GetHeadData();
    ASSERT_NE(division, nullptr);
    EXPECT_EQ(CounterState(*army), 2);
    EXPECT_EQ(CounterState(*corps), 2);
    EXPECT_EQ(CounterState(*division), 3);
    EXPECT_EQ(CounterState(*armyGroup), 0);
    const CShield3dObject* shield = berlin.GetTemplate()->GetUnitShield(*armyGroup);
    ASSERT_NE(shield, nullptr);
    EXPECT_EQ(shield->GetFrame(), CShield3dObject::kRetreatFrame);
}
