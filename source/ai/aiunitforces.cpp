// A theatre agent's daily force needs: the land brigades the terrain of its
// area calls for, the landing forces, bombers and ships its objectives and
// enemies call for, written into its headquarters' plan by command.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "morvanelib/core/array.h"
#include "morvanelib/tokens/persistent.h"
#include "source/ai/aifixedtags.h"
#include "source/ai/aistrategy.h"
#include "source/ai/aisubunittypes.h"
#include "source/ai/aiunit.h"
#include "source/ai/kovai.h"
#include "source/ai/unitplan.h"
#include "source/country/country.h"
#include "source/economy/convoy.h"
#include "source/economy/goodspool.h"
#include "source/game/gamestate.h"
#include "source/map/area.h"
#include "source/map/areaborder.h"
#include "source/map/building.h"
#include "source/map/province.h"
#include "source/map/provincebuilding.h"
#include "source/map/terrain.h"
#include "source/map/theatre.h"
#include "source/units/plancommands.h"
#include "source/units/subunit.h"
#include "source/units/subunitdatabase.h"
#include "source/units/unit.h"

namespace
{

// Scales the land need only. A need of 10 divisions becomes 10 * 1.5 * 3 = 45 brigades instead of
// 30.
constexpr float kSovietLandFactor = 1.5f;
// Divides the counts of types that are not regiments, in FinishCounts, after all roles have been
// added up.
constexpr float kSovietOtherDivisor = 3.0f;
constexpr float kBrigadesPerDivision = 3.0f;
constexpr float kMountainShare = 0.5f;
// A divisor, whereas kMountainShare is a multiplier. On an all-plains front a third of the
// brigades become armour and another third mobile troops.
constexpr float kPlainsShare = 3.0f;
// A country at exactly this industry still gets no landing forces; it has to be above it.
constexpr int kLeastLandingIC = 50;
const CFixedPoint kBombingReach(800);
// Used when the agent has no area provinces of its own. With some, kAreaBombingPerBomber asks for
// half as many bombers for the same weight.
constexpr int kBombingPerBomber = 30;
constexpr int kAreaBombingPerBomber = 60;
constexpr int kBrigadesPerAirWing = 40;
constexpr float kHeavyCruiserThreat = 0.07f;
constexpr float kCapitalShipThreat = 0.15f;
constexpr float kShipThreat = 0.02f;
constexpr int kTransportsPerEscort = 3;
constexpr int kConvoyPerDestroyer = 20;
constexpr int kConvoyPerLightCruiser = 35;
constexpr int kConvoyPerCruiser = 50;
constexpr int kConvoyPerCapitalShip = 100;
constexpr int kConvoyPerCarrier = 200;
constexpr float kFighterShare = 0.5f;
constexpr float kOptimalFactor = 1.5f;
constexpr float kAttackOptimalFactor = 2.0f;
constexpr float kBlitzOptimalFactor = 3.0f;
// Half of one thousandth, added before the floor in GetPowerFigure so that the result rounds to
// the nearest thousandth.
constexpr float kPowerRounding = 0.0005f;
constexpr float kPowerScale = 1000.0f;

// To the nearest whole number, halves to even.
int Rounded(float value)
{
    // The halves follow the floating-point rounding mode, which is to even by default: 2.5 gives 2
    // and 3.5 gives 4.
    return static_cast<int>(std::nearbyint(value));
}

// How many carriers of the capability the weight fills; none for a carrier
// that carries nothing.
int CarriersFor(int weight, CFixedPoint capability)
{
    // Also keeps the division below from meeting a zero capability.
    if (weight <= 0 || !(CFixedPoint() < capability))
        return 0;
    // A part load still needs a whole carrier: weight 25 at capability 10 is 2.5, so 3.
    return static_cast<int>(std::ceil(static_cast<float>(weight) / capability.Get()));
}

// Gives the index whether or not the country can build the type. That suits recognising enemy
// ships; for wanted counts Direct adds the buildable check.
int TypeIndex(ESubUnitSlot slot)
{
    return GetSubUnitDataBase().GetFixedType(slot)->GetIndex();
}

// The wanted count per sub-unit type and the country's choice of the type
// that fills each role; the null type never counts.
class CForceCounts
{
public:
    // Keeps a reference to the technology status, which must outlive this object. The counts start
    // at zero with one entry per type in the database, so a type's index addresses its count
    // directly.
    explicit CForceCounts(const CTechnologyStatus& technology)
        : m_technology(technology), m_wanted(GetSubUnitDataBase().GetCount(), 0)
    {
        m_mobile = ChooseBuildableType(technology, {kSlotMechanized, kSlotMotorized, kSlotInfantry}).GetIndex();
        // Needs m_mobile to be set already, as the last fallback. A country with no armour then
        // has both roles on one type, and WantLandBrigades adds to it twice: 5 and 5 make 10.
        m_armour = Buildable(kSlotArmor) ? TypeIndex(kSlotArmor)
                   : Buildable(kSlotLightArmor) ? TypeIndex(kSlotLightArmor)
                                                 : m_mobile;
        m_mountain = ChooseBuildableType(technology, {kSlotBergsjaeger, kSlotInfantry}).GetIndex();
        m_capitalShip =
            ChooseBuildableType(technology, {kSlotBattleship, kSlotHeavyCruiser, kSlotLightCruiser}).GetIndex();
        m_cruiser = ChooseBuildableType(technology, {kSlotHeavyCruiser, kSlotLightCruiser}).GetIndex();
        // Ends as the null type when neither bomber can be built, and Add then drops the request.
        m_tacticalAir = Direct(kSlotTacticalBomber) > 0 ? TypeIndex(kSlotTacticalBomber) : Direct(kSlotCas);
        m_submarine = Direct(kSlotNuclearSubmarine) > 0 ? TypeIndex(kSlotNuclearSubmarine) : Direct(kSlotSubmarine);
    }

    bool Buildable(ESubUnitSlot slot) const { return IsFixedTypeBuildable(m_technology, slot); }
    // The type's index when the country can build it, else the null type's.
    int Direct(ESubUnitSlot slot) const { return Buildable(slot) ? TypeIndex(slot) : 0; }
    int Get(int type) const { return m_wanted[type]; }
    // Index 0 is the null type, and skipping it lets callers pass the result of Direct unchecked.
    // Its count therefore stays zero, so Get on an unbuildable type also gives zero.
    void Add(int type, int count)
    {
        if (type > 0)
            m_wanted[type] += count;
    }
    // Replaces whatever earlier steps counted for the type, so its place in the order of steps
    // matters.
    void Set(int type, int count)
    {
        if (type > 0)
            m_wanted[type] = count;
    }
    // Takes the larger count, not the sum. When two roles fall on the same type, needs of 20 and
    // 14 leave 20.
    void RaiseTo(int type, int least) { Set(type, std::max(Get(type), least)); }
    // Open to writing because FinishCounts scales the counts in place.
    std::vector<int>& GetWanted() { return m_wanted; }

    int Mobile() const { return m_mobile; }
    int Armour() const { return m_armour; }
    int Mountain() const { return m_mountain; }
    int CapitalShip() const { return m_capitalShip; }
    int Cruiser() const { return m_cruiser; }
    int TacticalAir() const { return m_tacticalAir; }
    int Submarine() const { return m_submarine; }

private:
    const CTechnologyStatus& m_technology;
    std::vector<int> m_wanted;
    int m_mobile = 0;
    int m_armour = 0;
    int m_mountain = 0;
    int m_capitalShip = 0;
    int m_cruiser = 0;
    int m_tacticalAir = 0;
    int m_submarine = 0;
};

// One run's inputs and working values.
struct CForceRun
{
    // Holds references to the agent, country and theatre, so a run must not outlive them. It is
    // built afresh for each calculation.
    CForceRun(const CAIUnit& agent, const CCountry& country, const CTheatre& theatre)
        : agent(agent), country(country), theatre(theatre), counts(country.GetTechnologyStatus())
    {
    }

    const CAIUnit& agent;
    const CCountry& country;
    const CTheatre& theatre;
    CForceCounts counts;
    // Exactly 1 means no scaling, and FinishCounts tests for that value.
    float otherDivisor = 1.0f;
    int brigadesNeeded = 0;
    // Brigades already owned. They are added to the needed ones when air wings are worked out, and
    // do not lower the land need.
    int landBrigades = 0;
    float ownPower = 0.0f;
    float neededStrength = 0.0f;
    // Sum of target values, counted once for each own province within reach. It sets the bombers
    // and later part of the fighters.
    int bombingWeight = 0;
    // Grows by a fraction per hunted enemy ship; sets the naval bombers and adds to the fighter
    // weight.
    float navalThreat = 0.0f;
    int transportPlanes = 0;
    // Can hold the same province several times, once for each own province that reaches it.
    CList<CProvince*> bombingTargets;
    CList<CProvince*> fleetLocations;
};

// Tallies used as shares of the total. A province found in two lists counts twice, in its terrain
// as well as in the total.
struct CTerrainCount
{
    int mountains = 0;
    int plains = 0;
    int provinces = 0;

    void Add(const CList<CProvince*>& provinces)
    {
        for (const auto* node = provinces.GetHead(); node; node = node->next) {
            const CTerrain* terrain = node->value->GetTerrain();
            mountains += terrain != nullptr && terrain->IsMountain() ? 1 : 0;
            plains += terrain != nullptr && terrain->IsPlains() ? 1 : 0;
            // Counts provinces without terrain too, which lowers both shares. The parameter hides
            // the member of the same name, hence the explicit this.
            ++this->provinces;
        }
    }
};

// The area and the provinces it faces; without either, the theatre's fronts.
CTerrainCount CountTerrain(const CAIUnit& agent, const CTheatre& theatre)
{
    CTerrainCount count;
    count.Add(agent.GetAreaProvinces());
    count.Add(agent.GetFacingProvinces());
    // Even the fronts may yield nothing, so the caller must check for zero before dividing by the
    // total.
    if (count.provinces < 1) {
        for (const auto* node = theatre.GetFronts().GetHead(); node; node = node->next)
            count.Add(*node->value);
    }
    return count;
}

// The brigade count feeds the air wings, while the power is only passed on to the plan and changes
// no count.
void CountOwnLand(CForceRun& run)
{
    for (const auto* node = run.agent.GetLandUnits().GetHead(); node; node = node->next) {
        run.landBrigades += node->value->GetSubUnitCount();
        run.ownPower += node->value->GetCombatValue().Get();
    }
}

// Needs at least one province in the tally, since it divides by it. With 60 brigades and 20
// provinces, 4 of them mountains and 10 plains: mountain 60 * 4 / 20 * 0.5 = 6, mobile 60 * 10 /
// 20 / 3 = 10, infantry 60 - 6 - 20 = 34.
void WantLandBrigades(CForceRun& run, const CTerrainCount& terrain)
{
    const float needed = static_cast<float>(run.brigadesNeeded);
    const float provinces = static_cast<float>(terrain.provinces);
    const int mountain = Rounded(needed * static_cast<float>(terrain.mountains) / provinces * kMountainShare);
    int mobile = Rounded(needed * static_cast<float>(terrain.plains) / provinces / kPlainsShare);
    // A daily loss of money halves the costlier mobile part, and the infantry remainder below
    // takes up the difference: 10 becomes 5, and infantry rises from 34 to 44.
    if (run.country.GetDailyBalance(kGoodsMoney) < CFixedPoint())
        mobile /= 2;
    // The mobile figure is taken off twice because it is added once as armour and once as mobile
    // troops. The floor keeps the remainder from going below zero.
    const int infantry = std::max(0, run.brigadesNeeded - mountain - 2 * mobile);
    CForceCounts& counts = run.counts;
    counts.Add(counts.Mountain(), mountain);
    counts.Add(counts.Armour(), mobile);
    counts.Add(counts.Mobile(), mobile);
    counts.Add(counts.Direct(kSlotInfantry), infantry);
}

// One for each enemy-held objective, with half its landing force.
int CountLandingForce(const CForceRun& run, const CUnitPlan& plan)
{
    int landing = 0;
    for (const auto* node = plan.GetObjectives().GetHead(); node; node = node->next) {
        const CProvince* province = GetCurrentGameState().GetProvince(node->value.GetProvince());
        if (province == nullptr || !run.country.IsEnemy(province->GetController()))
            continue;
        // An objective that names no force of its own falls back on the strategy's need for the
        // owner area.
        int force = node->value.GetInvasion();
        if (force == 0 && province->GetOwnerArea() != nullptr)
            force = run.country.GetStrategy().GetAreaForceNeed(*province->GetOwnerArea());
        // Integer halving: forces of 5 and 8 give 1 + 2 and 1 + 4, together 8.
        landing += 1 + force / 2;
    }
    const int areas = run.theatre.GetAreas().GetSize();
    // Too small a count is lifted to the number of areas, even with no enemy objective. With 6
    // areas, 4 becomes 6 but 5 stays 5; a single area with no objective stays at 0.
    return landing < areas - 1 ? areas : landing;
}

// Splits the landing force between paratroopers and marines. Must run before WantTransportPlanes,
// which reads the paratrooper count set here.
void WantLandingForces(CForceRun& run, const CUnitPlan& plan)
{
    if (run.country.GetTotalIC() <= kLeastLandingIC)
        return;
    int landing = CountLandingForce(run, plan);
    if (landing <= 0)
        return;
    CForceCounts& counts = run.counts;
    const int paratrooper = counts.Direct(kSlotParatrooper);
    // Paratroopers are wanted only if their planes can be built too; otherwise the whole force
    // goes to marines.
    if (paratrooper > 0 && counts.Buildable(kSlotTransportPlane)) {
        counts.Add(paratrooper, landing / 2);
        // Marines take the rest, so the odd one falls to them: a landing force of 9 gives 4
        // paratroopers and 5 marines.
        landing -= counts.Get(paratrooper);
    }
    counts.Set(counts.Direct(kSlotMarine), landing);
}

// One paratrooper brigade is enough, and the caller then counts the transport weight of the whole
// unit.
bool HoldsParatroopers(const CUnit& unit, int paratrooper)
{
    for (const auto* node = unit.GetSubUnitList().GetHead(); node; node = node->next) {
        if (node->value->GetDefinition().GetIndex() == paratrooper)
            return true;
    }
    return false;
}

// Planes must lift either the units that hold paratroopers now or the paratroopers wanted,
// whichever weighs more. Present units of weight 25 against 4 wanted at weight 10 give 40, and
// planes of capability 15 make that 3.
void WantTransportPlanes(CForceRun& run)
{
    CForceCounts& counts = run.counts;
    const int plane = counts.Direct(kSlotTransportPlane);
    if (plane <= 0)
        return;
    const CSubUnitDataBase& types = GetSubUnitDataBase();
    const CSubUnitDefinition& paratrooper = *types.GetFixedType(kSlotParatrooper);
    int weight = 0;
    for (const auto* node = run.agent.GetLandUnits().GetHead(); node; node = node->next) {
        if (paratrooper.GetIndex() > 0 && HoldsParatroopers(*node->value, paratrooper.GetIndex()))
            weight += node->value->GetTransportWeight();
    }
    const int wantedParatroopers = paratrooper.GetIndex() > 0 ? counts.Get(paratrooper.GetIndex()) : 0;
    weight = std::max(weight, (paratrooper.GetStatistic(kStatTransportWeight) * CFixedPoint(wantedParatroopers))
                                  .GetTruncated());
    // Kept in the run as well as in the counts, because WantAirAndSea adds the planes to the
    // weight that fighters must cover.
    run.transportPlanes =
        CarriersFor(weight, types.GetByIndex(plane)->GetStatistic(kStatTransportCapability));
    counts.Add(plane, run.transportPlanes);
}

// The industry of the province a bomber would hit; its owner's capital
// counts one more.
int GetBombingValue(const CProvince& province, const CCountry& enemy, const CBuilding* industry)
{
    // A missing building type or a province without it counts as no industry.
    const CProvinceBuilding* building = industry != nullptr ? province.GetProvinceBuilding(industry) : nullptr;
    const float industryValue = building != nullptr ? building->GetLevel().Get() + building->GetSize().Get() : 0.0f;
    // The fraction is cut before the capital's extra point: level 1.6 and size 0.8 give 2, or 3 in
    // the capital. A capital without industry is still worth 1, enough to be a target.
    return static_cast<int>(industryValue) + (province.GetId() == enemy.GetCapital() ? 1 : 0);
}

// The value counts again for each own province of the theatre within reach, the limit included. A
// target worth 3 with 4 such provinces adds 12 to the weight and appears four times in the list.
void AddBombingTarget(CForceRun& run, CProvince& target, int value)
{
    for (const auto* node = run.theatre.GetProvinces().GetHead(); node; node = node->next) {
        const CProvince& own = *node->value;
        if (own.GetOwner() == run.country.GetCountryTag() && !(kBombingReach < own.GetDistanceTo(target))) {
            run.bombingWeight += value;
            run.bombingTargets.AddTail(&target);
        }
    }
}

void WantStrategicBombers(CForceRun& run, const std::vector<const CCountry*>& enemies)
{
    const int bomber = run.counts.Direct(kSlotStrategicBomber);
    // Leaving here keeps the bombing weight at zero and the target list empty, so no fighters are
    // asked for on that account either.
    if (bomber <= 0)
        return;
    const CBuilding* industry = GetBuildingDataBase().GetBuildingByName("industry");
    for (const CCountry* enemy : enemies) {
        const COwnerArea* area = enemy->GetCapitalArea();
        // Only the area around the enemy's capital is looked at; an enemy without one is passed
        // over.
        for (const auto* node = area != nullptr ? area->GetProvinces().GetHead() : nullptr; node; node = node->next) {
            CProvince& target = *node->value;
            const int value = GetBombingValue(target, *enemy, industry);
            // Leaves out provinces held by someone other than their owner, and those worth
            // nothing.
            if (target.GetController() == target.GetOwner() && value >= 1)
                AddBombingTarget(run, target, value);
        }
    }
    // Whole bombers only: a weight of 130 gives 4 by the divisor 30 and 2 by 60.
    const int divisor = run.agent.GetAreaProvinces().IsEmpty() ? kBombingPerBomber : kAreaBombingPerBomber;
    run.counts.Add(bomber, run.bombingWeight / divisor);
}

// The owner areas of the theatre with an own naval base.
int CountAreasWithNavalBase(const CForceRun& run)
{
    int areas = 0;
    for (const auto* node = run.theatre.GetAreas().GetHead(); node; node = node->next) {
        const CList<CProvince*>& provinces = node->value->GetProvinces();
        for (const auto* entry = provinces.GetHead(); entry; entry = entry->next) {
            if (entry->value->GetOwner() == run.country.GetCountryTag() && entry->value->IsNavalBase()) {
                ++areas;
                // One base settles the area, so further bases in it do not count.
                break;
            }
        }
    }
    return areas;
}

void WantTransportShips(CForceRun& run)
{
    // Asked for without a buildable check, unlike most other types here.
    const int transport = TypeIndex(kSlotTransportShip);
    if (transport <= 0)
        return;
    const CFixedPoint capability = GetSubUnitDataBase().GetByIndex(transport)->GetStatistic(kStatTransportCapability);
    // One ship fewer than the areas with a base, or enough for the weight to be carried if that is
    // more. Without a base the first figure is -1, but the second is at least 0, so the result
    // cannot be negative.
    run.counts.Add(transport, std::max(CountAreasWithNavalBase(run) - 1,
                                       CarriersFor(run.agent.GetTransportWeightNeeded(), capability)));
}

// A ship for each enemy ship to be hunted, by its kind.
void WantFleetHunters(CForceRun& run)
{
    CForceCounts& counts = run.counts;
    // Plain indices, because these serve to recognise enemy ships and must work even if the
    // country cannot build the type itself.
    const int heavyCruiser = TypeIndex(kSlotHeavyCruiser);
    const int transport = TypeIndex(kSlotTransportShip);
    const int submarine = TypeIndex(kSlotSubmarine);
    const int destroyer = counts.Direct(kSlotDestroyer);
    for (const auto* node = run.agent.GetFleetTargets().GetHead(); node; node = node->next) {
        // Targets are held as references to look up, so a fleet that no longer resolves, or is not
        // a unit, is skipped.
        const auto* fleet = dynamic_cast<const CUnit*>(LookupPersistentObject(node->value));
        if (fleet == nullptr)
            continue;
        for (const auto* ship = fleet->GetSubUnitList().GetHead(); ship; ship = ship->next) {
            const CSubUnitDefinition& type = ship->value->GetDefinition();
            const int index = type.GetIndex();
            // Tested before the capital ship check so that a heavy cruiser is answered by a
            // cruiser and the lower threat, whichever way its definition answers IsCapitalShip.
            if (index > 0 && index == heavyCruiser) {
                counts.Add(counts.Cruiser(), 1);
                run.navalThreat += kHeavyCruiserThreat;
            } else if (type.IsCapitalShip()) {
                counts.Add(counts.CapitalShip(), 1);
                run.navalThreat += kCapitalShipThreat;
            } else if (index != transport) {
                // Submarines call for a destroyer like other small ships but add no threat, so
                // they bring no naval bombers. Enemy transports count for nothing.
                counts.Add(destroyer, 1);
                run.navalThreat += index != submarine ? kShipThreat : 0.0f;
            }
        }
        if (fleet->GetLocationProvince() != nullptr)
            run.fleetLocations.AddTail(fleet->GetLocationProvince());
    }
    // Destroyers are halved but kept at one per three transports plus one per capital ship: 10
    // hunted, 9 transports and 4 capital ships give max(5, 3 + 4) = 7. This needs the transports
    // to be counted before.
    const int escorts = counts.Get(destroyer) / 2;
    const int least = counts.Get(transport) / kTransportsPerEscort + counts.Get(counts.CapitalShip());
    counts.Set(destroyer, std::max(escorts, least));
}

// The home theatre guards the country's convoys.
void WantConvoyGuards(CForceRun& run)
{
    const CProvince* capital = GetCurrentGameState().GetProvince(run.country.GetCapital());
    // In any other theatre the counts stay as they are.
    if (capital == nullptr || !(capital->GetTheatre() == run.theatre.GetID()))
        return;
    int capacity = 0;
    for (const auto* node = run.country.GetConvoys().GetHead(); node; node = node->next)
        capacity += node->value->GetCapacity();
    CForceCounts& counts = run.counts;
    // Guards raise the counts already wanted for hunting and do not add to them. A capacity of
    // 1000 asks for at least 50 destroyers, 28 light cruisers, 20 cruisers, 10 capital ships and 5
    // carriers.
    counts.RaiseTo(counts.Direct(kSlotDestroyer), capacity / kConvoyPerDestroyer);
    counts.RaiseTo(counts.Direct(kSlotLightCruiser), capacity / kConvoyPerLightCruiser);
    counts.RaiseTo(counts.Cruiser(), capacity / kConvoyPerCruiser);
    counts.RaiseTo(counts.CapitalShip(), capacity / kConvoyPerCapitalShip);
    counts.RaiseTo(counts.Direct(kSlotCarrier), capacity / kConvoyPerCarrier);
}

// The order matters: bombers set the bombing weight, transports come before the hunters that
// escort them, and hunters set the threat. Naval bombers and fighters read those sums afterwards.
void WantAirAndSea(CForceRun& run, const std::vector<const CCountry*>& enemies)
{
    CForceCounts& counts = run.counts;
    WantStrategicBombers(run, enemies);
    // Whole wings only: 90 brigades needed and 50 owned make 140 / 40 = 3.
    const int airWings = (run.brigadesNeeded + run.landBrigades) / kBrigadesPerAirWing;
    counts.Add(counts.TacticalAir(), airWings);
    counts.Add(counts.Submarine(), run.agent.GetConvoyRaidWeight());
    WantTransportShips(run);
    WantFleetHunters(run);
    counts.Set(counts.Direct(kSlotNavalBomber), Rounded(run.navalThreat));
    WantConvoyGuards(run);
    // Fighters follow what they have to cover or meet: a bombing weight of 12, a threat of 1.3 and
    // 3 transport planes make 16.3, and half of that rounds to 8.
    const float fighterWeight = static_cast<float>(run.bombingWeight) + run.navalThreat +
                                static_cast<float>(run.transportPlanes);
    counts.Add(counts.Direct(kSlotMultiRole), Rounded(fighterWeight * kFighterShare));
    counts.Add(counts.Direct(kSlotInterceptor), airWings);
}

// Any stance other than blitz and attack gets the lowest factor.
float GetOptimalFactor(int stance)
{
    if (stance == CUnitPlan::kStanceBlitz)
        return kBlitzOptimalFactor;
    return stance == CUnitPlan::kStanceAttack ? kAttackOptimalFactor : kOptimalFactor;
}

// Turns the wanted counts into the minimum and optimum of the plan. Must come last, since it
// scales the counts in place and a second pass would divide them again.
void FinishCounts(CForceRun& run, int stance, CAIUnit::CForceNeeds& needs)
{
    std::vector<int>& wanted = run.counts.GetWanted();
    const float optimalFactor = GetOptimalFactor(stance);
    const CSubUnitDataBase& types = GetSubUnitDataBase();
    needs.optimum.assign(wanted.size(), 0);
    for (std::size_t type = 0; type < wanted.size(); ++type) {
        // Regiments are exempt, as the land factor has already been applied to them through the
        // brigades needed.
        if (run.otherDivisor != 1.0f && wanted[type] > 0 && !types.GetByIndex(static_cast<int>(type))->IsRegiment())
            wanted[type] = Rounded(static_cast<float>(wanted[type]) / run.otherDivisor);
        // Built on the divided count: 10 ships over 3 give a minimum of 3, and 3 * 1.5 = 4.5
        // rounds to an optimum of 4.
        needs.optimum[type] = Rounded(static_cast<float>(wanted[type]) * optimalFactor);
    }
    // Copied after the loop so that the minimum has the division in it.
    needs.minimum = wanted;
    needs.ownPower = run.ownPower;
    needs.neededStrength = run.neededStrength;
}

bool SameCounts(const CArray<int>& counts, const std::vector<int>& wanted)
{
    // A plan whose arrays have another length counts as changed, and the check keeps the loop
    // within bounds.
    if (counts.GetSize() != static_cast<int>(wanted.size()))
        return false;
    for (std::size_t type = 0; type < wanted.size(); ++type) {
        if (counts.GetAt(static_cast<int>(type)) != wanted[type])
            return false;
    }
    return true;
}

CArray<int> ToArray(const std::vector<int>& counts)
{
    CArray<int> array;
    array.SetSize(static_cast<int>(counts.size()));
    for (std::size_t type = 0; type < counts.size(); ++type)
        array.SetAt(static_cast<int>(type), counts[type]);
    return array;
}

// In thousandths, rounded down after the half-thousandth.
CFixedPoint GetPowerFigure(float power)
{
    // A power of 12.3456 becomes 12346 thousandths.
    return CFixedPoint::FromRawSaturated(static_cast<std::int64_t>(std::floor((power + kPowerRounding) * kPowerScale)));
}

} // namespace

// Fills the needs and replaces the agent's target lists only on success. Each early return leaves
// both untouched, so the caller must not use the needs after a false result.
bool CAIUnit::WorkOutTheatreForces(CForceNeeds& needs)
{
    const CTheatre* theatre = GetTheatre();
    const CCountry* country = GetCountry();
    if (m_unit == nullptr || theatre == nullptr || country == nullptr)
        return false;
    CForceRun run(*this, *country, *theatre);
    float landFactor = 1.0f;
    if (IsFixedTag(GetCountryTag(), kAITagSoviets)) {
        landFactor = kSovietLandFactor;
        run.otherDivisor = kSovietOtherDivisor;
    }
    const int need = GetDivisionsNeeded(run.neededStrength);
    // Divisions become brigades here, and the steps below work in brigades.
    run.brigadesNeeded = Rounded(static_cast<float>(need) * landFactor * kBrigadesPerDivision);
    CountOwnLand(run);
    const CTerrainCount terrain = CountTerrain(*this, *theatre);
    // WantLandBrigades divides by this count, so an agent with no provinces to judge by stops
    // here.
    if (terrain.provinces < 1)
        return false;
    WantLandBrigades(run, terrain);
    WantLandingForces(run, m_unit->GetPlan());
    WantTransportPlanes(run);
    WantAirAndSea(run, m_countryAI.GetEnemyList());
    // Both lists are replaced as a whole, so targets from an earlier run do not linger.
    m_bombingTargets = run.bombingTargets;
    m_fleetTargetLocations = run.fleetLocations;
    FinishCounts(run, m_unit->GetPlan().GetStance(), needs);
    return true;
}

// Compares the result with the present plan and posts commands only when a count differs. A change
// in the power figures alone posts nothing; they go out together with new counts.
void CAIUnit::PlanTheatreForces()
{
    CForceNeeds needs;
    if (!WorkOutTheatreForces(needs))
        return;
    // The unit cannot be null here, because WorkOutTheatreForces returns false without one.
    const CUnitPlan& plan = m_unit->GetPlan();
    if (SameCounts(plan.GetMinForce(), needs.minimum) && SameCounts(plan.GetOptForce(), needs.optimum))
        return;
    m_countryAI.Post(CSetPlanForcesCommand(*m_unit, ToArray(needs.minimum), ToArray(needs.optimum)));
    // Carries the two power figures and leaves the stance alone, the same stance that chose the
    // optimum factor.
    m_countryAI.Post(CSetPlanAttributesCommand(*m_unit, true, CSetPlanAttributesCommand::kKeepStance,
                                               GetPowerFigure(needs.ownPower),
                                               GetPowerFigure(needs.neededStrength)));
}
