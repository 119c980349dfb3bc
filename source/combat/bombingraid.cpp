/*
 * Carries out bombing raids and what the bombed side fires back. The bombing side keeps its damage
 * to buildings, stockpiles and production as whole thousandths, saves them with the battle, and
 * turns them into a report when the raid ends, after which its rockets are removed. The bombed
 * side prepares its modifiers each hour, then collects the bombers as candidates and shoots at
 * random ones. Ground, land and naval targets share the province's anti-aircraft fire, and the
 * last two add the guns of their own units.
 */
#include "source/combat/bombingraid.h"

#include <utility>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/app/messagehandler.h"
#include "source/combat/battletexts.h"
#include "source/combat/sunkshiplist.h"
#include "source/common/localisedtext.h"
#include "source/common/nameorempty.h"
#include "source/country/country.h"
#include "source/economy/goodspool.h"
#include "source/economy/technologystatus.h"
#include "source/game/gamestate.h"
#include "source/map/building.h"
#include "source/map/port.h"
#include "source/map/province.h"
#include "source/modifiers/modifiertype.h"
#include "source/units/order.h"
#include "source/units/subunit.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"
#include "source/units/unitlist.h"

namespace {

// A raid lasts at most this many hours.
constexpr int kRaidHours = 4;
// A damage text shorter than this says nothing.
constexpr int kShortestDamageText = 3;
const CFixedPoint kOne(1);
// Raw values count thousandths, so 10 is 0.01 and 100 is 0.1.
const CFixedPoint kHundredth = CFixedPoint::FromRawSaturated(10);
const CFixedPoint kTenth = CFixedPoint::FromRawSaturated(100);

// The damage lists hold whole thousandths: 1500 stands for 1.5.
CFixedPoint Raw(int value)
{
    return CFixedPoint::FromRawSaturated(value);
}

// Three decimals show a damage kept in thousandths without loss. The line break lets the caller
// string the lines together.
CString DamageLine(const char* key, const CString& name, int damage)
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key,
                            {{"NAME", name}, {"SIZE", CString::FromFixedPointDecimals(Raw(damage), 3)}}) +
           "\n";
}

// A controller without a country has no technology and counts as zero, which leaves the value it
// raises unchanged.
CFixedPoint ControllerTechnology(const CCountryTag& controller, ETechStatistic value)
{
    const CCountry* country = controller.GetCountry();
    return country ? country->GetTechnologyStatus().GetValue(value) : CFixedPoint();
}

} // namespace

// One zeroed slot for each building type and each of the goods. The building types must be loaded
// before a raid is created, or the list comes out too short.
CBomberCombatant::CBomberCombatant(CCombat& combat, bool attacker)
    : CSubUnitCombatant(combat, attacker), m_buildingDamage(GetBuildingDataBase().GetBuildingCount(), 0),
      m_stockpileDamage(kGoodsCount, 0), m_productionDamage(kGoodsCount, 0)
{
}

void CBomberCombatant::WriteFields(CTokenWriter& writer)
{
    CSubUnitCombatant::WriteFields(writer);
    writer.WriteFixedPoint(kKeywordStrength, m_strength);
    // The keys must match those in ReadField, and the values are written raw in thousandths. The
    // pairs hold pointers, so the lists are not copied just to be walked.
    for (const auto& [key, values] : {std::pair(kKeywordBuilding, &m_buildingDamage),
                                      std::pair(kKeywordPool, &m_stockpileDamage),
                                      std::pair(kKeywordCurrentProducing, &m_productionDamage)}) {
        CArray<int> list;
        for (int value : *values)
            list.Add(value);
        writer.WriteIntVector(key, list);
    }
}

void CBomberCombatant::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordStrength:
        reader.ReadFixedPoint(m_strength);
        return;
    case kKeywordBuilding:
        // The lists are indexed by building type or goods, so they are read against a fixed count
        // and must keep the size the constructor gave them.
        ReadFixedCountList(reader, m_buildingDamage, "building", "building types");
        return;
    case kKeywordPool:
        ReadFixedCountList(reader, m_stockpileDamage, "pool", "goods");
        return;
    case kKeywordCurrentProducing:
        ReadFixedCountList(reader, m_productionDamage, "current_producing", "goods");
        return;
    default:
        CSubUnitCombatant::ReadField(reader, key);
    }
}

CFixedPoint CBomberCombatant::GetBuildingDamage(int index) const
{
    // The checked access throws on an index outside the list instead of reading past its end.
    return Raw(m_buildingDamage.at(index));
}

CFixedPoint CBomberCombatant::GetStockpileDamage(int goods) const
{
    return Raw(m_stockpileDamage.at(goods));
}

CFixedPoint CBomberCombatant::GetProductionDamage(int goods) const
{
    return Raw(m_productionDamage.at(goods));
}

// A raid of the convoy interception makes no report.
void CBomberCombatant::OnBattleEnd()
{
    // The first country and the first unit are read further on without another test, so neither
    // list may be empty.
    if (GetCombat().IsInterception() || GetCountries().IsEmpty() || GetUnits().IsEmpty())
        return;
    // Must be called once per raid, because it scales the stored strength damage in place; a
    // second call would divide it by a hundred again.
    const CString damage = GetDamageText();
    const COrder* order = GetUnits().GetHeadData()->GetOrder();
    // Without an active order no report is sent, but the rockets are spent all the same.
    if (order && order->IsActive())
        SendReport(damage);
    // Comes last, since the report still reads the units and their order.
    DropSpentWings();
}

CString CBomberCombatant::GetDamageText()
{
    const CBuildingDataBase& buildings = GetBuildingDataBase();
    CString text;
    for (int index = 0; index < static_cast<int>(m_buildingDamage.size()); ++index) {
        // Damage of zero gives no line, and an index beyond the known building types is passed
        // over.
        if (m_buildingDamage[index] != 0 && index < buildings.GetBuildingCount())
            text += DamageLine("BOMB_DAMAGE_BUILDING", buildings.GetBuilding(index)->GetName(), m_buildingDamage[index]);
    }
    for (int goods = 0; goods < kGoodsCount; ++goods) {
        if (m_stockpileDamage[goods] != 0)
            text += DamageLine("BOMB_DAMAGE_STOCKPILE", GetGoodsKey(goods), m_stockpileDamage[goods]);
    }
    for (int goods = 0; goods < kGoodsCount; ++goods) {
        if (m_productionDamage[goods] != 0)
            text += DamageLine("BOMB_DAMAGE_PRODUCTION", GetGoodsKey(goods), m_productionDamage[goods]);
    }
    // Brings the collected damage to the scale of the strength text: 250 becomes 2.5.
    m_strength = m_strength * kHundredth;
    const COrder* order = GetUnits().GetHeadData()->GetOrder();
    const CSourceLocation here(__FILE__, __LINE__);
    // At most one of these lines is added. Losses of land units come first; for a raid on ships, a
    // list of sunk ships takes the place of the line that says ships were damaged.
    if (m_strength != CFixedPoint() && order && order->AttacksLandUnits())
        text += GetLocalisedText(here, "BOMB_DAMAGE_MEN", "SIZE", FormatStrengthText(m_strength));
    else if (order && order->AttacksShips() && !GetSunkShips().IsEmpty())
        text += GetLocalisedText(here, "BOMB_SINK_SHIP", "SUNK", FormatSunkShipList(GetSunkShips()));
    else if (order && order->AttacksShips() && m_strength != CFixedPoint())
        text += GetLocalisedText(here, "BOMB_DAMAGING_SHIPS");
    return text.GetLength() < kShortestDamageText ? GetLocalisedText(here, "NONE") : text;
}

// Only the local player is told, when his country bombed or was bombed.
void CBomberCombatant::SendReport(const CString& damage)
{
    const CCountryTag& player = GetCurrentGameState().GetPlayerCountry();
    CCountry* country = player.GetCountry();
    const CCombatant& defenders = *GetCombat().GetDefender();
    // Being among the bombers is tested first, so a player on both sides gets the bomber's
    // message. A player on neither side gets none.
    const char* type = GetCountries().Contains(player)    ? "BOMBENDTHEM"
                       : defenders.GetCountries().Contains(player) ? "BOMBENDUS"
                                                                   : nullptr;
    if (!type || !country)
        return;
    std::vector<std::pair<CString, CString>> variables = GetPlayerTextVariables(player);
    const CCountryTag& bomber = GetCountries().GetHeadData();
    const CProvince* province = GetCombat().GetProvince();
    variables.emplace_back("PROV", NameOrEmpty(province));
    variables.emplace_back("ATTACKER", bomber.GetName());
    variables.emplace_back("ATTACKER_ADJ", bomber.GetAdjective());
    // The order is read without a test because OnBattleEnd calls this only when the first unit has
    // an active one.
    variables.emplace_back("ORDER", GetUnits().GetHeadData()->GetOrder()->GetName());
    variables.emplace_back("DAMAGE", damage);
    variables.emplace_back("DAMAGE_SHORT", damage);
    CMessageHandler::GetInstance().ShowMessageOfType(type, bomber, bomber, variables);
}

// Rockets are spent by their raid.
void CBomberCombatant::DropSpentWings()
{
    for (const auto* unit = GetUnits().GetHead(); unit; unit = unit->next) {
        // Walks a list of its own, because RemoveSubUnit changes the unit's list while the loop
        // runs.
        const CList<CSubUnit*> wings = unit->value->GetSubUnitList();
        for (const auto* node = wings.GetHead(); node; node = node->next) {
            if (!node->value->GetDefinition().IsRocket())
                continue;
            // The wing is taken out of its unit before it is deleted, so the unit does not keep a
            // pointer to freed memory.
            unit->value->RemoveSubUnit(node->value);
            delete node->value;
        }
        unit->value->RemoveDestroyedSubUnits(false);
    }
}

void CBombTargetCombatant::PrepareHour(CCombatant& enemy)
{
    CSubUnitCombatant::PrepareHour(enemy);
    const CProvince* province = GetCombat().GetProvince();
    // Each fort level adds a tenth to the defence alone: level 3 gives 0.3. Without a province
    // there is no fort.
    const CFixedPoint fort = province ? kTenth * CFixedPoint(province->GetFortLevel()) : CFixedPoint();
    const int subUnits = CUnitList(GetUnits()).GetSubUnitCount();
    for (const auto* unit = GetUnits().GetHead(); unit; unit = unit->next) {
        const CUnit& owner = *unit->value;
        // A hundredth for each sub-unit of the whole side, less the cooperation technology of this
        // unit's owner. Twelve sub-units and a technology of 0.05 give 0.07, applied as -0.07.
        // Where the technology outweighs the crowd, nothing is applied.
        const CFixedPoint crowding = kHundredth * CFixedPoint(subUnits) -
                                     OwnerTechnology(owner, kTechUnitCooperation);
        for (const auto* node = owner.GetSubUnitList().GetHead(); node; node = node->next) {
            CSubUnit& subUnit = *node->value;
            ApplyBoth(subUnit, kAirModifierDifficulty, DifficultyValue(owner));
            if (fort != CFixedPoint())
                AddModifier(subUnit, kAirModifierFort, CFixedPoint(), fort);
            ApplyBoth(subUnit, kAirModifierExperience, ExperienceValue(owner, subUnit));
            ApplyBoth(subUnit, kAirModifierMission, MissionValue(owner));
            ApplyBoth(subUnit, kAirModifierSupply, SupplyValue(owner));
            ApplyBoth(subUnit, kAirModifierRadio, RadioValue(owner));
            ApplyBoth(subUnit, kAirModifierDissent, DissentValue(owner));
            if (crowding > CFixedPoint())
                ApplyBoth(subUnit, kAirModifierStacking, crowding.Negate());
            // Night lowers the attack only, and a value that is not negative is left out.
            if (const CFixedPoint night = NightValue(owner, subUnit, false);
                province && province->IsNight() && night < CFixedPoint())
                AddModifier(subUnit, kAirModifierNight, night, CFixedPoint());
            ApplyBoth(subUnit, kAirModifierLeader, LeaderValue(owner));
        }
    }
}

// Guns of the province's friendly units and of the fleets in its port, and
// its own anti-aircraft defence.
void CBombTargetCombatant::FireAntiAir()
{
    CProvince* province = GetCombat().GetProvince();
    // Shots need bombers to hit, so the candidates must have been collected before this is called.
    if (GetCandidates().empty() || !province)
        return;
    const CCountryTag& controller = province->GetController();
    CFixedPoint guns = CUnitList(province->GetUnits()).GetFriendlyAirAttack(controller);
    // Ships in port help to defend only where the province is also a naval base.
    if (province->GetPort() && province->IsNavalBase())
        guns += CUnitList(province->GetPort()->GetUnits()).GetFriendlyAirAttack(controller);
    // The province's own defence grows with its controller's technology: 2 with a technology of
    // 0.2 gives 2.4.
    const CFixedPoint local = province->GetModifierTotal(kModifierLocalAntiAir) *
                              (kOne + ControllerTechnology(controller, kTechProvincialAaEfficiency));
    // The guns of units count half, the local defence in full, and the fraction is cut from the
    // sum: guns of 7 and a local defence of 2.4 give 3.5 + 2.4 = 5.9, so 5 shots.
    for (int shots = (guns / CFixedPoint(2) + local).GetTruncated(); shots > 0; --shots)
        FireShot();
}

void CBombTargetCombatant::FireShot()
{
    // Each shot draws its own target, so the fire spreads over the bombers.
    CSubUnit* target = PickRandomCandidate();
    if (!target)
        return;
    // The shot is lost when the bomber avoids it; its surface defence, scaled by its defence
    // factor, decides how well it can.
    if (!target->FailsToAvoidHit(target->GetDefenceFactor() *
                                 target->GetDefinition().GetStatistic(kStatSurfaceDefence)))
        return;
    const auto [strength, organisation] = DrawRaidHit();
    target->AddCounters(strength, organisation);
}

void CGroundTargetCombatant::Attack(CCombatant& enemy)
{
    // Fills the candidates that FireAntiAir and FireShot draw from. An empty list needs no test
    // here, as FireAntiAir makes it.
    CollectBombers(enemy);
    FireAntiAir();
}

void CLandTargetCombatant::Attack(CCombatant& enemy)
{
    CollectBombers(enemy);
    if (GetCandidates().empty())
        return;
    FireAntiAir();
    for (const auto* unit = GetUnits().GetHead(); unit; unit = unit->next) {
        // Each unit fires on top of the province's guns. The fraction is cut unit by unit, so 2.9
        // gives two shots and anything below 1 gives none.
        const CFixedPoint fire = unit->value->GetAttackFactor() * unit->value->GetStatistics().GetStatistic(kStatAirAttack);
        for (int shots = fire.GetTruncated(); shots > 0; --shots)
            FireShot();
    }
}

void CNavalTargetCombatant::Attack(CCombatant& enemy)
{
    CollectBombers(enemy);
    // Without bombers the whole round of fire is skipped, including the walk over the ships.
    if (GetCandidates().empty())
        return;
    FireAntiAir();
    for (const auto* unit = GetUnits().GetHead(); unit; unit = unit->next) {
        for (const auto* node = unit->value->GetSubUnitList().GetHead(); node; node = node->next) {
            const CSubUnit& ship = *node->value;
            // Other sub-units of a fleet do not fire.
            if (!ship.IsShip())
                continue;
            // Worked out ship by ship, so the fractions do not add up: two ships at 0.9 each fire
            // no shot.
            const CFixedPoint fire = ship.GetAttackFactor() * ship.GetDefinition().GetStatistic(kStatAirAttack);
            for (int shots = fire.GetTruncated(); shots > 0; --shots)
                FireShot();
        }
    }
}

bool CBombing::HourlyRound()
{
    // The hour is fought before the limit is tested, so the final hour still does its damage; a
    // raid decided earlier ends at once.
    return RunCommonHour() || GetDuration() >= kRaidHours;
}
