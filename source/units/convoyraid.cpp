/*
 * Lets a naval or air unit attack an enemy convoy in its province. A random draw picks the convoy,
 * which is turned into a temporary fleet and fought for a fixed number of rounds within one call.
 * The strength its ships lost is then converted back into transports and escorts taken from the
 * convoy. A separate list of ship pointers carries the result through, as a ship may leave the
 * fleet during battle. The battle has to be detached and destroyed before the fleet and its ships
 * are deleted.
 */
#include <algorithm>
#include <memory>
#include <vector>

#include "morvanelib/core/random.h"
#include "source/ai/aisubscriber.h"
#include "source/app/messagehandler.h"
#include "source/combat/bombingraid.h"
#include "source/combat/navalcombat.h"
#include "source/common/nameorempty.h"
#include "source/country/country.h"
#include "source/economy/convoy.h"
#include "source/economy/strategicwarfare.h"
#include "source/economy/technologystatus.h"
#include "source/game/gamestate.h"
#include "source/game/idcounters.h"
#include "source/map/province.h"
#include "source/units/militarydefines.h"
#include "source/units/subunit.h"
#include "source/units/subunitdatabase.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"

namespace {

// The draw site of a raider's look for each convoy.
constexpr int kDetectionDrawSite = 12;
// Draws run from 0 to 49: a raider with detection 10 sees a convoy on 0 to 9, one chance in five.
// Detection 0 sees nothing and 50 or more sees each one.
constexpr int kDetectionDice = 50;
// Battle hours a raid fights at once.
constexpr int kInterceptionHours = 5;
// An air group strikes as hard as five times its sea attack.
const CFixedPoint kAirRaidFactor(5);
// A made-up ship stands for as many convoy ships as a fifth of the route.
const CFixedPoint kRouteProvincesPerShip(5);
const CFixedPoint kOne(1);
const CFixedPoint kHundred(100);
// Convoy ships sunk for each point of strength lost.
const CFixedPoint kShipsPerStrengthPoint = CFixedPoint::FromRawSaturated(20);
// Escorts hit for more than this count as one sunk.
const CFixedPoint kEscortSunkThreshold = CFixedPoint::FromRawSaturated(300);

// Strength and organisation both scale the statistic as percentages. A statistic of 10 at strength
// 50 and organisation 80 adds 10 * 0.5 * 0.8 = 4.
CFixedPoint RaidAttack(const CUnit& raider)
{
    const ESubUnitStatistic statistic = raider.IsNavy() ? kStatConvoyAttack : kStatSeaAttack;
    CFixedPoint attack;
    for (const auto* node = raider.GetSubUnitList().GetHead(); node; node = node->next) {
        const CSubUnit& subUnit = *node->value;
        attack += subUnit.GetDefinition().GetStatistic(statistic) * subUnit.GetStrength() / kHundred *
                  subUnit.GetOrganisation() / kHundred;
    }
    return attack;
}

// The best single sub-unit counts, not the sum, and its fraction is cut off. A raider without
// sub-units gets 0.
int RaidDetection(const CUnit& raider)
{
    CFixedPoint detection;
    for (const auto* node = raider.GetSubUnitList().GetHead(); node; node = node->next)
        detection = std::max(detection, node->value->GetDefinition().GetStatistic(kStatSurfaceDetection));
    return detection.GetTruncated();
}

// A weaker convoy detected later wins over a stronger one chosen before.
CConvoy* FindRaidTarget(const CUnit& raider, CFixedPoint attack)
{
    const CCountry* owner = raider.GetOwnerCountry();
    if (!owner || !raider.GetLocationProvince())
        return nullptr;
    const int detection = RaidDetection(raider);
    CConvoy* target = nullptr;
    for (const auto* node = raider.GetLocationProvince()->GetConvoys().GetHead(); node; node = node->next) {
        CConvoy* convoy = node->value;
        if (!owner->IsEnemy(convoy->GetCountryTag()) || convoy->GetTransports() < 1)
            continue;
        // The generator's sign bit would let a blind raider see.
        if ((GetRandomInteger(kDetectionDrawSite) & 0x7FFFFFFF) % kDetectionDice >= detection)
            continue;
        // The first convoy seen is taken whatever its escort, so the result can still be too
        // strong and the caller has to test it. After that only a cover within the attack replaces
        // it: with attack 5 and covers 8, 3, 9 in turn, the one with 3 is returned.
        if (convoy->GetEscortCover() <= attack || !target)
            target = convoy;
    }
    return target;
}

// A positive impact records losses, a negative one a raid turned away. A tag without a country
// records nothing.
void AddConvoyImpact(const CConvoy& convoy, CFixedPoint impact)
{
    if (CCountry* owner = convoy.GetCountryTag().GetCountry())
        owner->GetStrategicWarfare().AddConvoyImpact(GetCurrentGameState().GetDate(), impact);
}

void ShowConvoyTooStrong(const CUnit& raider, const CConvoy& convoy)
{
    // Only the player's own raiders report this; without a player country there is nobody to tell.
    const CCountryTag& player = GetCurrentGameState().GetPlayerCountry();
    if (player.IsNull() || raider.GetOwner() != player)
        return;
    const CString province = NameOrEmpty(raider.GetLocationProvince());
    const CString route = NameOrEmpty(convoy.GetStartProvince()) + " - " + NameOrEmpty(convoy.GetEndProvince());
    CMessageHandler::GetInstance().ShowMessageOfType("CONVOY_TOO_STRONG", player, convoy.GetCountryTag(),
                                                   {{"PROV", province},
                                                    {"LOCATION", province},
                                                    {"CONVOY", route},
                                                    {"EVIL", convoy.GetCountryTag().GetName()},
                                                    {"UNIT", raider.GetName()}});
}

// Part of a convoy's ships, but never less than one where there are any.
CFixedPoint ShipShare(int ships, CFixedPoint perShip)
{
    // One escort at 3 ships each gives 0.333, which is raised to 1, while 0 escorts stay 0.
    const CFixedPoint share = CFixedPoint(ships) / perShip;
    return share > CFixedPoint() && share < kOne ? kOne : share;
}

std::unique_ptr<CSubUnit> MakeConvoyShip(const CSubUnitDefinition& type, const CCountry& owner)
{
    std::unique_ptr<CSubUnit> ship = CreateSubUnitFor(type);
    ship->SetDefinition(type);
    // The owner's technology levels go in before the definition is rebuilt, and the maximum
    // strength and organisation are asked for only afterwards.
    for (CSubUnit::CTechnologyEntry& entry : ship->GetTechnologyEntries())
        entry.level = owner.GetTechnologyStatus().GetLevel(*entry.technology);
    ship->RebuildDefinition();
    ship->SetID(NewUnitId());
    ship->SetOwnerTag(owner.GetCountryTag());
    // Built empty they would sink unfought.
    ship->SetStrength(ship->GetMaxStrength(true));
    ship->SetOrganisation(ship->GetMaxOrganisation(true));
    return ship;
}

// The convoy's escorts and transports as a fleet of its owner; the ships
// it is given are listed in made order.
std::unique_ptr<CUnit> MakeConvoyFleet(const CConvoy& convoy, CCountry& owner, std::vector<CSubUnit*>& ships)
{
    auto fleet = std::make_unique<CNavy>();
    fleet->SetID(NewUnitId());
    fleet->SetOwner(owner.GetCountryTag());
    fleet->SetIdler(owner.GetIdler());
    // A route of 12 provinces gives 12 / 5 = 2.4 convoy ships for each made-up one. With 3 escorts
    // (1.25) and 6 transports (2.5) the sum 3.75 rounds to 4 ships: index 0 is a destroyer, the
    // other three are transports. Routes of 5 provinces or fewer stay at one for one.
    const CFixedPoint perShip = std::max(CFixedPoint(convoy.GetPath().GetSize()) / kRouteProvincesPerShip, kOne);
    const CFixedPoint destroyers = ShipShare(convoy.GetEscorts(), perShip);
    const int count = (destroyers + ShipShare(convoy.GetTransports(), perShip)).GetRounded();
    const CSubUnitDataBase& types = GetSubUnitDataBase();
    const CSubUnitDefinition* escort = types.FindByKey("destroyer");
    const CSubUnitDefinition* transport = types.FindByKey("transport_ship");
    for (int index = 0; index < count; ++index) {
        const CSubUnitDefinition* type = index < destroyers.GetTruncated() ? escort : transport;
        // A type absent from the database is passed over, so the fleet can end up smaller than the
        // count, or empty.
        if (!type)
            continue;
        std::unique_ptr<CSubUnit> ship = MakeConvoyShip(*type, owner);
        // The pointer is noted before the fleet takes the ship over, because the list must still
        // reach it if the battle removes it.
        ships.push_back(ship.get());
        fleet->AddSubUnit(ship.release());
    }
    return fleet;
}

struct SConvoyLosses
{
    int transports = 0;
    int escorts = 0;
};

// Two hundredths of a ship for every point of strength lost; an escort
// badly hit counts as sunk.
SConvoyLosses CountLosses(const std::vector<CSubUnit*>& ships)
{
    CFixedPoint transportLoss;
    CFixedPoint escortLoss;
    for (const CSubUnit* ship : ships) {
        // Ships no longer in the fleet are counted too, as the list is independent of it.
        const CFixedPoint lost = ship->GetMaxStrength(true) - ship->GetStrength();
        (ship->GetDefinition().IsTransport() ? transportLoss : escortLoss) += lost;
    }
    CFixedPoint transports = transportLoss * kShipsPerStrengthPoint;
    CFixedPoint escorts = escortLoss * kShipsPerStrengthPoint;
    // Escorts that lost 20 points together give 20 * 0.02 = 0.4, above 0.3, and so count as 1. At
    // 15 points the result is exactly 0.3 and is not raised.
    if (escorts > kEscortSunkThreshold && escorts < kOne)
        escorts = kOne;
    // Nothing is sunk until one of the two kinds reaches a whole ship. Once one does, both are
    // rounded: 0.6 transports beside 1 escort give 1 and 1, but 0.6 transports alone give none.
    if (transports < kOne && escorts < kOne)
        return {};
    return {transports.GetRounded(), escorts.GetRounded()};
}

std::unique_ptr<CCombat> MakeInterception(CUnit& raider, CUnit& fleet)
{
    std::unique_ptr<CCombat> battle;
    if (raider.IsNavy())
        battle = std::make_unique<CNavalCombat>();
    else
        battle = std::make_unique<CNavalBombing>();
    // The order matters: the battle is marked and its two sides made before units join them, and
    // it starts once both units are in.
    battle->SetInterception();
    battle->CreateCombatants();
    battle->SetProvince(raider.GetLocationProvince());
    battle->AddAttackerUnit(raider);
    battle->AddDefenderUnit(&fleet);
    battle->Start();
    // Set after the start, so both sides begin the first round at distance 1.
    for (CUnit* unit : {&raider, &fleet}) {
        for (const auto* node = unit->GetSubUnitList().GetHead(); node; node = node->next)
            node->value->SetCurrentDistance(kOne);
    }
    return battle;
}

// The made-up fleet leaves nothing behind: its ships sunk in the battle
// were left to the raid, and those afloat go with it.
void DeleteConvoyFleet(std::unique_ptr<CUnit> fleet, const std::vector<CSubUnit*>& ships, CCountry& owner)
{
    // Each ship is deleted here exactly once, whether or not the battle took it out of the fleet.
    // Removing it first keeps the fleet from holding a dead pointer.
    for (CSubUnit* ship : ships) {
        if (fleet->GetSubUnitList().Contains(ship))
            fleet->RemoveSubUnit(ship);
        delete ship;
    }
    CUnit* unit = fleet.release();
    // The emptied fleet is listed with its owner first, so that DeleteUnit meets it as a unit of a
    // country.
    owner.AddUnit(unit);
    GetCurrentGameState().DeleteUnit(unit);
}

} // namespace

// True means a battle was fought, even if it sank nothing. Without sub-units, without a target
// whose country exists, or against too strong an escort it returns false.
bool CUnit::RaidConvoys()
{
    if (m_subUnits.IsEmpty())
        return false;
    const CFixedPoint attack = RaidAttack(*this);
    CConvoy* convoy = FindRaidTarget(*this, attack);
    CCountry* convoyOwner = convoy ? convoy->GetCountryTag().GetCountry() : nullptr;
    if (!convoyOwner)
        return false;
    CFixedPoint damage = MilitaryDefine(kMilitaryStratConvoyDamage);
    // A fleet must match the escort cover with its own attack, while an air group with attack 3
    // can take on a cover of up to 15.
    if (convoy->GetEscortCover() > (IsNavy() ? attack : attack * kAirRaidFactor)) {
        ShowConvoyTooStrong(*this, *convoy);
        AddConvoyImpact(*convoy, damage.Negate());
        return false;
    }
    if (IsNavy())
        NotifyAISubscribersWithArg(kAIEventConvoyAttacked, &CAISubscriber::OnConvoyAttacked, convoy);
    std::vector<CSubUnit*> ships;
    std::unique_ptr<CUnit> fleet = MakeConvoyFleet(*convoy, *convoyOwner, ships);
    // A fleet without ships is not placed on the map.
    if (!ships.empty())
        fleet->SetLocation(m_location);
    // Kept aside because the interception may change this member; it is put back once that battle
    // is gone.
    CCombat* bombingRaid = m_bombingRaid;
    std::unique_ptr<CCombat> battle = MakeInterception(*this, *fleet);
    for (int hour = 0; hour < kInterceptionHours; ++hour) {
        CombatHourly(CFixedPoint());
        battle->HourlyRound();
    }
    // The raider outlives this battle, so it must let go of it before the battle is destroyed.
    RemoveCombat(battle.get());
    const SConvoyLosses losses = CountLosses(ships);
    if (losses.transports > 0 || losses.escorts > 0) {
        // Asked before the losses are applied, since they may take the last escort. An escorted
        // convoy counts half: an impact of 1 becomes 0.5.
        const bool escorted = convoy->GetEscorts() > 0;
        convoy->OnAttacked(losses.transports, losses.escorts, *m_location, GetOwner());
        if (escorted)
            damage = damage / CFixedPoint(2);
        AddConvoyImpact(*convoy, damage);
    }
    // The date is set for a fought raid even when no ship was lost.
    m_location->SetLastConvoyAttack(GetCurrentGameState().GetDate());
    // The battle was given the fleet, so it goes first.
    battle.reset();
    m_bombingRaid = bombingRaid;
    DeleteConvoyFleet(std::move(fleet), ships, *convoyOwner);
    return true;
}
