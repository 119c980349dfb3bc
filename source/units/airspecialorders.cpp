/*
 * Holds the air missions with rules of their own: supply flights, paratroop drops, nuclear strikes
 * and moves to another air base or a carrier. Each checks its target in CanExecute and then
 * advances by HourlyUpdate, where true keeps the mission going and false ends it. Most of that
 * work is a small state machine read from where the group is and whether it is moving or fighting.
 * Cargo, warheads and the carrier fleet are saved with the order, so a loaded game resumes
 * mid-flight.
 */
#include "source/units/airspecialorders.h"

#include <algorithm>
#include <vector>

#include "morvanelib/core/random.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/app/messagehandler.h"
#include "source/config/defineindex.h"
#include "source/config/defines.h"
#include "source/country/country.h"
#include "source/economy/goodspool.h"
#include "source/game/gamestate.h"
#include "source/map/building.h"
#include "source/map/pathfind.h"
#include "source/map/province.h"
#include "source/map/provincebuilding.h"
#include "source/map/provincecarrier.h"
#include "source/modifiers/modifiertype.h"
#include "source/units/navalorder.h"
#include "source/units/subunit.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"
#include "source/units/unitbase.h"

namespace {

constexpr int kNukeDrawSite = 0;
const CFixedPoint kOne(1);
// What a detonation takes from levels and organisation: all of it.
const CFixedPoint kTotalLoss(9999);
const CFixedPoint kLeastLossShare = CFixedPoint(0.67f);
// Pending damage counts a hundredth for all but ships; a detonation's
// losses are whole.
const CFixedPoint kWholeLoss(100);

// Drawn minus received of the goods.
CFixedPoint GetNeed(CProvince& province, int goods)
{
    // Positive when the province draws more than it receives, negative when it has a surplus.
    return province.GetDrawn().Get(goods) - province.GetThroughput().Get(goods);
}

bool HasAirBase(const CProvince& province)
{
    const CProvinceBuilding* base = province.GetAirBaseBuilding();
    return base && CFixedPoint() < base->GetLevel();
}

// A share of a strength between 0.670 and 1.000, one draw.
CFixedPoint DrawLossShare()
{
    // A draw of 0.3 gives 0.670 + 0.100, a loss of 0.770 of the strength.
    return kLeastLossShare + GetRandomFixedPoint(kNukeDrawSite) / CFixedPoint(3);
}

} // namespace

void CTransportSuppliesOrder::WriteFields(CTokenWriter& writer)
{
    CAirOrder::WriteFields(writer);
    writer.WriteFixedPoint(kKeywordSupplies, m_supplies);
    writer.WriteFixedPoint(kKeywordFuel, m_fuel);
}

void CTransportSuppliesOrder::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordSupplies)
        reader.ReadFixedPoint(m_supplies);
    else if (key == kKeywordFuel)
        reader.ReadFixedPoint(m_fuel);
    else
        CAirOrder::ReadField(reader, key);
}

bool CTransportSuppliesOrder::CanExecute()
{
    const CProvince* home = GetTargetProvince();
    // A group without any transport capability is refused, since Load could never put anything
    // aboard.
    return home && home->IsLand() && CFixedPoint() < GetUnit()->GetStatistics().GetStatistic(kStatTransportCapability);
}

int CTransportSuppliesOrder::GetType() const
{
    return kKeywordTransportSuppliesMission;
}

bool CTransportSuppliesOrder::IsValidTarget(CProvince& province) const
{
    const CCountry* owner = GetUnit()->GetOwnerCountry();
    return owner && owner->IsFriend(province.GetOwner(), false);
}

// Prefers a province in need; when several are, the last in the list wins. If none is, the first
// valid target is taken, and null is returned when no target is valid.
CProvince* CTransportSuppliesOrder::PickBestTarget()
{
    CProvince* first = nullptr;
    CProvince* needing = nullptr;
    for (CProvince* province : GetTargetProvinces()) {
        if (!IsValidTarget(*province))
            continue;
        if (!first)
            first = province;
        // The two needs are summed, so a surplus of one offsets the other: supplies 5 and fuel -8
        // give -3, which is no need.
        if (CFixedPoint() < GetNeed(*province, kGoodsSupplies) + GetNeed(*province, kGoodsFuel))
            needing = province;
    }
    return needing ? needing : first;
}

void CTransportSuppliesOrder::Deliver(CProvince& target)
{
    target.GetPool().Add(kGoodsSupplies, m_supplies);
    target.GetPool().Add(kGoodsFuel, m_fuel);
    m_supplies = CFixedPoint();
    m_fuel = CFixedPoint();
    // Clearing the target also keeps the empty hold from being taken for a group waiting to load
    // in HourlyUpdate.
    SetCurrentTarget(nullptr);
}

CFixedPoint CTransportSuppliesOrder::Load(CProvince& target, int goods)
{
    CProvince& base = *GetUnit()->GetLocationProvince();
    const CFixedPoint capability = GetUnit()->GetStatistics().GetStatistic(kStatTransportCapability);
    // The need is held between zero and the capability, separately for each of the two goods.
    CFixedPoint amount = std::min(std::max(GetNeed(target, goods), CFixedPoint()), capability);
    // The base's demand is booked before the stock limits the load. With a need of 12, a
    // capability of 10 and 7 in the pool, 10 is added to the drawn goods while 7 is taken and
    // returned.
    base.GetDrawn().Add(goods, amount);
    amount = std::min(amount, base.GetPool().Get(goods));
    base.GetPool().Add(goods, amount.Negate());
    return amount;
}

bool CTransportSuppliesOrder::HourlyUpdate()
{
    CUnit& unit = *GetUnit();
    if (!unit.GetBase())
        return false;
    if (CProvince* target = GetCurrentTarget()) {
        // Delivery is tested before loading, so a group standing in its target province unloads
        // even if its base is there too.
        if (unit.GetLocationProvince() == target) {
            Deliver(*target);
        } else if (unit.IsAtBase() && unit.GetLocationProvince()) {
            // Loads just the goods whose hold is empty, so an hour that found no stock is tried
            // again and a part load is not topped up.
            if (m_supplies == CFixedPoint())
                m_supplies = Load(*target, kGoodsSupplies);
            if (m_fuel == CFixedPoint())
                m_fuel = Load(*target, kGoodsFuel);
        }
    }
    // With a target but nothing aboard, the group waits at base for goods instead of flying out
    // empty.
    if (unit.IsAtBase() && GetCurrentTarget() && m_supplies == CFixedPoint() && m_fuel == CFixedPoint())
        return true;
    RunProvinceStrike();
    return CAirOrder::HourlyUpdate();
}

bool CParadropMission::CanExecute()
{
    const CProvince* home = GetTargetProvince();
    return home && home->IsLand() && IsEnemyOwned(*home);
}

int CParadropMission::GetType() const
{
    return kKeywordParadropMission;
}

bool CParadropMission::HourlyUpdate()
{
    CUnit& unit = *GetUnit();
    // The IsAir test must come before the static_cast to CAir below, which checks nothing itself.
    if (!unit.GetBase() || !unit.IsAir())
        return false;
    if (unit.IsInCombat() || unit.IsInBombing() || unit.IsMoving())
        return true;
    auto& planes = static_cast<CAir&>(unit);
    // Ends the mission both after the drop, once the planes are home again, and when no troops
    // were aboard to begin with.
    if (unit.IsAtBase() && !planes.HasLoadedUnits())
        return false;
    if (GetTargetProvince() && unit.GetLocationProvince() == GetTargetProvince()) {
        planes.DropAll();
        ReturnToBase();
    } else {
        FlyToHomeProvince();
    }
    return true;
}

// A warhead still loaded goes back to the owner's stock, so a mission that ends before its strike
// costs nothing. HourlyUpdate zeroes m_loaded after a detonation, and so a used one is not
// returned.
CNukeMission::~CNukeMission()
{
    CCountry* owner = GetUnit() ? GetUnit()->GetOwnerCountry() : nullptr;
    if (owner && m_loaded > 0)
        owner->SetNukes(owner->GetNukes() + CFixedPoint(m_loaded));
}

void CNukeMission::WriteFields(CTokenWriter& writer)
{
    CAirOrder::WriteFields(writer);
    writer.WriteInt(kKeywordNukes, m_loaded);
}

void CNukeMission::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordNukes)
        reader.ReadInt(m_loaded);
    else
        CAirOrder::ReadField(reader, key);
}

bool CNukeMission::CanExecute()
{
    const CProvince* home = GetTargetProvince();
    return home && IsEnemyOwned(*home);
}

int CNukeMission::GetType() const
{
    return kKeywordNukeMission;
}

void CNukeMission::OnStart()
{
    CCountry* owner = GetUnit()->GetOwnerCountry();
    // Needs at least one whole warhead: a stock of 2.5 becomes 1.5, while 0.4 loads nothing and is
    // left as it is.
    if (owner && !(owner->GetNukes() < kOne)) {
        m_loaded = 1;
        owner->SetNukes(owner->GetNukes() - kOne);
    }
    FlyToHomeProvince();
}

bool CNukeMission::HourlyUpdate()
{
    CUnit& unit = *GetUnit();
    CProvince* target = GetTargetProvince();
    const CCountry* targetOwner = target ? CountryOf(target->GetOwner()) : nullptr;
    // Checked again each hour, so peace or a new owner of the province during the flight ends the
    // mission without a strike.
    if (!unit.GetBase() || m_loaded <= 0 || !targetOwner || !targetOwner->IsEnemy(unit.GetOwner()))
        return false;
    if (unit.IsInCombat() || unit.IsMoving() || unit.IsInBombing())
        return true;
    if (unit.GetLocationProvince() != target) {
        FlyToHomeProvince();
        return true;
    }
    Detonate(*target);
    // Must follow the detonation at once, or the destructor would hand the warhead back.
    m_loaded = 0;
    return false;
}

// Works out the unity loss first, while the province's modifiers are still those from before the
// strike. Buildings, stocks and units are then hit, and the report comes last.
void CNukeMission::Detonate(CProvince& target)
{
    CCountry* victim = CountryOf(target.GetOwner());
    CFixedPoint impact = kOne;
    // A province that is no core of its owner counts as 1, even if it is the acting capital. A
    // core with a modifier of 0.25 counts as 1.25, and as 2.5 if it is the acting capital.
    if (victim && target.IsCore(target.GetOwner())) {
        impact = kOne + target.GetModifierTotal(kModifierIc);
        if (victim->GetActingCapitalLocation() == &target)
            impact = impact * CFixedPoint(2);
    }
    const CFixedPoint unityChange = (GetDefines()->GetCountry(kCountryNukeUnityImpact) * impact).Negate();
    if (victim)
        victim->ChangeNationalUnity(unityChange);
    const CBuildingDataBase& buildings = GetBuildingDataBase();
    for (int index = 0; index < buildings.GetBuildingCount(); ++index) {
        // Buildings the province lacks are skipped, and the others stop at level zero instead of
        // going negative.
        if (CProvinceBuilding* building = target.GetProvinceBuilding(buildings.GetBuilding(index)))
            building->SetLevel(std::max(building->GetLevel() - kTotalLoss, CFixedPoint()));
    }
    // Has to come after the building levels change, as the modifiers would otherwise still reflect
    // the old ones.
    target.RecalculateModifiers();
    target.GetPool().Clear();
    target.GetCurrentProducing().Clear();
    StrikeUnits(target);
    ReportDetonation(target, unityChange);
}

// Every unit takes its draws first, in the province's order; the losses
// then land, each unit looked up again since an earlier one's may have
// dissolved it.
void CNukeMission::StrikeUnits(CProvince& target)
{
    std::vector<CRef> struck;
    for (const auto* node = target.GetUnits().GetHead(); node; node = node->next) {
        CUnit& unit = *node->value;
        // The bombing group itself is spared, as are air groups not at their base.
        if (&unit == GetUnit() || (unit.IsAir() && !unit.IsAtBase()))
            continue;
        CountLosses(unit);
        struck.emplace_back(&unit);
    }
    // Damage lands on all units before the second pass removes destroyed sub-units from any of
    // them. Holding references instead of pointers lets either pass skip a unit that has gone.
    for (CRef& reference : struck) {
        if (CUnit* unit = reference.ResolveUnit())
            unit->ApplyPendingDamage();
    }
    for (CRef& reference : struck) {
        if (CUnit* unit = reference.ResolveUnit())
            unit->RemoveDestroyedSubUnits(true);
    }
}

// An army draws once and shares the loss by its brigades' maximum strength;
// a fleet or air group draws once per ship or wing.
void CNukeMission::CountLosses(CUnit& unit)
{
    if (unit.IsArmy()) {
        // The factor of one hundred cancels the hundredth at which pending damage counts: strength
        // 30 with a share of 0.8 is entered as 2400 and lands as 24.
        unit.ShareDamage(unit.GetMaxStrength() * DrawLossShare() * kWholeLoss, kTotalLoss * kWholeLoss);
        return;
    }
    for (const auto* node = unit.GetSubUnitList().GetHead(); node; node = node->next) {
        CSubUnit& sub = *node->value;
        // Ships take their damage at full value, so scaling them as well would make the loss a
        // hundred times too large.
        const CFixedPoint scale = sub.IsShip() ? kOne : kWholeLoss;
        sub.AddCounters(sub.GetDefinition().GetDefaultStrength() * DrawLossShare() * scale, kTotalLoss * scale);
    }
}

void CNukeMission::ReportDetonation(const CProvince& target, CFixedPoint unityChange) const
{
    const CCountryTag& player = GetCurrentGameState().GetPlayerCountry();
    const CCountryTag& bomber = GetUnit()->GetOwner();
    // The player's own province is tested first, so a strike on it is reported as such whoever
    // dropped the bomb.
    const char* type = target.GetOwner() == player ? "NUKE_ON_US" : bomber == player ? "WE_NUKE" : "NUKE_ON_OTHER";
    const CCountry* local = CountryOf(player);
    CMessageHandler::GetInstance().ShowMessageOfType(
        type, bomber, target.GetOwner(),
        {{"PROV", target.GetName()},
         {"IMPACT", CString::FromFixedPointDecimals(unityChange, 1)},
         {"EVIL", bomber.GetName()},
         {"TARGET", target.GetOwner().GetName()},
         {"TITLE", local ? local->GetRulerTitle() : CString()}});
}

bool CRebaseAirOrder::CanExecute()
{
    const CProvince* home = GetTargetProvince();
    const CCountry* owner = GetUnit()->GetOwnerCountry();
    // The null tests come first, and an air base at level zero does not count.
    return home && owner && !IsOwnerAtWarWithUs(*home) && owner->IsFriend(home->GetOwner(), false) &&
           HasAirBase(*home);
}

int CRebaseAirOrder::GetType() const
{
    return kKeywordRebaseAir;
}

void CRebaseAirOrder::FlyHome()
{
    CUnit& unit = *GetUnit();
    if (!unit.IsMoving() && !unit.IsInCombat() && GetTargetProvince())
        FlyTo(*GetTargetProvince());
}

bool CRebaseAirOrder::HourlyUpdate()
{
    CUnit& unit = *GetUnit();
    CProvince* home = GetTargetProvince();
    if (!unit.GetBase() || !home)
        return false;
    // The destination becomes the base from the first update on, even before take-off, so the
    // group already belongs there when it lands.
    unit.SetBase(home->GetAirBase());
    if (unit.GetLocationProvince() == home)
        return false;
    // Until its start date the group just waits, and the mission stays alive.
    if (GetCurrentGameState().GetDate() < unit.GetStartDate())
        return true;
    FlyHome();
    // If the flight could not begin, the group is neither moving nor fighting, and the mission
    // ends instead of trying forever.
    return unit.IsMoving() || unit.IsInCombat();
}

void CRebaseToCarrierMission::WriteFields(CTokenWriter& writer)
{
    CAirOrder::WriteFields(writer);
    m_carrierFleet.Write(writer, kKeywordCarrierTarget);
}

void CRebaseToCarrierMission::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordCarrierTarget)
        ReadUnitReference(reader, m_carrierFleet);
    else
        CAirOrder::ReadField(reader, key);
}

bool CRebaseToCarrierMission::CanExecute()
{
    const CProvince* home = GetTargetProvince();
    return home && home->GetBaseOfUnit(*GetUnit());
}

int CRebaseToCarrierMission::GetType() const
{
    return kKeywordRebaseToCarrier;
}

void CRebaseToCarrierMission::OnStart()
{
    CUnit& group = *GetUnit();
    CUnit* fleet = GetTargetProvince() ? GetTargetProvince()->GetBaseOfUnit(group) : nullptr;
    if (!fleet)
        return;
    // The fleet is remembered even when no carrier has room. The group then keeps its old base but
    // still flies to the fleet.
    m_carrierFleet = CRef(fleet);
    if (CShip* carrier = FindCarrierWithRoom(*fleet, group))
        group.SetBase(&carrier->GetCarrierBase());
    FlyToUnit(*fleet);
}

void CRebaseToCarrierMission::FlyToUnit(const CUnit& fleet)
{
    // The arrival check runs only if the fleet has a location and the flight was accepted.
    if (fleet.GetLocationProvince() && FlyTo(*fleet.GetLocationProvince()) && GetTargetProvince())
        AvoidForbiddenArrival(*GetTargetProvince());
}

bool CRebaseToCarrierMission::HourlyUpdate()
{
    CUnit& group = *GetUnit();
    const CUnit* fleet = m_carrierFleet.ResolveUnit();
    if (!fleet || !group.GetBase())
        return false;
    if (group.IsInCombat() || group.IsInBombing() || group.IsMoving())
        return true;
    if (group.IsAtBase())
        return false;
    // Reached when the group is idle away from its base, for instance because the fleet sailed on,
    // so it heads for the fleet's present province.
    FlyToUnit(*fleet);
    return true;
}
