/*
 * Decides which provinces the bombing missions may hit and prefer. The base class ranks valid
 * targets by the kind's GetScore and matches buildings against its GetBuildingEffect, so a kind is
 * mostly a score, an effect and, where needed, its own target rules. Scores weigh what a province
 * holds against its local anti-air through DivideByAntiAir. In the runway and port kinds,
 * CheckExecute asks instead whether a list of provinces contains an enemy base of the matching
 * sort.
 */
#include "source/units/airstrikeorders.h"

#include "morvanelib/tokens/keywordids.h"
#include "source/economy/goodspool.h"
#include "source/map/building.h"
#include "source/map/province.h"
#include "source/map/provincebuilding.h"
#include "source/modifiers/modifiertype.h"
#include "source/units/unit.h"
#include "source/units/unitbase.h"

namespace {

// A missing building counts as level zero, so callers can compare levels without testing the
// pointer first.
CFixedPoint LevelOf(const CProvinceBuilding* building)
{
    return building ? building->GetLevel() : CFixedPoint();
}

} // namespace

bool CProvinceStrikeOrder::CanExecute()
{
    const CProvince* home = GetTargetProvince();
    return home && home->IsLand() && IsEnemyOwned(*home);
}

void CProvinceStrikeOrder::OnStart()
{
    CAirOrder::OnStart();
    RunProvinceStrike();
}

bool CProvinceStrikeOrder::AcceptsProvince(const CProvince* province) const
{
    // Without the null check, a null province would match an order that has no current target.
    return province && province == GetCurrentTarget();
}

bool CProvinceStrikeOrder::TargetsBuilding(const CBuilding& building) const
{
    return building.type && building.type->GetIndex() == GetBuildingEffect();
}

bool CProvinceStrikeOrder::IsValidTarget(CProvince& province) const
{
    return !province.IsLand() || IsOwnerAtWarWithUs(province);
}

CProvince* CProvinceStrikeOrder::PickBestTarget()
{
    // No floor is passed, unlike in CUnitStrikeOrder::FindBestScored, so keeping unwanted
    // provinces out is left to IsValidTarget.
    return PickHighestScored([this](CProvince& province) { return GetScore(province); }, nullptr);
}

CFixedPoint CProvinceStrikeOrder::DivideByAntiAir(CFixedPoint value, const CProvince& province)
{
    const CFixedPoint antiAir = province.GetModifierTotal(kModifierLocalAntiAir);
    // A total of zero leaves the value alone and avoids a division by zero: 12 stays 12 without
    // anti-air and becomes 4 against a total of 3.
    return antiAir == CFixedPoint() ? value : value / antiAir;
}

bool CProvinceStrikeOrder::HasEnemyBaseAmong(const std::vector<CProvince*>& provinces, bool naval) const
{
    for (const CProvince* province : provinces) {
        const CProvinceBuilding* base = naval ? province->GetNavalBaseBuilding() : province->GetAirBaseBuilding();
        if (CFixedPoint() < LevelOf(base) && IsEnemyOwned(*province))
            return true;
    }
    return false;
}

int CStrategicBombOrder::GetType() const
{
    return kKeywordStrategicBomb;
}

bool CStrategicBombOrder::TargetsProduction(int goods) const
{
    return goods >= kGoodsCrudeOil && goods <= kGoodsRareMaterials;
}

CFixedPoint CStrategicBombOrder::GetScore(CProvince& province) const
{
    const CGoodsPool& producing = province.GetCurrentProducing();
    CFixedPoint value = province.GetModifierTotal(kModifierIc);
    // The bounds are inclusive and match TargetsProduction; change both together, or the score
    // will rank goods the mission does not target.
    for (int goods = kGoodsCrudeOil; goods <= kGoodsRareMaterials; ++goods)
        value = value + producing.Get(goods);
    return DivideByAntiAir(value, province);
}

int CStrategicBombOrder::GetBuildingEffect() const
{
    return kModifierIc;
}

int CBombLogisiticsOrder::GetType() const
{
    return kKeywordLogisticalStrike;
}

bool CBombLogisiticsOrder::TargetsStockpile(int goods) const
{
    return goods == kGoodsSupplies;
}

bool CBombLogisiticsOrder::IsValidTarget(CProvince& province) const
{
    if (!CProvinceStrikeOrder::IsValidTarget(province))
        return false;
    // Stored supplies are enough on their own. Infrastructure matters only for an empty store, and
    // if the database has no such building, that province is invalid.
    if (province.GetPool().Get(kGoodsSupplies) != CFixedPoint())
        return true;
    const CBuilding* infrastructure = GetBuildingDataBase().GetBuildingByName("infra");
    return infrastructure && province.HasBuilding(infrastructure);
}

CFixedPoint CBombLogisiticsOrder::GetScore(CProvince& province) const
{
    // Supplies and infrastructure are added before the division: 30 and 5 against an anti-air
    // total of 5 give 7.
    return DivideByAntiAir(province.GetPool().Get(kGoodsSupplies) + province.GetModifierTotal(kModifierInfrastructure),
                           province);
}

int CBombLogisiticsOrder::GetBuildingEffect() const
{
    return kModifierInfrastructure;
}

int CBombRunwayOrder::GetType() const
{
    return kKeywordRunwayCratering;
}

bool CBombRunwayOrder::CheckExecute(std::vector<CProvince*> provinces)
{
    return HasEnemyBaseAmong(provinces, false);
}

bool CBombRunwayOrder::IsValidTarget(CProvince& province) const
{
    return CProvinceStrikeOrder::IsValidTarget(province) && CFixedPoint() < LevelOf(province.GetAirBaseBuilding());
}

CFixedPoint CBombRunwayOrder::GetScore(CProvince& province) const
{
    const CUnitBase* base = province.GetAirBase();
    // Without a base object the score is 0, though the building's level may still make the
    // province a valid target.
    const int groups = base ? base->GetUnits().GetSize() : 0;
    return DivideByAntiAir(CFixedPoint(groups), province);
}

int CBombRunwayOrder::GetBuildingEffect() const
{
    return kModifierAirCapacity;
}

int CBombInstallationOrder::GetType() const
{
    return kKeywordInstallationStrike;
}

CFixedPoint CBombInstallationOrder::GetScore(CProvince& province) const
{
    return DivideByAntiAir(province.GetModifierTotal(kModifierRadarLevel), province);
}

int CBombInstallationOrder::GetBuildingEffect() const
{
    return kModifierRadarLevel;
}

int CPortStrikeOrder::GetType() const
{
    return kKeywordPortStrike;
}

bool CPortStrikeOrder::CanExecute()
{
    const CProvince* home = GetTargetProvince();
    return home && home->IsLand();
}

bool CPortStrikeOrder::CheckExecute(std::vector<CProvince*> provinces)
{
    return HasEnemyBaseAmong(provinces, true);
}

bool CPortStrikeOrder::IsValidTarget(CProvince& province) const
{
    return IsOwnerAtWarWithUs(province);
}

CFixedPoint CPortStrikeOrder::GetScore(CProvince& province) const
{
    if (!IsOwnerAtWarWithUs(province))
        return CFixedPoint();
    int ships = 0;
    for (const auto* node = province.GetUnits().GetHead(); node; node = node->next) {
        // Sub-units are counted, not fleets: one navy of 6 in a port with a naval capacity total
        // of 4 scores 10.
        if (node->value->IsNavy())
            ships += node->value->GetSubUnitCount();
    }
    return CFixedPoint(ships) + province.GetModifierTotal(kModifierNavalCapacity);
}

int CPortStrikeOrder::GetBuildingEffect() const
{
    return kModifierNavalCapacity;
}
