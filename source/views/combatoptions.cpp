/*
 * Fills the side-list rows of a battle with units, ships, wings or bombing targets, and gathers
 * the targets that a bombing mission strikes. The constructors set what stays fixed, such as name
 * and sprite, and then call Refresh for the values that change. Units, ships and wings are looked
 * up again by id at each refresh, and when one is gone the row keeps its last values. Buildings
 * and provinces are held by plain pointer. Fixed-point values are handled raw, in thousandths, and
 * reach the bars as whole percents through WholePercentOf.
 */
#include "source/views/combatoptions.h"

#include <algorithm>
#include <cstdint>

#include "morvanelib/graphics/graphicalobject.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/gui/instanttextbox.h"
#include "morvanelib/tokens/id.h"
#include "source/economy/goodspool.h"
#include "source/common/localisedtext.h"
#include "source/map/building.h"
#include "source/map/province.h"
#include "source/map/provincebuilding.h"
#include "source/units/order.h"
#include "source/units/subunit.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"
#include "morvanelib/core/sourcelocation.h"
#include "source/views/combatviewwidgets.h"

namespace
{

// Counted in whole units of width; CombatWidthFrame multiplies it by 1000 to compare it with raw
// values.
constexpr int kWidthStep = 2;
constexpr int kWidthFrames = 5;
// Beyond this distance in km a ship stands at the far end of its row.
constexpr int kFarDistance = 40;
// How far beyond the row's edge a ship at distance 0 stands.
constexpr int kShipOverhang = 19;
// A goods pool of this amount fills a target row's bar.
constexpr int kFullPool = 200;

CFixedPoint DefaultOrganisation(const CSubUnitDefinition& type)
{
    return type.GetStatistic(kStatDefaultOrganisation);
}

} // namespace

int WholePercentOf(CFixedPoint a, CFixedPoint b)
{
    if (b.GetRaw() == 0)
        return WholePercentOfRaw(-1);
    // Widening to 64 bits before the multiplication keeps large values from overflowing. The
    // quotient is again in thousandths: 1.500 of 2.000 gives 1500 * 1000 / 2000 = 750, which is 75
    // percent.
    return WholePercentOfRaw(static_cast<std::int64_t>(a.GetRaw()) * 1000 / b.GetRaw());
}

int CombatWidthFrame(CFixedPoint width)
{
    // The integer division drops the part step: raw 3000 / 2000 is 1 step, so frame 2. Raw 8000
    // gives 4 steps and frame 5, and the clamp holds wider units there.
    const int steps = width.GetRaw() / (kWidthStep * 1000);
    return std::clamp(steps + 1, 1, kWidthFrames);
}

int ShipIconX(int rowX, int rowWidth, int iconWidth, CFixedPoint distance, bool isAttacker)
{
    // With a row 200 wide at x 0, an icon 40 wide and a distance of 20 km, the share is 0.5 and
    // the offset 80. An attacker then stands at 200 - 40 - 80 + 19 = 99 and moves left as the
    // distance grows; a defender stands at 80 - 19 = 61 and moves right.
    const float share = std::min(static_cast<float>(distance.GetRaw()) / 1000.0f / kFarDistance, 1.0f);
    const int offset = static_cast<int>(share * static_cast<float>(rowWidth - iconWidth));
    if (isAttacker)
        return rowX + rowWidth - iconWidth - offset + kShipOverhang;
    return rowX + offset - kShipOverhang;
}

// Each entry sets just one of its three fields and leaves the others null or kNoGoods. CWingOption
// relies on this to tell the kinds of target apart. A bomber without an order has no targets.
std::vector<SBombingTarget> CollectBombingTargets(const CUnit& bomber, CProvince& province)
{
    std::vector<SBombingTarget> targets;
    const COrder* mission = bomber.GetOrder();
    if (mission == nullptr)
        return targets;
    const CBuildingDataBase& database = GetBuildingDataBase();
    for (int index = 0; index < database.GetBuildingCount(); ++index) {
        const CBuilding* type = database.GetBuilding(index);
        CProvinceBuilding* building = province.GetProvinceBuilding(type);
        if (type->IsReal() && mission->TargetsBuilding(*type) && building != nullptr &&
            building->GetLevel().GetRaw() > 0)
            targets.push_back({building, kNoGoods, kNoGoods});
    }
    for (int goods = 0; goods < kGoodsCount; ++goods) {
        // A targeted stockpile is listed whatever amount it holds, while an output needs a maximum
        // above zero.
        if (mission->TargetsStockpile(goods))
            targets.push_back({nullptr, kNoGoods, goods});
        if (mission->TargetsProduction(goods) && province.GetMaxProducing().Get(goods).GetRaw() > 0)
            targets.push_back({nullptr, goods, kNoGoods});
    }
    return targets;
}

CUnitOption::CUnitOption(CUnit& unit, bool isAttacker, CGui* gui)
    : CStandardlistboxItem(gui, nullptr, CString("division_option")), m_unit(&unit), m_id(unit.GetID()),
      m_name(unit.GetName()), m_isAttacker(isAttacker)
{
    if (CIcon* counter = FindIcon(GetWindow(), "counter_type"))
        counter->SetSprite(CString("GFX_counter_") + unit.GetCounterTypeKey());
    SetIconValue(FindIcon(GetWindow(), "unit_cw_strip"),
                 CombatWidthFrame(unit.GetStatistics().GetStatistic(kStatCombatWidth)));
    SetInstantText(GetWindow(), "name", unit.GetName());
    Refresh();
}

// The cast also gives null when the id leads to an object of another type. Use the returned
// pointer at once rather than keeping it, since only a new lookup shows that the unit is gone.
CUnit* CUnitOption::LookUp()
{
    m_unit = dynamic_cast<CUnit*>(LookupPersistentObject(m_id));
    return m_unit;
}

void CUnitOption::Refresh()
{
    const CUnit* unit = LookUp();
    if (unit == nullptr)
        return;
    SetIconValue(FindIcon(GetWindow(), "str_bar"), WholePercentOf(unit->GetStrength(), unit->GetMaxStrength()));
    // Organisation is measured against the default of the unit's statistics, and nothing here caps
    // the result at 100.
    SetIconValue(FindIcon(GetWindow(), "org_bar"),
                 WholePercentOf(unit->GetAverageOrganisation(), DefaultOrganisation(unit->GetStatistics())));
    const CProvince* location = unit->GetLocationProvince();
    // A unit without a province gets an empty text, so that its last location does not stay on the
    // row.
    SetInstantText(GetWindow(), "location", location ? location->GetName() : CString());
}

CShipOption::CShipOption(CSubUnit& ship, bool isAttacker, CGui* gui)
    : CStandardlistboxItem(gui, nullptr, CString(isAttacker ? "ship_l_option" : "ship_r_option")), m_ship(&ship),
      m_id(ship.GetID()), m_name(ship.GetName()), m_isAttacker(isAttacker)
{
    SetInstantText(GetWindow(), "name", ship.GetName());
    if (CIcon* icon = FindIcon(GetWindow(), "ship_icon"))
        icon->SetSprite(CString("GFX_navalcombat_") + (isAttacker ? "l_" : "r_") + ship.GetDefinition().GetKey());
    Refresh();
}

CSubUnit* CShipOption::LookUp()
{
    m_ship = dynamic_cast<CSubUnit*>(LookupPersistentObject(m_id));
    return m_ship;
}

void CShipOption::Refresh()
{
    const CSubUnit* ship = LookUp();
    if (ship == nullptr)
        return;
    SetIconValue(FindIcon(GetWindow(), "str_bar"), WholePercentOf(ship->GetStrength(), ship->GetMaxStrength(false)));
    SetIconValue(FindIcon(GetWindow(), "org_bar"),
                 WholePercentOf(ship->GetOrganisation(), DefaultOrganisation(ship->GetDefinition())));
    PlaceIcon(*ship);
}

void CShipOption::PlaceIcon(const CSubUnit& ship)
{
    CIcon* icon = FindIcon(GetWindow(), "ship_icon");
    if (icon == nullptr)
        return;
    const int x = ShipIconX(GetWindow()->GetPosition().x, GetWindow()->GetSize().x, icon->GetSize().x,
                            ship.GetCurrentDistance(), m_isAttacker);
    // Only x follows the distance; the icon keeps its own y.
    icon->SetPosition(static_cast<short>(x), static_cast<short>(icon->GetPosition().y));
    const bool hasTarget = ship.GetTargetUnit() != nullptr;
    // The frame depends on side and target together: an attacker shows 2 with a target and 1
    // without, a defender 1 with a target and 2 without.
    SetIconValue(icon, hasTarget == m_isAttacker ? 2 : 1);
}

CWingOption::CWingOption(const CID& id, CProvince* province, CProvinceBuilding* building, int productionGoods,
                         int poolGoods, CGui* gui)
    : CStandardlistboxItem(gui, nullptr, CString("wing_option")), m_id(id), m_building(building),
      m_productionGoods(productionGoods), m_poolGoods(poolGoods), m_province(province)
{
    if (const CSubUnit* wing = LookUpWing())
        ShowWing(*wing);
    else
        ShowTarget();
    Refresh();
}

// A default CID marks a target row. Null alone does not tell a target row from a wing that is
// gone, which is why Refresh and IsStillValid test the id itself.
CSubUnit* CWingOption::LookUpWing() const
{
    return (m_id == CID()) ? nullptr : dynamic_cast<CSubUnit*>(LookupPersistentObject(m_id));
}

void CWingOption::ShowWing(const CSubUnit& wing)
{
    SetInstantText(GetWindow(), "name", wing.GetName());
    if (CIcon* counter = FindIcon(GetWindow(), "counter_type"))
        counter->SetSprite(CString("GFX_counter_") + wing.GetDefinition().GetKey());
    ForceHide("produce");
    ForceHide("pool");
}

// The first field set decides, in the order building, pool, output. Refresh and GetTargetText test
// in the same order and must stay in step with it.
void CWingOption::ShowTarget()
{
    if (m_building != nullptr) {
        SetInstantText(GetWindow(), "name", m_building->GetBuilding()->GetName());
        if (CIcon* counter = FindIcon(GetWindow(), "counter_type"))
            counter->SetSprite(CString("icon_build_") + m_building->GetBuilding()->GetKey());
        ForceHide("produce");
        ForceHide("pool");
    } else if (m_poolGoods != kNoGoods) {
        SetInstantText(GetWindow(), "name", GetLocalisedText(CSourceLocation(__FILE__, __LINE__), GetGoodsKey(m_poolGoods)));
        // Goods count from 0 but the icon's values from 1, so goods 0 shows value 1.
        SetIconValue(FindIcon(GetWindow(), "pool"), m_poolGoods + 1);
    } else if (m_productionGoods != kNoGoods) {
        SetInstantText(GetWindow(), "name",
                       GetLocalisedText(CSourceLocation(__FILE__, __LINE__), GetGoodsKey(m_productionGoods)));
        SetIconValue(FindIcon(GetWindow(), "produce"), m_productionGoods + 1);
    }
}

void CWingOption::Refresh()
{
    if (!(m_id == CID())) {
        const CSubUnit* wing = LookUpWing();
        if (wing == nullptr)
            return;
        SetBar("str_bar", WholePercentOf(wing->GetStrength(), wing->GetMaxStrength(false)));
        SetBar("org_bar", WholePercentOf(wing->GetOrganisation(), DefaultOrganisation(wing->GetDefinition())));
        ForceHide("produce");
        ForceHide("pool");
    } else if (m_building != nullptr) {
        // The bar shows the level as a share of the size: level 2.500 of size 5.000 fills half of
        // it.
        SetBar("str_bar", WholePercentOf(m_building->GetLevel(), m_building->GetSize()));
        for (const char* name : {"org_bar", "produce", "pool"})
            ForceHide(name);
    } else if (m_poolGoods != kNoGoods && m_province != nullptr) {
        // A pool has no maximum of its own, so it is measured against kFullPool: 50 gives 25
        // percent, and more than 200 gives over 100.
        SetBar("str_bar", WholePercentOf(m_province->GetPool().Get(m_poolGoods), CFixedPoint(kFullPool)));
        ForceHide("org_bar");
        ForceHide("produce");
    } else if (m_productionGoods != kNoGoods && m_province != nullptr) {
        // The maximum is read afresh and may have dropped to zero since the row was made;
        // WholePercentOf handles that divisor.
        SetBar("str_bar", WholePercentOf(m_province->GetCurrentProducing().Get(m_productionGoods),
                                         m_province->GetMaxProducing().Get(m_productionGoods)));
        ForceHide("org_bar");
        ForceHide("pool");
    }
}

bool CWingOption::IsStillValid() const
{
    if (!(m_id == CID()))
        return LookupPersistentObject(m_id) != nullptr;
    // A goods row has no building and stays valid. A building row depends on its type and not on
    // its level, so a building bombed down to level 0 keeps its row. The building is read through
    // the stored pointer and must therefore outlive the row.
    return m_building == nullptr || m_building->GetBuilding()->IsReal();
}

void CWingOption::SetBar(const char* name, int value) const
{
    SetIconValue(FindIcon(GetWindow(), name), value);
}

void CWingOption::ForceHide(const char* name) const
{
    if (CIcon* icon = FindIcon(GetWindow(), name))
        icon->ForceHide();
}
