#include "source/config/defineindex.h"
#include "source/map/province.h"

#include <algorithm>

#include "source/config/defines.h"
#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/map/provincebuilding.h"
#include "source/map/rebelfaction.h"
#include "source/map/rebeltype.h"
#include "source/modifiers/modifiertype.h"

namespace {

// The technology status keeps no recovery bonus yet.
CFixedPoint RecoveryBonusOf(const CCountryTag&)
{
    return CFixedPoint();
}

// A building below its size is repaired a little every day, which moves
// the totals its level counts in.
bool HasDamagedBuilding(const CArray<CProvinceBuilding*>& buildings)
{
    for (const CProvinceBuilding* building : buildings) {
        if (building != nullptr && building->GetLevel() < building->GetSize())
            return true;
    }
    return false;
}

} // namespace

void CProvince::DailyUpdate()
{
    const CFixedPoint recovery = (CFixedPoint(0.1f) + GetInfrastructure()) * (CFixedPoint(1) + RecoveryBonusOf(m_controller));
    for (int good = 0; good < kGoodsCount; ++good)
        m_currentProducing.Set(good, std::min(m_currentProducing.Get(good) + recovery, m_maxProducing.Get(good)));
    const bool repairing = HasDamagedBuilding(m_buildings);
    const CFixedPoint suppression = m_suppression;
    const CFixedPoint revoltRisk = m_revoltRisk;
    const bool gainedLevel = RepairBuildings(recovery);
    m_suppression = GetSuppression();
    if (gainedLevel)
        RecalculateModifiers();
    if (IsControllerEnemyOfOwner())
        DriftRevoltRisk();
    m_revoltRisk = std::max(m_revoltRisk, CFixedPoint());
    // The revolt risk the totals count moves with the suppression.
    if (repairing || m_suppression != suppression || m_revoltRisk != revoltRisk)
        GetCurrentGameState().MarkProvinceTotalsStale(m_id);
    UpdateCapitalConnection();
    ReturnControl();
    if (IsLand())
        m_pool.ClampAll(CFixedPoint(99999));
}

bool CProvince::RepairBuildings(CFixedPoint recovery)
{
    const CFixedPoint repair = GetDefines()->GetEconomy(kEconomyBuildingRepairSpeed) * recovery;
    bool gainedLevel = false;
    for (CProvinceBuilding* building : m_buildings) {
        if (building == nullptr)
            continue;
        const CFixedPoint before = building->GetLevel();
        building->SetLevel(std::min(before + repair, building->GetSize()));
        gainedLevel = gainedLevel || building->GetLevel().GetTruncated() > before.GetTruncated();
    }
    return gainedLevel;
}

// Under an enemy the risk climbs a tenth a day to the partisan support, or
// falls back to it; troops damp it by a tenth of their suppression, at most
// two tenths.
void CProvince::DriftRevoltRisk()
{
    const CFixedPoint cap = GetModifierTotal(kModifierLocalPartisanSupport);
    const CFixedPoint step = m_revoltRisk > cap ? CFixedPoint(-0.1f) : CFixedPoint(0.1f);
    const CFixedPoint damping = std::min(m_suppression * CFixedPoint(0.1f), CFixedPoint(0.2f));
    m_revoltRisk = std::min(m_revoltRisk + step - damping, cap);
}

// An owner no longer at war with the occupier takes control back, unless it
// is in exile; a province without an owner is controlled by none.
void CProvince::ReturnControl()
{
    const CCountry* owner = CountryOf(m_owner);
    const CKovDate& date = GetCurrentGameState().GetDate();
    if (owner != nullptr && m_owner != m_controller && !owner->IsEnemy(m_controller) && !owner->IsGovernmentInExile())
        SetController(m_owner, date, true, true);
    else if (owner == nullptr && !m_controller.IsNull())
        SetController(kNullCountryTag, date, false, false);
}

void CProvince::StartHistoricalRevolt()
{
    if (m_revoltRisk == CFixedPoint())
        m_revoltRisk = GetModifierTotal(kModifierLocalPartisanSupport);
    if (m_revoltType == 0)
        return;
    CRebelType* type = GetRebelTypeDataBase().FindByKeyId(m_revoltType);
    if (!type)
        return;
    const int size = m_revoltSize * std::max(1, m_manpower.GetTruncated());
    CCurrentGameState& state = GetCurrentGameState();
    CRebelFaction* faction = state.FindRebelFaction(*this, *type);
    if (faction)
        faction->RiseUp(*this, size);
    else
        faction = state.CreateRebelFaction(*this, *type, size, CString());
    if (faction && m_controller.IsRebelTag())
        faction->OnProvinceTaken(m_id);
}
