/*
 * Works out a province's figures and neighbourhood tests from its own fields, its modifier totals
 * and the country that owns or controls it, and refreshes its blockade flag and supply connection.
 * Bonuses are mostly summed onto one and then multiplied in; a missing country or technology adds
 * nothing. The neighbourhood tests share HasNeighbour and differ in whether impassable links
 * count. UpdateCapitalConnection or its restoring variant must have run before GetSupplyOrigin can
 * give a current answer, because that method reads the stored connection.
 */
#include "source/config/defineindex.h"
#include "source/map/province.h"

#include <algorithm>

#include "source/config/defines.h"
#include "source/country/country.h"
#include "source/economy/technologystatus.h"
#include "source/game/gamestate.h"
#include "source/map/area.h"
#include "source/map/map.h"
#include "source/map/port.h"
#include "source/map/provincebuilding.h"
#include "source/map/provincetemplate.h"
#include "source/modifiers/modifiertype.h"
#include "source/units/unit.h"
#include "source/units/unitbase.h"

namespace {

const CFixedPoint kOne(1);
const CFixedPoint kTenth(0.1f);

CFixedPoint AtLeastZero(CFixedPoint value)
{
    return std::max(value, CFixedPoint());
}

// A country's summed national value of a modifier type; 0 without a country.
CFixedPoint GlobalValueOf(const CCountryTag& tag, int type)
{
    const CCountry* country = CountryOf(tag);
    return country ? const_cast<CCountry*>(country)->GetGlobalModifier().GetValue(type) : CFixedPoint();
}

CTechnologyStatus* TechnologyOf(const CCountryTag& tag)
{
    CCountry* country = CountryOf(tag);
    return country ? &country->GetTechnologyStatus() : nullptr;
}

// Asks the first tag's country alone and gives rebels no special treatment, unlike AreEnemies in
// provinceownership.cpp.
bool IsEnemyOf(const CCountryTag& tag, const CCountryTag& other)
{
    const CCountry* country = CountryOf(tag);
    return country && country->IsEnemy(other);
}

bool HasArmy(const CProvince& province)
{
    for (const auto* node = province.GetUnits().GetHead(); node; node = node->next) {
        if (node->value->IsArmy())
            return true;
    }
    return false;
}

// Pairs the province-wide and national modifier types of one good. The table's rows must follow
// the order of the goods indices, since GetResourceOutput looks them up directly. If kGoodsCount
// grows without a new row, that row is filled with zeros and silently reads modifier type 0.
struct CGoodsModifiers
{
    int local;
    int global;
};

// By goods index.
constexpr CGoodsModifiers kGoodsModifiers[kGoodsCount] = {
    {kModifierLocalSupplies, kModifierGlobalSupplies},
    {kModifierLocalFuel, kModifierGlobalFuel},
    {kModifierLocalMoney, kModifierGlobalMoney},
    {kModifierLocalCrudeOil, kModifierGlobalCrudeOil},
    {kModifierLocalMetal, kModifierGlobalMetal},
    {kModifierLocalEnergy, kModifierGlobalEnergy},
    {kModifierLocalRareMaterials, kModifierGlobalRareMaterials},
};

// Only three goods have a technology bonus; for the others the zero leaves the caller's factor at
// one.
CFixedPoint GetProductionBonus(const CTechnologyStatus& technology, int good)
{
    switch (good) {
    case kGoodsMetal:
        return technology.GetMetalProduction();
    case kGoodsEnergy:
        return technology.GetEnergyProduction();
    case kGoodsRareMaterials:
        return technology.GetRaresProduction();
    default:
        return CFixedPoint();
    }
}

} // namespace

// Stops at the first neighbour that passes the test. Without a template, or when no adjacent id
// resolves to a province, the answer is false, so callers cannot tell a lack of neighbours from a
// failed test.
template <typename TTest>
bool CProvince::HasNeighbour(bool skipImpassable, TTest test) const
{
    if (!m_template)
        return false;
    for (const CAdjacency& adjacency : m_template->GetAdjacencies()) {
        if (skipImpassable && adjacency.kind == kAdjacencyImpassable)
            continue;
        const CProvince* neighbour = GetCurrentGameState().GetProvince(adjacency.province);
        if (neighbour && test(*neighbour))
            return true;
    }
    return false;
}

// The fraction is cut off, so a total of 2.9 counts as level 2.
int CProvince::GetFortLevel() const
{
    return GetModifierTotal(kModifierFortLevel).GetTruncated();
}

int CProvince::GetCoastalFortLevel() const
{
    return GetModifierTotal(kModifierCoastalFortLevel).GetTruncated();
}

CFixedPoint CProvince::GetDistanceTo(int provinceId) const
{
    return GetMap()->GetDistance(m_id, provinceId);
}

CFixedPoint CProvince::GetNavalDistanceTo(const CProvince& other) const
{
    return GetMap()->GetNavalDistance(m_id, other.m_id);
}

// The flat bonus is added before the percentages apply: base 10 with a local 2, a national 0.5 and
// a local -0.2 gives 12 * 1.3 = 15.6. The factor has its own floor because a negative sum times a
// negative factor would otherwise come out positive.
CFixedPoint CProvince::GetManpowerWithModifiers() const
{
    const CFixedPoint factor = AtLeastZero(kOne + GlobalValueOf(m_owner, kModifierGlobalManpowerModifier)
                                           + GetModifierTotal(kModifierLocalManpowerModifier));
    return AtLeastZero((m_manpower + GetModifierTotal(kModifierLocalManpower)) * factor);
}

// Same scheme as manpower, but without a national term.
CFixedPoint CProvince::GetLeadershipWithModifiers() const
{
    const CFixedPoint factor = AtLeastZero(kOne + GetModifierTotal(kModifierLocalLeadershipModifier));
    return AtLeastZero((m_leadership + GetModifierTotal(kModifierLocalLeadership)) * factor);
}

bool CProvince::IsControllerEnemyOfOwner() const
{
    return IsEnemyOf(m_controller, m_owner);
}

// May be negative, since suppression is subtracted without a floor; GetRevoltRisk adds one. The
// stored m_revoltRisk counts only while an enemy of the owner holds the province.
CFixedPoint CProvince::GetEffectiveRevoltRisk() const
{
    CFixedPoint risk;
    if (IsControllerEnemyOfOwner())
        risk += m_revoltRisk;
    // Rebels have no national value of interest here, so under their control the owner's is used.
    if (!m_controller.IsNull())
        risk += GlobalValueOf(m_controller.IsRebelTag() ? m_owner : m_controller, kModifierGlobalRevoltRisk);
    return risk + GetModifierTotal(kModifierLocalRevoltRisk) - m_suppression;
}

CFixedPoint CProvince::GetRevoltRisk() const
{
    // The minimum is itself raised to zero, so the result is never negative: an effective -3 with
    // a minimum of 2 gives 2, and with a minimum of -1 gives 0.
    return std::max(GetEffectiveRevoltRisk(), AtLeastZero(GetModifierTotal(kModifierMinimumRevoltRisk)));
}

// Counts units whose owner is friendly to the controller, scaled by remaining strength. A unit
// with suppression 4 at half strength adds 2, which the final tenth turns into 0.2.
CFixedPoint CProvince::GetLocalSuppression() const
{
    CFixedPoint sum;
    for (const auto* node = m_units.GetHead(); node; node = node->next) {
        const CUnit& unit = *node->value;
        const CCountry* owner = CountryOf(unit.GetOwner());
        if (owner && owner->IsFriend(m_controller, true))
            sum += unit.GetSuppression() * unit.GetStrength() / unit.GetMaxStrength();
    }
    return sum * kTenth;
}

// Adds the neighbours held by the same controller, across impassable links too. It must use their
// local value: calling GetSuppression on them would send two neighbours into endless recursion.
CFixedPoint CProvince::GetSuppression() const
{
    CFixedPoint suppression = GetLocalSuppression();
    if (!m_template)
        return suppression;
    for (const CAdjacency& adjacency : m_template->GetAdjacencies()) {
        const CProvince* neighbour = GetCurrentGameState().GetProvince(adjacency.province);
        if (neighbour && neighbour->m_controller.GetIndex() == m_controller.GetIndex())
            suppression += neighbour->GetLocalSuppression();
    }
    return suppression;
}

// Kept between 0.01 and 1, so 0.8 with bonuses of 0.1 and 0.3 reaches 1.12 and is cut to 1. Even
// the global bonus is read from this province's own totals.
CFixedPoint CProvince::ComputeInfrastructure() const
{
    const CFixedPoint infrastructure =
        GetModifierTotal(kModifierInfrastructure)
        * (kOne + GetModifierTotal(kModifierLocalInfrastructure) + GetModifierTotal(kModifierGlobalInfrastructure));
    return std::clamp(infrastructure, CFixedPoint(0.01f), kOne);
}

CFixedPoint CProvince::GetSupplyThroughput() const
{
    // Grows with the square: infrastructure 0.5 becomes 5 and then 25, full infrastructure gives
    // 100. The floor of one applies before squaring, so 0.05 yields 1 and not 0.25.
    CFixedPoint throughput = std::max(GetInfrastructure() * CFixedPoint(10), kOne);
    throughput = throughput * throughput;
    throughput = throughput * GetDefines()->GetMilitary(kMilitaryInfraThroughputImpact);
    if (m_owner.GetIndex() == m_controller.GetIndex())
        throughput = throughput * GetDefines()->GetMilitary(kMilitaryOwnedAndControlledThroughputCapBonus);
    const CTechnologyStatus* technology = TechnologyOf(m_controller);
    const CFixedPoint bonus = GlobalValueOf(m_controller, kModifierSupplyThroughput)
                              + (technology ? technology->GetSupplyThroughput() : CFixedPoint());
    return throughput * (kOne + bonus);
}

// Mud and partisans add up in one factor: mud 0.2 and partisan support 3 under enemy control give
// 1.2 + 0.3 = 1.5. Technology is added after the multiplication, and a negative value there cannot
// push the tax below zero.
CFixedPoint CProvince::GetSupplyTax() const
{
    CFixedPoint factor = kOne + m_weather.GetMudSupplyTax();
    if (IsControllerEnemyOfOwner())
        factor += kTenth * GetModifierTotal(kModifierLocalPartisanSupport);
    CFixedPoint tax = GetDefines()->GetMilitary(kMilitarySupplyTax) * factor;
    if (const CTechnologyStatus* technology = TechnologyOf(m_controller))
        tax += technology->GetSupplyTransferCost();
    return AtLeastZero(tax);
}

void CProvince::GetSupplyNeed(CFixedPoint& supplies, CFixedPoint& fuel) const
{
    supplies = m_supplyDemand.Get(kGoodsSupplies);
    fuel = m_supplyDemand.Get(kGoodsFuel);
}

// The good must be a valid index, because it selects a table row unchecked. Technology multiplies
// separately from the modifiers, which are summed first: 10 with a technology bonus of 0.2 is 12,
// and modifiers adding up to 0.25 make it 15.
CFixedPoint CProvince::GetResourceOutput(int good) const
{
    CFixedPoint output = m_currentProducing.Get(good);
    if (output == CFixedPoint())
        return output;
    if (const CTechnologyStatus* technology = TechnologyOf(m_controller))
        output = output * (kOne + GetProductionBonus(*technology, good));
    const CGoodsModifiers& modifiers = kGoodsModifiers[good];
    const CFixedPoint factor = kOne + GlobalValueOf(m_controller, kModifierGlobalResources)
                               + GlobalValueOf(m_controller, modifiers.global) + GetModifierTotal(modifiers.local);
    return output * AtLeastZero(factor);
}

// Level 5 with a bonus of 0.1 gives 5 * 4 * 1.1 = 22; without a naval base the capacity is zero.
CFixedPoint CProvince::GetPortCapacity() const
{
    const CTechnologyStatus* technology = TechnologyOf(m_controller);
    const CFixedPoint bonus = GlobalValueOf(m_controller, kModifierNavalBaseEfficiency)
                              + (technology ? technology->GetNavalBaseEfficiency() : CFixedPoint());
    const CFixedPoint level = m_navalBaseBuilding ? m_navalBaseBuilding->GetLevel() : CFixedPoint();
    return level * CFixedPoint(4) * (kOne + bonus);
}

CFixedPoint CProvince::GetRadioStrength() const
{
    if (m_controller.IsNull() || m_units.IsEmpty())
        return kOne;
    CFixedPoint radio = kOne;
    for (const auto* node = m_units.GetHead(); node; node = node->next)
        radio = std::max(radio, node->value->GetFirstSubUnitRadioValue());
    const CTechnologyStatus* technology = TechnologyOf(m_controller);
    const CFixedPoint technologyValue = technology ? technology->GetRadioStrength() : CFixedPoint();
    const CFixedPoint factor = std::max(technologyValue / CFixedPoint(100), kTenth);
    return kOne + factor * radio * GetDefines()->GetMilitary(kMilitaryBaseRadioStrength);
}

// Manpower 14.7 starts at 15. In the capital's area or on its continent a fort of level 3 makes
// that 18; elsewhere it is divided by 5 to 3. The final floor matters for small values, since 4 /
// 5 is 0.
int CProvince::GetProvinceValue() const
{
    const CCountry* owner = CountryOf(m_owner);
    if (!owner)
        return 1;
    int value = m_manpower.GetTruncated() + 1;
    const CProvince* capital = owner->GetActingCapitalLocation();
    // The null test on the area keeps two provinces without an area from counting as the same one;
    // the continent test below does likewise.
    const bool inCapitalArea = capital && m_ownerArea && capital->m_ownerArea == m_ownerArea;
    const bool onCapitalContinent = capital && m_continent && capital->m_continent == m_continent;
    if (inCapitalArea || onCapitalContinent)
        value += GetFortLevel();
    else
        value /= 5;
    return std::max(value, 1);
}

// A different controller is enough, whether friend, neutral or nobody, and impassable links count
// as well.
bool CProvince::IsFrontier() const
{
    return HasNeighbour(false, [&](const CProvince& neighbour) {
        return neighbour.IsLand() && neighbour.m_controller.GetIndex() != m_controller.GetIndex();
    });
}

bool CProvince::HasNeighbourWithSameController() const
{
    // Without this, two provinces with no controller would match each other.
    if (m_controller.IsNull())
        return false;
    return HasNeighbour(false, [&](const CProvince& neighbour) {
        return neighbour.m_controller.GetIndex() == m_controller.GetIndex();
    });
}

// Narrower than IsFrontier: the neighbour must be owned land, reachable and held by an enemy of
// this controller. withUnits asks for any army standing there, whoever owns it.
bool CProvince::IsFrontProvince(bool withUnits) const
{
    if (m_owner.IsNull())
        return false;
    return HasNeighbour(true, [&](const CProvince& neighbour) {
        return neighbour.IsLand() && !neighbour.m_owner.IsNull()
               && neighbour.m_controller.GetIndex() != m_controller.GetIndex()
               && IsEnemyOf(m_controller, neighbour.m_controller) && (!withUnits || HasArmy(neighbour));
    });
}

bool CProvince::HasAdjacentEnemyOrCB(const CCountryTag& tag) const
{
    return HasNeighbour(true, [&](const CProvince& neighbour) {
        return neighbour.m_controller.GetIndex() != tag.GetIndex() && IsEnemyOf(tag, neighbour.m_controller);
    });
}

// Applies to an owner area of a single province that is not an island. One bordering area held by
// a friend of the tag breaks the encirclement; a tag without a country has no friends and so gets
// true.
bool CProvince::IsEncircledFor(const CCountryTag& tag) const
{
    if (!m_ownerArea || m_ownerArea->GetProvinces().GetSize() >= 2 || !m_template || m_template->IsIsland(*GetMap()))
        return false;
    const CCountry* country = CountryOf(tag);
    for (const auto* node = m_ownerArea->GetNeighbours().GetHead(); node; node = node->next) {
        if (country && country->IsFriend(node->value.area->GetController(), true))
            return false;
    }
    return true;
}

bool CProvince::IsAdjacentToOwner(const CCountryTag& tag) const
{
    return HasNeighbour(true, [&](const CProvince& neighbour) {
        // The null test keeps an empty tag from matching unowned neighbours.
        return !tag.IsNull() && neighbour.m_owner.GetIndex() == tag.GetIndex();
    });
}

bool CProvince::IsAdjacentToArea(const COwnerArea* area) const
{
    return HasNeighbour(true, [&](const CProvince& neighbour) { return area && neighbour.m_ownerArea == area; });
}

void CProvince::UpdateBlockade()
{
    if (m_owner.IsNull() || !m_port || !m_navalBaseBuilding || m_navalBaseBuilding->GetSize() < kOne) {
        m_isBlockaded = false;
        return;
    }
    int subUnits = 0;
    if (const CProvince* seaZone = GetCurrentGameState().GetProvince(m_port->GetSeaZone())) {
        for (const auto* node = seaZone->m_units.GetHead(); node; node = node->next) {
            if (node->value->CanBlockade(*this))
                subUnits += node->value->GetSubUnitCount();
        }
    }
    // A fleet that may blockade but has no sub-units does not count. The flag is written before
    // the owner's ratio is brought up to date from it.
    m_isBlockaded = subUnits > 0;
    CountryOf(m_owner)->UpdateBlockadeRatio();
}

// An unowned province keeps its previous connection, while one whose controller has no country
// gets 0. Supply is marked as changed in either case.
void CProvince::UpdateCapitalConnection()
{
    if (!m_owner.IsNull()) {
        CCountry* controller = CountryOf(m_controller);
        CList<COwnerArea*> visited;
        m_capitalConnection = controller ? controller->FindSupplySource(*this, visited) : 0;
    }
    GetCurrentGameState().SetSupplyChanged(true);
}

// An id outside the map is checked anew.
void CProvince::RestoreOrUpdateCapitalConnection()
{
    const int saved = m_savedCapitalConnection;
    // The saved id serves once; a later call finds it cleared and searches afresh.
    m_savedCapitalConnection = kNoSavedConnection;
    if (m_owner.IsNull() || saved < 0 || saved >= GetCurrentGameState().GetNumProvinces()) {
        UpdateCapitalConnection();
        return;
    }
    m_capitalConnection = saved;
    GetCurrentGameState().SetSupplyChanged(true);
}

// The stored connection is used only if it lies in this province's own owner area. Otherwise
// supply starts from that area's first naval base.
int CProvince::GetSupplyOrigin() const
{
    if (!m_ownerArea)
        return 0;
    const CProvince* connection = GetCurrentGameState().GetProvince(m_capitalConnection);
    if (connection && m_ownerArea->Contains(connection))
        return m_capitalConnection;
    return m_ownerArea->GetFirstNavalBaseId();
}
