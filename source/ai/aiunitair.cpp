// The air planner: rests and rebases the agent's air groups, splits mixed
// ones, joins small ones and gives each a mission for a time window.

#include "source/ai/aiunitair.h"

#include <algorithm>
#include <map>

#include "morvanelib/tokens/keywordids.h"
#include "source/ai/aimissionorder.h"
#include "source/ai/aiunit.h"
#include "source/ai/aiunitstate.h"
#include "source/ai/kovai.h"
#include "source/ai/unitplan.h"
#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/map/area.h"
#include "source/map/neighbours.h"
#include "source/map/province.h"
#include "source/map/theatre.h"
#include "source/map/provincebuilding.h"
#include "source/map/weather.h"
#include "source/units/order.h"
#include "source/units/subunit.h"
#include "source/units/subunitdatabase.h"
#include "source/units/unit.h"
#include "source/units/unitbase.h"
#include "source/units/unitcommand.h"
#include "source/country/createunitcommand.h"

namespace
{

// Works in hourly runs that end in posted commands: a CAirRun starts empty, is handed from step to
// step and is dropped at the end. Sorting the agent's air units fills the list of available ones
// and the wing counts per base; scoring the bases must come before rebasing, which reads both and
// puts each unit that stays into a list by the mission it suits. Splitting and merging then mark
// the units they touch as reorganised, and the mission steps skip those. The free functions hold
// the rules on wings, hours and targets without changing any state.
enum EAirBaseList
{
    kFrontBases,
    kBombingBases,
    kNavalBases,
    kParadropBases,
    kAirBaseLists
};

// The comparisons are strict, so exactly 50 does not count as strategic. The limit is applied both
// to a single wing's type and to the summed statistic of a whole unit.
constexpr int kStrategicAttackLimit = 50;
// Also bounds close air support in MayJoinAirUnits, where the count must stay below it, so two
// such wings may join but not three.
constexpr int kMaxStrategicWings = 3;
constexpr int kMaxSmallKindWings = 2;
constexpr int kMaxInterceptors = 3;
constexpr int kSmallUnitWings = 3;
constexpr int kGroundAttackHoursBeforeDusk = 3;
// Compared with "at most", unlike the ground attack limit, so both missions need at least three
// hours left before dusk.
constexpr int kNavalStrikeHoursBeforeDusk = 2;
constexpr int kInterceptHours = 120;
constexpr int kBombingHours = 24;
// The starting best in ChooseAirBase: a base is chosen only if its weighed score lies below this.
constexpr float kNoBaseScore = 1000000.0f;
// The weight of the landings against the front: bases 200 from the landings and 600 from the front
// on average score 0.75 * 200 + 0.25 * 600 = 300.
constexpr float kInvasionShare = 0.75f;
constexpr float kFlyableWeather = 0.33f;
constexpr float kInvasionWeather = 0.4f;
constexpr float kStrategicRatioLimit = 0.75f;
constexpr float kLogisticInfrastructure = 0.2f;

// Indexed by stance. No threshold rises from one row to the next, so a bolder stance keeps more
// worn units flying.
constexpr CAirFatigue kFatigue[] = {
    {800, 900, 950, 800}, // prepare
    {700, 850, 850, 700}, // defend
    {500, 750, 750, 500}, // attack
    {330, 500, 750, 500}, // blitz
};

struct CWingSlot
{
    ESubUnitSlot slot;
    EWingKind kind;
};

// Searched from the top, and a type that matches none of these slots counts as kWingOther.
constexpr CWingSlot kWingSlots[] = {
    {kSlotStrategicBomber, kWingStrategic}, {kSlotTacticalBomber, kWingTactical},
    {kSlotNavalBomber, kWingNaval},         {kSlotTransportPlane, kWingTransport},
    {kSlotCas, kWingCas},                   {kSlotInterceptor, kWingInterceptor},
    {kSlotCag, kWingCag},                   {kSlotMultiRole, kWingMultiRole},
};

int Total(const TWingCounts& counts, std::initializer_list<EWingKind> kinds)
{
    int total = 0;
    for (EWingKind kind : kinds)
        total += counts[kind];
    return total;
}

int WingCount(const TWingCounts& counts)
{
    int total = 0;
    for (int count : counts)
        total += count;
    return total;
}

bool HasStrategicWing(const CSubUnitDefinition& type)
{
    return type.GetStatistic(kStatStrategicAttack) > CFixedPoint(kStrategicAttackLimit);
}

// The split table's row of a kind: the last row holds every kind below it.
int TableRow(EWingKind kind)
{
    return std::min(static_cast<int>(kind), static_cast<int>(kWingCag));
}

float Real(CFixedPoint value)
{
    return value.Get();
}

CFixedPoint StrategicAttackOf(const CUnit& unit)
{
    return unit.GetStatistics().GetStatistic(kStatStrategicAttack);
}

// Measured from where the unit is now, not from its base. A distance equal to the range is still
// in reach, and a unit without a location reaches nothing.
bool IsInRange(const CUnit& unit, const CProvince& province)
{
    const CProvince* location = unit.GetLocationProvince();
    return location != nullptr &&
           !(unit.GetStatistics().GetStatistic(kStatRange) < location->GetDistanceTo(province));
}

// A higher modifier means worse flying here: a province at the limit still passes, one above it
// does not.
bool IsFlyable(const CProvince& province, float limit)
{
    return !(CFixedPoint(limit) < province.GetWeather().GetAirCombatModifier());
}

// The raw fixed-point level in thousandths, so level 4 gives 4000; ChooseAirBase scales its wing
// count by 1000 to match. Zero stands for no building as well as for a level of zero.
int AirBaseSize(const CProvince& province)
{
    const CProvinceBuilding* building = province.GetAirBaseBuilding();
    return building != nullptr ? building->GetLevel().GetRaw() : 0;
}

// Counts wings rather than units, since the load on a base is weighed per wing.
int WingsBasedAt(const CProvince& province)
{
    int wings = 0;
    if (const CUnitBase* base = province.GetAirBase()) {
        for (const auto* node = base->GetUnits().GetHead(); node; node = node->next)
            wings += node->value->GetSubUnitList().GetSize();
    }
    return wings;
}

// Looks at armies of whatever country, so the caller must decide whether the province is one to
// attack.
bool HasArmyInLandBattle(const CProvince& province)
{
    for (const auto* node = province.GetUnits().GetHead(); node; node = node->next) {
        if (node->value->IsArmy() && node->value->IsInCombat())
            return true;
    }
    return false;
}

// An area appears once per division standing in it. The repeats do no harm because the list is
// only searched.
std::vector<const COwnerArea*> CollectParatrooperAreas(const CList<CUnit*>& paratroopers)
{
    std::vector<const COwnerArea*> areas;
    for (const auto* node = paratroopers.GetHead(); node; node = node->next) {
        const CProvince* location = node->value->GetLocationProvince();
        if (location != nullptr && location->GetOwnerArea() != nullptr)
            areas.push_back(location->GetOwnerArea());
    }
    return areas;
}

bool IsAreaOrNeighbourOf(const COwnerArea* area, const std::vector<const COwnerArea*>& areas)
{
    if (area == nullptr)
        return false;
    for (const COwnerArea* other : areas) {
        if (other == area)
            return true;
        for (const auto* node = other->GetNeighbours().GetHead(); node; node = node->next) {
            if (node->value.area == area)
                return true;
        }
    }
    return false;
}

} // namespace

// Compares type indices, not addresses, and passes over a slot for which the database has no fixed
// type.
EWingKind GetWingKind(const CSubUnitDefinition& type)
{
    const CSubUnitDataBase& types = GetSubUnitDataBase();
    for (const CWingSlot& entry : kWingSlots) {
        const CSubUnitDefinition* fixed = types.GetFixedType(entry.slot);
        if (fixed != nullptr && fixed->GetIndex() == type.GetIndex())
            return entry.kind;
    }
    return kWingOther;
}

TWingCounts CountWings(const CUnit& unit)
{
    TWingCounts counts{};
    for (const auto* node = unit.GetSubUnitList().GetHead(); node; node = node->next)
        ++counts[GetWingKind(node->value->GetDefinition())];
    return counts;
}

// The counts include the wing being judged, so a limit of two means this wing and one more.
// Strategic wings look only at their own number; the small kinds refuse one another, strategic and
// close support wings; interceptors accept only multi-role company. Carrier, multi-role and other
// wings share the default rule.
bool KeepsWing(EWingKind kind, const TWingCounts& c, bool strategicWing)
{
    switch (kind) {
    case kWingStrategic:
        return c[kWingStrategic] <= kMaxStrategicWings;
    case kWingTactical:
        return c[kWingTactical] <= kMaxSmallKindWings &&
               Total(c, {kWingStrategic, kWingNaval, kWingTransport, kWingCas}) == 0;
    case kWingNaval:
        return c[kWingNaval] <= kMaxSmallKindWings &&
               Total(c, {kWingStrategic, kWingTactical, kWingTransport, kWingCas}) == 0;
    case kWingTransport:
        return c[kWingTransport] <= kMaxSmallKindWings &&
               Total(c, {kWingStrategic, kWingTactical, kWingNaval, kWingCas}) == 0;
    case kWingCas:
        return c[kWingCas] <= kMaxSmallKindWings &&
               Total(c, {kWingStrategic, kWingTactical, kWingNaval, kWingTransport}) == 0;
    case kWingInterceptor:
        return Total(c, {kWingInterceptor, kWingMultiRole}) == WingCount(c);
    default:
        return !strategicWing && c[kWingMultiRole] <= 1 && Total(c, {kWingStrategic, kWingInterceptor, kWingCas}) == 0;
    }
}

// Picks the wings one at a time against what would be left. With four strategic wings the first
// one met leaves because 4 exceeds 3, and the other three then stay.
std::vector<CSubUnit*> ChooseWingsToSplit(const CUnit& unit)
{
    TWingCounts counts = CountWings(unit);
    std::vector<CSubUnit*> leaving;
    // Goes from the last row of the table to the first, so the kinds in later rows are the first
    // to give way.
    for (int row = TableRow(kWingOther); row >= 0; --row) {
        for (const auto* node = unit.GetSubUnitList().GetHead(); node; node = node->next) {
            const CSubUnitDefinition& type = node->value->GetDefinition();
            const EWingKind kind = GetWingKind(type);
            if (TableRow(kind) != row || KeepsWing(kind, counts, HasStrategicWing(type)))
                continue;
            leaving.push_back(node->value);
            // Without lowering the count at once, the next wing would be judged against one that
            // is already leaving: a tactical and a naval wing would both go, instead of one making
            // room for the other.
            --counts[kind];
        }
    }
    return leaving;
}

// Judges the sum of both units, so the order of the arguments does not matter. Two interceptors
// and one more pass with 3, two and two fail with 4; a tactical and a naval wing fail because only
// one of the small kinds may be present.
bool MayJoinAirUnits(const TWingCounts& first, const TWingCounts& second)
{
    TWingCounts c{};
    for (int kind = 0; kind < kWingKinds; ++kind)
        c[kind] = first[kind] + second[kind];
    const int smallKinds = Total(c, {kWingTransport, kWingNaval, kWingTactical});
    const int kindsPresent = (c[kWingTransport] > 0) + (c[kWingNaval] > 0) + (c[kWingTactical] > 0);
    if (c[kWingCag] > 0 || c[kWingStrategic] > kMaxStrategicWings)
        return false;
    if (smallKinds > kMaxSmallKindWings || (smallKinds > 0 && c[kWingStrategic] > 0) || kindsPresent > 1)
        return false;
    if (c[kWingMultiRole] > 1 || (c[kWingMultiRole] > 0 && Total(c, {kWingStrategic, kWingInterceptor}) > 0))
        return false;
    if (c[kWingInterceptor] > kMaxInterceptors ||
        (c[kWingInterceptor] > 0 && Total(c, {kWingStrategic, kWingTactical, kWingNaval, kWingTransport}) > 0))
        return false;
    // Close support joins nothing but its own kind, and the joined unit may hold two such wings at
    // most.
    return c[kWingCas] == 0 || (c[kWingCas] == WingCount(c) && c[kWingCas] < kMaxStrategicWings);
}

// A stance outside 0 to 3 is clamped so that it can't read past the table. Units with carrier
// wings get every threshold halved in whole numbers, for example 850 to 425 and 950 to 475, and so
// fly on when more worn.
CAirFatigue GetAirFatigueThresholds(int stance, bool carrierWings)
{
    CAirFatigue fatigue = kFatigue[std::clamp(stance, 0, 3)];
    if (carrierWings) {
        fatigue.returnStrength /= 2;
        fatigue.reinforce /= 2;
        fatigue.rest /= 2;
        fatigue.returnOrganisation /= 2;
    }
    return fatigue;
}

// While the country has a bomb in stock, the list narrows to provinces that are cores of their
// enemy controller. The order of the candidates is kept, and PostAirMission makes the first one
// the order's own province.
std::vector<const CProvince*> ChooseBombingTargets(const CCountry& country, const CList<CProvince*>& candidates)
{
    const bool nuclear = HasBombInStock(country);
    std::vector<const CProvince*> targets;
    for (const auto* node = candidates.GetHead(); node; node = node->next) {
        const CProvince& province = *node->value;
        if (country.IsEnemy(province.GetController()) && (!nuclear || province.IsCore(province.GetController())))
            targets.push_back(&province);
    }
    return targets;
}

// With sunset at hour 20 a mission may still start at 17, with three hours left, but not at 18.
bool IsGroundAttackHour(int dusk, int dawn, int hour)
{
    return !(dusk < hour && hour < dawn) && dusk - hour >= kGroundAttackHoursBeforeDusk;
}

// What one run of the air planner works with.
struct CAITacticalUnit::CAirRun
{
    struct CScore
    {
        int province;
        float score;
    };
    using TScores = std::vector<CScore>;

    // Units free to be rebased, split or merged in this run. Resting, busy and fighting units are
    // left out, except that a unit without a base or with enemies moving on its base enters
    // unchecked.
    std::vector<CUnit*> available;
    // Both sides of a join and each unit that loses wings. A unit can be in here and in the
    // available list at once, so each later step has to ask.
    std::vector<const CUnit*> reorganised;
    std::vector<CUnit*> groundAttack;
    std::vector<CUnit*> strategic;
    std::vector<CUnit*> naval;
    std::vector<CUnit*> interceptors;
    // Wings based at or sent to a province in this run, by province id.
    std::map<int, int> wings;
    // Candidate bases by score towards the front, the bombing targets, the
    // enemy fleets and the landings.
    std::array<TScores, kAirBaseLists> lists;
    int paradropBase = 0;
    // Becomes true as soon as one command is posted and is the planner's answer.
    bool posted = false;

    bool IsReorganised(const CUnit& unit) const
    {
        return std::find(reorganised.begin(), reorganised.end(), &unit) != reorganised.end();
    }
    // Lowest first; an equal score goes behind.
    static void Insert(TScores& scores, int province, float score)
    {
        const auto place = std::upper_bound(scores.begin(), scores.end(), score,
                                            [](float value, const CScore& entry) { return value < entry.score; });
        scores.insert(place, {province, score});
    }
};

bool CAITacticalUnit::PlanAir(bool)
{
    if (m_airUnits.IsEmpty() || GetCountry() == nullptr)
        return false;
    CAirRun run;
    SortAirUnits(run);
    ScoreAirBases(run);
    for (CUnit* unit : std::vector<CUnit*>(run.available)) {
        // A unit can be listed as available before the loop in SortAirUnits reaches another one
        // that is on its way to join it, so the mark is checked again here.
        if (!run.IsReorganised(*unit))
            RebaseOrClassifyAirUnit(run, *unit);
    }
    // Splitting goes before merging: a unit that has just given up wings is marked and can't be
    // chosen for a join in the same run.
    SplitAirUnits(run);
    MergeAirUnits(run);
    GiveGroundAttacks(run);
    GiveInterceptions(run);
    const CUnit* planUnit = GetUnit();
    // Stance 0 is the preparing one. A player's headquarters in that stance sends no bombers,
    // while a computer country does so whatever the stance; naval strikes hang on the same
    // condition because GiveBombingMissions starts them.
    if ((planUnit != nullptr && planUnit->GetPlan().GetStance() != 0) || IsComputerControlled())
        GiveBombingMissions(run);
    return run.posted;
}

bool CAITacticalUnit::PostAirMission(CUnit& unit, int token, const std::vector<const CProvince*>& targets,
                                     int hours)
{
    // Callers rely on this: they pass whatever list is left after filtering, and an empty one
    // posts nothing and leaves the unit as it was.
    if (targets.empty())
        return false;
    // The first target serves twice, as the order's own province and as the first entry of its
    // target list.
    CAIMissionOrder order = MakeMissionOrder(token, targets.front()->GetId(), hours);
    for (const CProvince* target : targets)
        order.targets.AddTail(target->GetId());
    return PostMissionOrder(GetCountryAI(), unit, order);
}

// Replaces the unit's order with an empty one at the province, which is how this planner calls a
// unit off its mission.
bool CAITacticalUnit::PostNoMission(CUnit& unit, const CProvince& province)
{
    return PostMissionOrder(GetCountryAI(), unit, MakeMissionOrder(kKeywordNone, province.GetId(), 0));
}

// Tests run in a fixed order: no base, base about to be entered, join under way, fatigue, then
// busy or fighting. The first one that applies decides, so a threatened base outranks the need to
// rest.
void CAITacticalUnit::SortAirUnits(CAirRun& run)
{
    const CCountry& country = *GetCountry();
    const int stance = GetUnit() != nullptr ? GetUnit()->GetPlan().GetStance() : 0;
    for (const auto* node = m_airUnits.GetHead(); node; node = node->next) {
        CUnit& unit = *node->value;
        CProvince* base = GetBaseProvince(unit);
        if (base == nullptr) {
            run.available.push_back(&unit);
            continue;
        }
        // Recorded before any test can skip the unit, so that wings which rest or fight still
        // count towards the load of their base. Units that share a base just write the same number
        // again.
        run.wings[base->GetId()] = WingsBasedAt(*base);
        CList<CUnit*> coming;
        // Enemy armies are about to enter the base. The unit loses its targeted order and becomes
        // available however tired it is, so that it can be rebased in this run.
        CollectArmiesMovingInto(*base, coming, country, true);
        if (!coming.IsEmpty()) {
            if (HasTargetedOrder(unit))
                run.posted |= PostNoMission(unit, *base);
            run.available.push_back(&unit);
            continue;
        }
        if (GetOrderToken(unit) == kKeywordJoinAir) {
            const CID& joined = unit.GetOrder()->GetTargetId();
            // The unit to be joined may have vanished since the order was given. While it exists
            // both are kept out of this run; otherwise the order is cleared and the unit goes on
            // to the fatigue test.
            if (CUnit* other = dynamic_cast<CUnit*>(LookupPersistentObject(joined))) {
                run.reorganised.push_back(&unit);
                run.reorganised.push_back(other);
                continue;
            }
            run.posted |= PostNoMission(unit, *base);
        }
        if (!IsRestedEnough(run, unit, *base, stance))
            continue;
        if (!GetCountryAI().IsUnitBusy(unit) && !unit.IsInCombat())
            run.available.push_back(&unit);
    }
}

// A worn-out unit is called home, a tired or weakened one at its base rests.
bool CAITacticalUnit::IsRestedEnough(CAirRun& run, CUnit& unit, const CProvince& base, int stance)
{
    // One bad wing is enough to mark the whole unit. Being worn out matters only with a targeted
    // order to call off, and being tired or weak only at the base without such an order; a tired
    // unit on a mission flies on until it is worn out.
    const TWingCounts counts = CountWings(unit);
    const CAirFatigue fatigue = GetAirFatigueThresholds(stance, counts[kWingCag] > 0);
    bool weak = false;
    bool tired = false;
    bool wornOut = false;
    for (const auto* node = unit.GetSubUnitList().GetHead(); node; node = node->next) {
        const CSubUnit& wing = *node->value;
        const int strength = GetShareOf(wing.GetStrength(), wing.GetDefinition().GetDefaultStrength());
        const int organisation = GetShareOf(wing.GetOrganisation(), wing.GetMaxOrganisation(false));
        weak |= strength < fatigue.reinforce;
        tired |= organisation < fatigue.rest;
        wornOut |= strength < fatigue.returnStrength || organisation < fatigue.returnOrganisation;
    }
    const bool targeted = HasTargetedOrder(unit);
    if (wornOut && targeted) {
        run.posted |= PostNoMission(unit, base);
        return false;
    }
    return !((tired || weak) && !targeted && unit.GetLocationProvince() == &base);
}

void CAITacticalUnit::ScoreAirBases(CAirRun& run)
{
    const CCountry& country = *GetCountry();
    std::vector<CProvince*> candidates;
    const CTheatre* theatre = GetTheatre();
    const CGameState& state = GetCurrentGameState();
    // The country's own bases count only inside the agent's theatre, or all of them when it has
    // none; a base already collected is not added twice.
    auto addBasesOf = [&](const CCountry& holder, bool ownTheatreOnly) {
        for (const auto* node = holder.GetAirBases().GetHead(); node; node = node->next) {
            CProvince* province = FindMapProvince(node->value);
            if (province == nullptr || (ownTheatreOnly && theatre != nullptr && !theatre->GetProvinces().Contains(province)))
                continue;
            if (std::find(candidates.begin(), candidates.end(), province) == candidates.end())
                candidates.push_back(province);
        }
    };
    addBasesOf(country, true);
    for (int index = 1; index < state.GetNumCountries(); ++index) {
        const CCountry* other = state.GetCountryByIndex(index);
        if (other == nullptr || other == &country || other->GetCountryTag().IsRebelTag())
            continue;
        // Holds in both directions: an overlord may use its subjects' bases and a subject its
        // overlord's, wherever they lie.
        if (other->GetOverlord().GetIndex() == country.GetCountryTag().GetIndex() ||
            country.GetOverlord().GetIndex() == other->GetCountryTag().GetIndex())
            addBasesOf(*other, false);
    }
    const std::vector<const COwnerArea*> paratrooperAreas = CollectParatrooperAreas(m_paratroopDivisions);
    for (CProvince* province : candidates) {
        // Scores are mean distances, so lower is better. By the rule of GetMeanDistance an empty
        // province list measures to the plan's objectives instead.
        float front = GetMeanDistance(*province, m_areaProvinces);
        if (!m_invasionTargets.IsEmpty())
            front = kInvasionShare * GetMeanDistance(*province, m_invasionTargets) + (1.0f - kInvasionShare) * front;
        CAirRun::Insert(run.lists[kFrontBases], province->GetId(), front);
        CAirRun::Insert(run.lists[kBombingBases], province->GetId(), GetMeanDistance(*province, m_bombingTargets));
        CAirRun::Insert(run.lists[kNavalBases], province->GetId(),
                        GetMeanDistance(*province, m_fleetTargetLocations));
        // Transport planes get only bases in or beside an area where paratroopers stand. Without
        // such divisions this list stays empty and the transports are not moved.
        if (IsAreaOrNeighbourOf(province->GetOwnerArea(), paratrooperAreas))
            CAirRun::Insert(run.lists[kParadropBases], province->GetId(), GetMeanDistance(*province, m_invasionTargets));
    }
}

void CAITacticalUnit::RebaseOrClassifyAirUnit(CAirRun& run, CUnit& unit)
{
    const TWingCounts counts = CountWings(unit);
    const bool strategicAttack = StrategicAttackOf(unit) > CFixedPoint(kStrategicAttackLimit);
    // The first match wins, so a unit with strategic and naval wings looks for a base near the
    // bombing targets.
    const int list = counts[kWingStrategic] > 0 || strategicAttack ? kBombingBases
                     : counts[kWingNaval] > 0                      ? kNavalBases
                     : counts[kWingTransport] > 0                  ? kParadropBases
                                                                   : kFrontBases;
    CProvince* base = GetBaseProvince(unit);
    // Units with carrier wings are not given another base here and go straight to the choice of
    // mission.
    if (counts[kWingCag] == 0) {
        const CProvince* best = ChooseAirBase(run, unit, list, counts[kWingTransport] > 0);
        if (best != nullptr && best != base) {
            if (PostAirMission(unit, kKeywordRebaseAir, {best}, 0)) {
                run.posted = true;
                const int wings = unit.GetSubUnitList().GetSize();
                // Moves the wings in the run's own count, as the posted command has not changed
                // the map yet. Without this the units that follow would all crowd onto the same
                // base.
                run.wings[best->GetId()] += wings;
                if (base != nullptr)
                    run.wings[base->GetId()] -= wings;
            }
            // A unit that should move gets no mission in this run, even if the rebase order could
            // not be posted.
            return;
        }
    }
    const CCountry& country = *GetCountry();
    if (Total(counts, {kWingTactical, kWingCas, kWingCag}) > 0) {
        // Without an area there is no front to support, so at war tactical and close support units
        // with a strategic attack of about 1 or more bomb instead. Units with carrier wings stay
        // with ground attacks.
        const bool bombsInstead = m_areaProvinces.IsEmpty() && country.IsAtWar() &&
                                  StrategicAttackOf(unit) > CFixedPoint(0.999f) && counts[kWingCag] == 0;
        (bombsInstead ? run.strategic : run.groundAttack).push_back(&unit);
    } else if (counts[kWingStrategic] > 0 || strategicAttack) {
        run.strategic.push_back(&unit);
    } else if (counts[kWingNaval] > 0) {
        run.naval.push_back(&unit);
    } else if (counts[kWingInterceptor] > 0) {
        // Units that match none of these cases, such as pure transports, end up in no list and get
        // no mission from this planner.
        run.interceptors.push_back(&unit);
    }
}

// An air base of size 0 takes no unit.
const CProvince* CAITacticalUnit::ChooseAirBase(CAirRun& run, const CUnit& unit, int list, bool transports)
{
    const CProvince* best = nullptr;
    float bestValue = kNoBaseScore;
    const CProvince* base = GetBaseProvince(unit);
    const CProvince* here = GetUnit() != nullptr ? GetUnit()->GetLocationProvince() : nullptr;
    const bool theatreParent = unit.GetParent() != nullptr && unit.GetParent()->GetLevel() == 0;
    const int ownWings = unit.GetSubUnitList().GetSize();
    for (const CAirRun::CScore& entry : run.lists[list]) {
        const CProvince* province = FindMapProvince(entry.province);
        const int size = province != nullptr ? AirBaseSize(*province) : 0;
        if (size <= 0)
            continue;
        float value = entry.score;
        // A unit not directly under a level 0 parent averages in the distance to the agent's
        // headquarters, which keeps it closer to the force it serves.
        if (!theatreParent && here != nullptr)
            value = (Real(province->GetDistanceTo(*here)) + value) * 0.5f;
        if (!transports) {
            // The unit's own wings are already in the count of its present base and are added only
            // for another one, so staying and moving are compared fairly.
            const int wings = run.wings[entry.province] + (province == base ? 0 : ownWings);
            // Example: 8 wings on a base of raw size 4000 give a load of 2, which turns a score of
            // 150 into 300. Up to a load of 1 the score is unchanged; transports skip this and
            // ignore crowding.
            const float load = static_cast<float>(wings) * 1000.0f / static_cast<float>(size);
            if (load > 1.0f)
                value *= load;
        }
        // On a tie the earlier entry wins, which is the one with the lower score before weighing.
        if (value < bestValue) {
            bestValue = value;
            best = province;
        }
    }
    if (transports && best != nullptr)
        run.paradropBase = best->GetId();
    return best;
}

void CAITacticalUnit::SplitAirUnits(CAirRun& run)
{
    for (CUnit* unit : run.available) {
        const CProvince* base = GetBaseProvince(*unit);
        // A unit is split only while it stands idle at its base with at least two wings, because
        // the new units are created in that province. Units with carrier wings stay whole.
        if (unit->IsInCombat() || unit->GetSubUnitList().GetSize() < 2 || base == nullptr ||
            unit->GetLocationProvince() != base || GetCountryAI().IsUnitBusy(*unit) || run.IsReorganised(*unit) ||
            CountWings(*unit)[kWingCag] > 0)
            continue;
        const std::vector<CSubUnit*> leaving = ChooseWingsToSplit(*unit);
        for (CSubUnit* wing : leaving) {
            // Each leaving wing becomes a unit of its own. These units appear only after the
            // command has run, so joining them with others is left to a later run.
            RequestNewUnit({wing}, base->GetId(), CCreateUnitCommand::kAir, base->GetId());
            run.posted = true;
        }
        if (!leaving.empty())
            run.reorganised.push_back(unit);
    }
}

void CAITacticalUnit::MergeAirUnits(CAirRun& run)
{
    for (CUnit* unit : run.available) {
        const TWingCounts counts = CountWings(*unit);
        // A unit of three or more wings, or one above the strategic limit, does not look for a
        // partner.
        if (run.IsReorganised(*unit) || WingCount(counts) >= kSmallUnitWings ||
            StrategicAttackOf(*unit) > CFixedPoint(kStrategicAttackLimit))
            continue;
        // Partners come from all of the agent's air units, not just the available ones, and the
        // first that fits is taken.
        for (const auto* node = m_airUnits.GetHead(); node; node = node->next) {
            CUnit& other = *node->value;
            if (&other == unit || run.IsReorganised(other) ||
                StrategicAttackOf(other) > CFixedPoint(kStrategicAttackLimit) ||
                !MayJoinAirUnits(counts, CountWings(other)) || other.GetLocationProvince() == nullptr)
                continue;
            CAIMissionOrder order = MakeMissionOrder(kKeywordJoinAir, other.GetLocation(), 0);
            order.target = other.GetID();
            run.posted |= PostMissionOrder(GetCountryAI(), *unit, order);
            run.reorganised.push_back(unit);
            // Marking both sides limits a unit to one join per run; otherwise a third could be
            // sent to a partner whose wing counts are about to change.
            run.reorganised.push_back(&other);
            break;
        }
    }
}

void CAITacticalUnit::GiveGroundAttacks(CAirRun& run)
{
    const CCountry& country = *GetCountry();
    const int hour = GetHourOfDay();
    for (CUnit* unit : run.groundAttack) {
        const CProvince* base = GetBaseProvince(*unit);
        if (run.IsReorganised(*unit) || base == nullptr)
            continue;
        const int dusk = base->GetSunsetHour();
        if (!IsGroundAttackHour(dusk, base->GetSunriseHour(), hour))
            continue;
        std::vector<const CProvince*> targets;
        // During a landing its targets replace the front altogether: they need neither sight nor a
        // battle, and somewhat worse weather is accepted. Otherwise a facing province must be seen
        // well enough and have an army in battle.
        if (!m_invasionTargets.IsEmpty()) {
            for (const auto* node = m_invasionTargets.GetHead(); node; node = node->next) {
                if (IsFlyable(*node->value, kInvasionWeather) && IsInRange(*unit, *node->value))
                    targets.push_back(node->value);
            }
        } else {
            for (const auto* node = m_facingProvinces.GetHead(); node; node = node->next) {
                const CProvince& province = *node->value;
                if (province.GetIntelLevel(country.GetCountryTag()) > 1 && HasArmyInLandBattle(province) &&
                    IsFlyable(province, kFlyableWeather) && IsInRange(*unit, province))
                    targets.push_back(&province);
            }
        }
        // The mission ends at dusk at the base: started at 14 with sunset at 20, it lasts 6 hours.
        run.posted |= PostAirMission(*unit, kKeywordGroundAttack, targets, dusk - hour);
    }
}

void CAITacticalUnit::GiveInterceptions(CAirRun& run)
{
    const CCountry& country = *GetCountry();
    if (!country.IsAtWar())
        return;
    const CGameState& state = GetCurrentGameState();
    for (CUnit* unit : run.interceptors) {
        if (run.IsReorganised(*unit))
            continue;
        // Land only: the sight of sea zones is worked out afresh when a game
        // is loaded, so a loaded game would choose other sea zones.
        std::vector<const CProvince*> targets;
        for (int id = 1; id < state.GetNumProvinces(); ++id) {
            const CProvince* province = FindMapProvince(id);
            if (province != nullptr && province->IsLand() && country.HasAccessToProvince(*province) &&
                province->GetIntelLevel(country.GetCountryTag()) > 1 && IsInRange(*unit, *province))
                targets.push_back(province);
        }
        run.posted |= PostAirMission(*unit, kKeywordAirIntercept, targets, kInterceptHours);
    }
}

void CAITacticalUnit::GiveBombingMissions(CAirRun& run)
{
    const CCountry& country = *GetCountry();
    // Without a headquarters the ratio is taken as 1, which lies above the 0.75 limit and so rules
    // out logistical strikes.
    const CFixedPoint ratio = GetUnit() != nullptr ? GetUnit()->GetPlan().GetForceRatio() : CFixedPoint(1);
    if (ratio < CFixedPoint(kStrategicRatioLimit))
        GiveMissionsTo(run, run.strategic, kKeywordLogisticalStrike, CollectLogisticalTargets(), kBombingHours);
    // The mission and the target list both depend on a bomb in stock, so the two conditions must
    // stay in step.
    GiveMissionsTo(run, run.strategic, HasBombInStock(country) ? kKeywordNukeMission : kKeywordStrategicBomb,
                   ChooseBombingTargets(country, m_bombingTargets), kBombingHours);
    GiveNavalStrikes(run);
}

// Filters the shared province list anew for each unit, by weather and by its own range. Targets
// are not used up, so several units can be sent to the same provinces.
void CAITacticalUnit::GiveMissionsTo(CAirRun& run, const std::vector<CUnit*>& units, int token,
                                     const std::vector<const CProvince*>& provinces, int hours)
{
    for (CUnit* unit : units) {
        if (run.IsReorganised(*unit))
            continue;
        std::vector<const CProvince*> targets;
        for (const CProvince* province : provinces) {
            if (IsFlyable(*province, kFlyableWeather) && IsInRange(*unit, *province))
                targets.push_back(province);
        }
        run.posted |= PostAirMission(*unit, token, targets, hours);
    }
}

// Looks one step behind the enemy's front: enemy land provinces beside the facing ones that are
// not front themselves and have an infrastructure of at least 0.2. One may border several facing
// provinces, hence the search before adding.
std::vector<const CProvince*> CAITacticalUnit::CollectLogisticalTargets() const
{
    const CCountry& country = *GetCountry();
    std::vector<const CProvince*> targets;
    for (const auto* node = m_facingProvinces.GetHead(); node; node = node->next) {
        if (!country.IsEnemy(node->value->GetController()))
            continue;
        ForEachNeighbour(*node->value, true, [&](const CProvince& neighbour) {
            if (neighbour.IsLand() && country.IsEnemy(neighbour.GetController()) &&
                !(neighbour.GetInfrastructure() < CFixedPoint(kLogisticInfrastructure)) &&
                !neighbour.IsFrontProvince(false) &&
                std::find(targets.begin(), targets.end(), &neighbour) == targets.end())
                targets.push_back(&neighbour);
        });
    }
    return targets;
}

void CAITacticalUnit::GiveNavalStrikes(CAirRun& run)
{
    std::vector<const CProvince*> ports;
    std::vector<const CProvince*> seas;
    for (const auto* node = m_fleetTargets.GetHead(); node; node = node->next) {
        const CUnit* fleet = dynamic_cast<const CUnit*>(LookupPersistentObject(node->value));
        // A target fleet that no longer exists or has no location drops out here, as does one
        // under weather too bad to fly in.
        const CProvince* location = fleet != nullptr ? fleet->GetLocationProvince() : nullptr;
        if (location == nullptr || !IsFlyable(*location, kFlyableWeather))
            continue;
        // A fleet on a land province is lying in port and calls for another kind of mission, so
        // the two sorts of target are kept apart.
        if (location->IsLand()) {
            ports.push_back(location);
            continue;
        }
        seas.push_back(location);
        if (fleet->IsMoving()) {
            // Covers the end of a moving fleet's path as well as its present place, because it
            // sails on while the mission lasts.
            if (const CProvince* end = FindMapProvince(fleet->GetPath().GetTailData()))
                seas.push_back(end);
        }
    }
    const int hour = GetHourOfDay();
    for (CUnit* unit : run.naval) {
        const CProvince* base = GetBaseProvince(*unit);
        if (run.IsReorganised(*unit) || base == nullptr)
            continue;
        const int dusk = base->GetSunsetHour();
        if ((dusk < hour && hour < base->GetSunriseHour()) || dusk - hour <= kNavalStrikeHoursBeforeDusk)
            continue;
        std::vector<const CProvince*> targets;
        for (const CProvince* sea : seas) {
            if (IsInRange(*unit, *sea))
                targets.push_back(sea);
        }
        int token = kKeywordNavalStrike;
        // Ports are tried only when no fleet at sea is in reach, so one order does not mix the two
        // kinds of target.
        if (targets.empty()) {
            token = kKeywordPortStrike;
            for (const CProvince* port : ports) {
                if (IsInRange(*unit, *port))
                    targets.push_back(port);
            }
        }
        run.posted |= PostAirMission(*unit, token, targets, dusk - hour);
    }
}
