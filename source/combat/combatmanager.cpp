/*
 * Owns the battles of the game, bombing raids included, from creation through their hourly rounds
 * to deletion. EngageUnitsInProvince is the way in: a unit joins or starts a battle, may then
 * occupy the province, and an air unit may then join or start a raid. A battle that is over or no
 * longer valid is deleted by EndAndReengage, which sends the units left in the province through
 * the same way in, so one ending can begin another battle. Code that ends battles therefore walks
 * copied or collected lists. Raids stand ahead of the other battles in the list and fight first
 * each hour.
 */
#include "source/combat/combatmanager.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/random.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/app/kovidler.h"
#include "source/app/messagehandler.h"
#include "source/combat/combat.h"
#include "source/common/datafile.h"
#include "source/config/defineindex.h"
#include "source/config/defines.h"
#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/economy/strategicwarfare.h"
#include "source/map/port.h"
#include "source/map/province.h"
#include "source/map/provincebuilding.h"
#include "source/map/rebelfaction.h"
#include "source/map/rebeltype.h"
#include "source/map/weather.h"
#include "source/units/militarydefines.h"
#include "source/units/order.h"
#include "source/units/subunit.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"

namespace {

// The naval search's draw site and the chances it draws from.
constexpr int kSearchDrawSite = 0;
// A search succeeds when the remainder of the draw, 0 to 9999, lies below the search value, so a
// value of 20 is a chance of 20 in 10000.
constexpr int kSearchChances = 10000;
constexpr int kFullIntel = 9;
constexpr int kTraitSpottingChance = 14;
const CFixedPoint kOne(1);

// The transport plane is asked for only when the army has no other transport. While its carrier
// moves, the army engages nobody.
bool IsCarriedByMovingUnit(CUnit& unit)
{
    const CArmy* army = unit.AsArmy();
    if (!army)
        return false;
    const CUnit* carrier = army->GetTransport();
    if (!carrier)
        carrier = army->GetTransportPlane();
    return carrier && carrier->IsMoving();
}

int OrderTypeOf(const CUnit& unit)
{
    return unit.GetOrderType();
}

// A fleet carrying a unit that moves or fights gives itself away.
bool CarriesActiveUnit(const CUnit& target)
{
    const auto* carrier = dynamic_cast<const CCarrierUnit*>(&target);
    if (!target.IsNavy() || !carrier)
        return false;
    for (const auto* node = carrier->GetLoadedUnits().GetHead(); node; node = node->next) {
        if (node->value->IsMoving() || node->value->IsInCombat())
            return true;
    }
    return false;
}

// True spares the random search. The intel is that of the searcher's owner on the province where
// the searcher stands, not where the target is.
bool IsSeenAtOnce(const CUnit& unit, const CUnit& target)
{
    const CProvince* location = unit.GetLocationProvince();
    if (location && location->GetIntelLevel(unit.GetOwner()) >= kFullIntel)
        return true;
    if (target.IsInCombat() || target.IsInBombing() || !GetCurrentGameState().IsFogOfWar())
        return true;
    return CarriesActiveUnit(target);
}

// An escort weighs its country's escort setting against the raider's.
CFixedPoint EscortFactor(const CUnit& unit, const CUnit& target)
{
    if (OrderTypeOf(unit) != kKeywordConvoyEscort || OrderTypeOf(target) != kKeywordConvoyRaid)
        return kOne;
    // With settings of 0.75 for the escort and 0.25 for the raider the factor is 1.5; the other
    // way round it is 0.5.
    return kOne + (unit.GetOrder()->GetCountryOrderValue() - target.GetOrder()->GetCountryOrderValue());
}

CFixedPoint SearchValue(const CSubUnit& searcher, const CSubUnit& target)
{
    // Submarines are searched for with the sub detection value, except by wings, which use their
    // surface detection against every target.
    const bool underwater = target.GetDefinition().IsSub() && !searcher.IsWing();
    const CSubUnitDefinition& type = searcher.GetDefinition();
    const CFixedPoint detection = type.GetStatistic(underwater ? kStatSubDetection : kStatSurfaceDetection);
    return detection * target.GetDefinition().GetStatistic(kStatVisibility);
}

int ThreatImpactOf(int kind)
{
    switch (kind) {
    case kCombatLand:
        return kMilitaryLandCombatThreatImpact;
    case kCombatNaval:
        return kMilitaryNavalCombatThreatImpact;
    default:
        return kMilitaryAirCombatThreatImpact;
    }
}

// Raids fall to the default and are never offered here; units reach them through JoinBombingRaid.
bool IsOfferedTo(const CCombat& battle, const CUnit& unit)
{
    switch (battle.GetKind()) {
    case kCombatLand:
        return unit.IsArmy();
    case kCombatNaval:
        return unit.IsNavy();
    case kCombatAir:
        return unit.IsAir();
    default:
        return false;
    }
}

// Units that fought in the air lately, and air groups whose order does not
// fight there, stay out of battles.
bool StaysOutOfBattle(const CUnit& unit)
{
    const COrder* order = unit.GetOrder();
    return unit.GetAirCombatMarker() > 0 || (unit.IsAir() && !(order && order->FightsInAir()));
}

// Takes the question as a member pointer so that the null check stands in one place: a unit
// without an order answers no to all of them.
bool OrderSays(const CUnit& unit, bool (COrder::*query)() const)
{
    const COrder* order = unit.GetOrder();
    return order && (order->*query)();
}

// Whether the mission of the air group over the province strikes the unit.
bool IsBombingTarget(CUnit& bomber, CUnit& target, CProvince& province)
{
    // Air units can be struck only on the ground at their base, by an order that attacks air units
    // and accepts the province the bomber is in.
    if (target.IsAir() && !(target.IsAtBase() && OrderSays(bomber, &COrder::AttacksAirUnits) &&
                            bomber.GetOrder()->AcceptsProvince(bomber.GetLocationProvince())))
        return false;
    if (target.IsNavy() && !OrderSays(bomber, &COrder::AttacksShips))
        return false;
    if (target.IsArmy() && !OrderSays(bomber, &COrder::AttacksLandUnits))
        return false;
    // In a sea province the fleet must first be found, which can cost random draws. In a land
    // province no search is made.
    if (!province.IsLand() && target.IsNavy() && !CCombatManager::GetAttackOdds(bomber, target))
        return false;
    return bomber.CanEngage(target, true, province) && bomber.WillEngage(target);
}

// The province's controller is bombed when the raid has no target unit.
void AddStrategicBombing(CUnit& bomber, const CUnit* target, const CProvince& province)
{
    CCountry* owner = bomber.GetOwnerCountry();
    if (owner)
        owner->SpreadThreat(MilitaryDefine(kMilitaryBombingThreatImpact), kOne, province);
    const CCountryTag bombed = target ? target->GetOwner() : province.GetController();
    if (CCountry* country = bombed.IsNull() ? nullptr : bombed.GetCountry())
        country->GetStrategicWarfare().AddBombingImpact(GetCurrentGameState().GetDate(),
                                                        MilitaryDefine(kMilitaryStratBombingPenalty));
}

// A strike on ships in a province holding a naval base reaches the fleets
// docked in its port.
void OfferDockedFleets(CCombat& raid, const CProvince& province, const CUnit& attacker, const CUnit* defender)
{
    const CProvinceBuilding* base = province.GetNavalBaseBuilding();
    if (!OrderSays(attacker, &COrder::AttacksShips) || province.GetOwner().IsNull() || !province.GetPort() || !base ||
        base->GetLevel() <= CFixedPoint())
        return;
    // Walked as a list of its own, so that nothing a joining fleet sets off can disturb the walk.
    const CList<CUnit*> docked = province.GetPort()->GetUnits();
    for (const auto* node = docked.GetHead(); node; node = node->next) {
        if (node->value != &attacker && node->value != defender)
            raid.JoinUnit(*node->value);
    }
}

// Read raids keep their saved order ahead of the other battles, so that a
// loaded game fights them in the order the saved one did.
void AddReadBattle(CList<CCombat*>& battles, CCombat* battle)
{
    if (!battle->IsBombing()) {
        battles.AddTail(battle);
        return;
    }
    auto* node = battles.GetHead();
    // Stops at the first battle that is no raid: with raids A and B before a land battle, a third
    // raid is put after B. Add would put it at the head and reverse the saved order.
    while (node && node->value->IsBombing())
        node = node->next;
    if (node)
        battles.InsertBefore(battle, node);
    else
        battles.AddTail(battle);
}

} // namespace

CCombatManager::~CCombatManager()
{
    Clear();
}

void CCombatManager::Clear()
{
    // The manager's list is emptied before the first deletion, so it never holds a deleted battle
    // while the others are being unlinked.
    const CList<CCombat*> battles = m_combats;
    m_combats.RemoveAll();
    for (const auto* node = battles.GetHead(); node; node = node->next) {
        node->value->Unlink();
        delete node->value;
    }
}

void CCombatManager::WriteFields(CTokenWriter& writer)
{
    for (const auto* node = m_combats.GetHead(); node; node = node->next)
        writer.WriteObject(node->value->GetTypeToken(), *node->value);
}

void CCombatManager::ReadField(CTokenReader& reader, int key)
{
    // Kind 0 is a key that names no battle. Its value is skipped so that reading goes on with the
    // next key.
    const int kind = GetCombatKindOfToken(key);
    if (kind == 0) {
        reader.SkipValue();
        return;
    }
    if (!ExpectBlock(reader))
        return;
    std::unique_ptr<CCombat> battle = MakeCombat(kind);
    battle->CreateCombatants();
    CCombat* added = battle.release();
    // From here the list owns the battle, which is why the unique_ptr has already released it.
    AddReadBattle(m_combats, added);
    reader.ReadObject(added);
    // A ground raid can have no defending unit to bring in a country, so the controller is entered
    // as in CreateCombat. This has to wait until the province has been read.
    if (kind == kCombatGroundBombing && added->GetProvince())
        added->GetDefender()->AddCountry(added->GetProvince()->GetController());
}

void CCombatManager::Add(CCombat* battle)
{
    if (battle->IsBombing())
        m_combats.AddHead(battle);
    else
        m_combats.AddTail(battle);
}

// Returns null for a kind MakeCombat does not know. The defender is null for a ground raid. The
// two units that cause the battle enter first and on fixed sides; the others in the province are
// then offered to JoinUnit, which may refuse them.
CCombat* CCombatManager::CreateCombat(CProvince& province, int kind, CUnit& attacker, CUnit* defender)
{
    std::unique_ptr<CCombat> made = MakeCombat(kind);
    if (!made)
        return nullptr;
    CCombat* battle = made.release();
    Add(battle);
    battle->CreateCombatants();
    battle->SetProvince(&province);
    if (kind == kCombatGroundBombing)
        battle->GetDefender()->AddCountry(province.GetController());
    battle->AddAttackerUnit(attacker);
    battle->AddDefenderUnit(defender);
    const CList<CUnit*> units = province.GetUnits();
    for (const auto* node = units.GetHead(); node; node = node->next) {
        CUnit& unit = *node->value;
        if (&unit == &attacker || &unit == defender)
            continue;
        // Armies are drawn only into a land raid and fleets only into a naval one, while air units
        // are offered to every raid.
        if (battle->IsBombing() && ((unit.IsArmy() && kind != kCombatLandBombing) ||
                                    (unit.IsNavy() && kind != kCombatNavalBombing)))
            continue;
        battle->JoinUnit(unit);
    }
    if (battle->IsBombing())
        OfferDockedFleets(*battle, province, attacker, defender);
    // A province has a single place for a raid, where StartBombing and JoinBombingRaid look for
    // it. Other battles go into its list, which JoinExistingBattle walks.
    if (battle->IsBombing())
        province.SetMainCombat(battle);
    else
        province.AddCombat(battle);
    return battle;
}

// Returns the kind of the battle joined, or 0 for none.
int CCombatManager::JoinExistingBattle(CProvince& province, CUnit& unit)
{
    if (StaysOutOfBattle(unit))
        return 0;
    // A refused join changes no battle list, and an accepted one ends the
    // walk: every unit asks each hour, so the list is not copied.
    for (const auto* node = province.GetCombats().GetHead(); node; node = node->next) {
        CCombat& battle = *node->value;
        if (IsOfferedTo(battle, unit) && battle.JoinUnit(unit))
            return battle.GetKind();
    }
    return 0;
}

// Returns the kind of battle the unit has started or found already being fought, or 0 for none.
// Only the first enemy it can and will engage counts.
int CCombatManager::StartBattle(CProvince& province, CUnit& unit)
{
    if (unit.IsFightingIn(province) || StaysOutOfBattle(unit))
        return 0;
    for (const auto* node = province.GetUnits().GetHead(); node; node = node->next) {
        CUnit& enemy = *node->value;
        if (!unit.CanEngage(enemy, false, province) || !unit.WillEngage(enemy))
            continue;
        // An air enemy makes it an air battle wherever it is; otherwise land or sea decides.
        const int kind = enemy.IsAir() ? kCombatAir : province.IsLand() ? kCombatLand : kCombatNaval;
        // A failed search ends the whole attempt instead of passing to the next enemy, so several
        // fleets in one province do not bring several searches in one call.
        if (kind == kCombatNaval && !GetAttackOdds(unit, enemy))
            return 0;
        // No second battle of a kind is opened in a province. The caller has already offered the
        // unit to the existing one.
        if (province.HasCombatOfKind(kind))
            return kind;
        CCountry* owner = unit.GetOwnerCountry();
        // Threat arises in a province without a controller or one owned by an enemy. Fighting an
        // invader in one's own province spreads none.
        if (owner && (province.GetController().IsNull() || owner->IsEnemy(province.GetOwner())))
            owner->SpreadThreat(GetDefines()->GetMilitary(ThreatImpactOf(kind)), kOne, province);
        CreateCombat(province, kind, unit, &enemy);
        return kind;
    }
    return 0;
}

// Returns the kind of the raid started or already in the province, or 0 when there is nothing to
// bomb.
int CCombatManager::StartBombing(CProvince& province, CUnit& unit)
{
    if (unit.IsInBombing() || unit.GetBombingMarker() > 0)
        return 0;
    const CCountry* owner = unit.GetOwnerCountry();
    int kind = 0;
    CUnit* target = nullptr;
    // Bombing the province itself needs no unit as target, so target stays null. Otherwise the
    // first unit that can be struck decides the kind of raid.
    if (province.IsLand() && OrderSays(unit, &COrder::BombsProvince) && owner &&
        owner->IsEnemy(province.GetController())) {
        kind = kCombatGroundBombing;
    } else {
        for (const auto* node = province.GetUnits().GetHead(); node && !target; node = node->next) {
            if (IsBombingTarget(unit, *node->value, province))
                target = node->value;
        }
        if (!target)
            return 0;
        kind = target->IsNavy() ? kCombatNavalBombing : kCombatLandBombing;
    }
    // The place for a raid is taken: the kind is reported, but the unit is not added to it.
    if (province.GetMainCombat())
        return kind;
    CreateCombat(province, kind, unit, target);
    // Only the unit that opens a raid brings the threat and the bombing impact; those that join
    // later add neither.
    if (unit.GetOrderType() == kKeywordStrategicBomb)
        AddStrategicBombing(unit, target, province);
    return kind;
}

int CCombatManager::JoinBombingRaid(CProvince& province, CUnit& unit)
{
    CCombat* raid = province.GetMainCombat();
    if (!raid || unit.GetBombingMarker() > 0 || unit.IsInBombing())
        return 0;
    if ((unit.IsArmy() && raid->GetKind() != kCombatLandBombing) ||
        (unit.IsNavy() && raid->GetKind() != kCombatNavalBombing))
        return 0;
    return raid->JoinUnit(unit) ? raid->GetKind() : 0;
}

// Gives the outcome of a search, not a probability: unless one of the first tests settles it,
// random numbers are drawn, and two calls can differ.
bool CCombatManager::GetAttackOdds(const CUnit& unit, const CUnit& target)
{
    if (unit.GetSubUnitCount() == 0 || target.GetSubUnitCount() == 0)
        return false;
    if (unit.IsNavy() && static_cast<const CNavy&>(unit).GetAtSea() > 0)
        return false;
    // A convoy raider never finds anything by this search, though it can be found as the target.
    if (OrderTypeOf(unit) == kKeywordConvoyRaid)
        return false;
    if (IsSeenAtOnce(unit, target))
        return true;
    const CFixedPoint escort = EscortFactor(unit, target);
    const CFixedPoint spotting = kOne + unit.GetLeaderTraitValue(kTraitSpottingChance);
    const CProvince* location = unit.GetLocationProvince();
    const CFixedPoint weather = kOne + (location ? location->GetWeather().GetSpottingModifier() : CFixedPoint());
    // Every pair of sub-units gets a draw of its own until one succeeds, so larger fleets both
    // find and are found more easily.
    for (const auto* aimed = target.GetSubUnitList().GetHead(); aimed; aimed = aimed->next) {
        for (const auto* seeker = unit.GetSubUnitList().GetHead(); seeker; seeker = seeker->next) {
            CFixedPoint value = SearchValue(*seeker->value, *aimed->value) * spotting * escort;
            // With detection 10, visibility 6 and no bonuses, the value 60 becomes 20 against a
            // moving target and 30 against one at rest. Tracking doubles that to 40 or 60.
            value = value / CFixedPoint(target.IsMoving() ? 3 : 2);
            if (target.IsTracked())
                value = value * CFixedPoint(2);
            // The lower limit comes after the weather, so even the worst conditions leave each
            // pair 1 chance in 10000.
            value = std::max(value * weather, kOne);
            if (GetRandomInteger(kSearchDrawSite) % kSearchChances < value.GetTruncated())
                return true;
        }
    }
    return false;
}

void CCombatManager::EngageUnitsInProvince(CUnit& unit, CProvince* province)
{
    if (IsCarriedByMovingUnit(unit) || !province || province->GetId() == 0)
        return;
    // Joining comes before starting, so that the unit strengthens a battle under way before it
    // looks for an enemy of its own.
    if (!unit.IsFightingIn(*province) && JoinExistingBattle(*province, unit) == 0)
        StartBattle(*province, unit);
    // Asked only after the attempts above, since a unit that has just entered a battle must not
    // take the province.
    if (!unit.IsInCombat() && !unit.IsExpelled() && !unit.IsRetreating() && unit.IsArmy() && province->IsLand() &&
        !province->GetOwner().IsNull())
        Occupy(unit, *province);
    if (unit.IsAir() && unit.GetOrder() && unit.GetOrder()->AcceptsProvince(province)) {
        JoinBombingRaid(*province, unit);
        // Asked again because JoinBombingRaid may just have put the unit into a raid.
        if (!unit.IsInBombing())
            StartBombing(*province, unit);
    }
}

namespace
{

// Rebels of a type bound to their country take a province for that country
// while it stands; and they never take one from a country at war with the
// country they fight.
CCountryTag FindTaker(const CUnit& unit, const CProvince& province)
{
    // Units that are not rebels, and rebels whose faction is not found, take the province for
    // their owner.
    CCountryTag taker = unit.GetOwner();
    if (!taker.IsRebelTag())
        return taker;
    const CRebelFaction* faction = GetCurrentGameState().FindRebelFactionOfUnit(unit);
    if (!faction)
        return taker;
    const CCountry* backer = faction->GetCountry().GetCountry();
    if (faction->GetType() && faction->GetType()->GetArea() == 0 && backer && backer->Exists())
        taker = faction->GetCountry();
    if (faction->IsHostileTo(province.GetController().GetIndex()))
        taker = province.GetController();
    // Tested last, so when the faction is hostile to both controller and owner, the owner gets the
    // province.
    if (faction->IsHostileTo(province.GetOwner().GetIndex()))
        taker = province.GetOwner();
    return taker;
}

} // namespace

void CCombatManager::Occupy(CUnit& unit, CProvince& province)
{
    const CCountryTag taker = FindTaker(unit, province);
    const CCountry* country = taker.GetCountry();
    if (!country)
        return;
    for (const auto* node = province.GetUnits().GetHead(); node; node = node->next) {
        const CUnit& other = *node->value;
        // One enemy army that is not retreating holds the province. Armies the taker is not at war
        // with do not stand in the way.
        if (&other != &unit && other.IsArmy() && !(other.GetOwner() == taker) && !other.IsRetreating() &&
            country->IsEnemy(other.GetOwner()))
            return;
    }
    // Copied before the change, as the controller is needed afterwards to tell whether the player
    // was the one who lost the province.
    const CCountryTag previous = province.GetController();
    province.Occupy(taker);
    const CCountryTag& player = GetCurrentGameState().GetPlayerCountry();
    const CCountryTag& now = province.GetController();
    if (!player.IsNull() && previous == player && !(now == player))
        CMessageHandler::GetInstance().ShowMessageOfType("PROVINCELOST", now, player);
}

// The order matters: the battle ends while still listed, then leaves the list, then the idler is
// told while the pointer is still valid, and the deletion comes last. The caller must not use the
// battle afterwards.
void CCombatManager::RemoveBattle(CCombat* battle)
{
    battle->End();
    m_combats.Remove(battle);
    if (CKovIdler* idler = GetCurrentIdler())
        idler->OnBattleDeleting(battle);
    delete battle;
}

void CCombatManager::EndAndReengage(CCombat* battle)
{
    // Fetched first, because the battle is gone after the next call.
    CProvince* province = battle->GetProvince();
    RemoveBattle(battle);
    if (!province)
        return;
    // These pointers are only compared and never followed, so a unit deleted in the meantime does
    // no harm here.
    std::vector<const CUnit*> handled;
    while (static_cast<int>(handled.size()) < province->GetUnits().GetSize()) {
        CUnit* next = nullptr;
        // The search begins again at the head for each unit, since engaging one can change the
        // province's list and leave a kept node invalid.
        for (const auto* node = province->GetUnits().GetHead(); node && !next; node = node->next) {
            if (!node->deleted && std::find(handled.begin(), handled.end(), node->value) == handled.end())
                next = node->value;
        }
        if (!next)
            return;
        handled.push_back(next);
        EngageUnitsInProvince(*next, province);
    }
}

void CCombatManager::HourlyCombatUpdate()
{
    // The copy keeps the walk intact while battles are removed. Battles begun during it are not in
    // the copy and have their first round in the next update.
    const CList<CCombat*> battles = m_combats;
    for (const auto* node = battles.GetHead(); node; node = node->next) {
        CCombat* battle = node->value;
        // Creating a battle does not start it; that happens here, just before its first round.
        if (!battle->IsStarted())
            battle->Start();
        if (battle->HourlyRound())
            EndAndReengage(battle);
    }
}

void CCombatManager::ReevaluateCombatsOfCountry(CCountry* country)
{
    if (!country)
        return;
    // Collected first, because ending a battle changes the lists walked here. A battle shared by
    // several units is entered once, or it would be ended and deleted twice.
    CList<CCombat*> invalid;
    for (const auto* unit = country->GetUnits().GetHead(); unit; unit = unit->next) {
        for (const auto* node = unit->value->GetCombats().GetHead(); node; node = node->next) {
            if (!node->value->IsValid() && !invalid.Contains(node->value))
                invalid.AddTail(node->value);
        }
    }
    for (const auto* node = invalid.GetHead(); node; node = node->next) {
        if (!node->value->IsValid())
            EndAndReengage(node->value);
    }
    // Units that had no battle get their turn too, as an enemy they could not engage before may
    // now be one they can.
    EngageIdleUnits(*country);
}

// Units deleted meanwhile are only marked in the locked list.
void CCombatManager::EngageIdleUnits(CCountry& country)
{
    CList<CUnit*>& units = country.GetUnits();
    units.BeginWalk();
    for (const auto* node = units.GetHead(); node; node = node->next) {
        CUnit* unit = node->value;
        if (!node->deleted && !unit->IsInCombat() && !unit->IsRetreating())
            EngageUnitsInProvince(*unit, unit->GetLocationProvince());
    }
    // The marked nodes may go only now, when the walk no longer needs their links to the next
    // node.
    units.RemoveMarked();
}

void HourlyCombatUpdate(CKovIdler*)
{
    GetCurrentGameState().GetCombatManager().HourlyCombatUpdate();
}
