/*
 * Builds the texts shown for a unit: level names, status, objectives, the strength and stack
 * tooltips and the counter. For the stack tooltip, GetTooltipSourceList picks the list of units,
 * CStackSummary gathers owners, leader and sub-units from it, and GroupLine writes one line per
 * sub-unit type. How much the stack tooltip reveals depends on the m_intelLevel of the unit it is
 * asked for. Status and counter share GetStrengthOfHighest, so both compare the same fraction with
 * the shatter threshold.
 */
#include <map>
#include <vector>

#include "morvanelib/core/sourcelocation.h"
#include "source/ai/unitplan.h"
#include "source/common/colourmark.h"
#include "source/common/localisedtext.h"
#include "source/common/nameorempty.h"
#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/map/port.h"
#include "source/map/province.h"
#include "source/map/provincebuilding.h"
#include "source/modifiers/modifiertype.h"
#include "source/units/leader.h"
#include "source/units/order.h"
#include "source/units/subunit.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"
#include "source/units/unitbase.h"

namespace {

// Indexed by level number, so the order must match the levels and the description keys below, and
// kLevelCount must be the length of both tables.
constexpr const char* kLevelNameKeys[] = {"UNIT_THEATHRE_NAME", "UNIT_ARMYGROUP_NAME", "UNIT_ARMY_NAME",
                                          "UNIT_CORP_NAME",     "UNIT_DIVISION_NAME",  "UNIT_NAVY_NAME",
                                          "UNIT_AIR_NAME"};
constexpr const char* kLevelDescriptionKeys[] = {"UNIT_THEATHRE_DESC", "UNIT_ARMYGROUP_DESC", "UNIT_ARMY_DESC",
                                                 "UNIT_CORP_DESC",     "UNIT_DIVISION_DESC",  "UNIT_NAVY_DESC",
                                                 "UNIT_AIR_DESC"};
constexpr int kLevelCount = 7;
// The most objectives named one by one.
constexpr int kNamedObjectives = 3;
// A type icon in a text: this byte, then the sub-unit type's key.
constexpr char kTypeIcon[] = "\xA3";
const CString kUnknownType = "unknown";
// Intel levels of the stack tooltip.
constexpr int kIntelTypes = 3;
constexpr int kIntelCounts = 6;
constexpr int kIntelBars = 8;
// Tested with > while the other levels are tested with <, so the leader's name appears from level
// 5, counts from 6 and bars from 8.
constexpr int kIntelLeader = 4;
// Below this priority a half-seen sub-unit type stays unknown.
constexpr int kRecognisedPriority = 5;
constexpr int kBarsPerGroup = 5;
const CFixedPoint kOne(1);
const CFixedPoint kTen(10);
const CFixedPoint kHundred(100);

CString Localised(const CString& key)
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key);
}

CString WithWhere(const char* key, const CProvince* province)
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key, "WHERE",
                            NameOrEmpty(province));
}

CString LevelText(const char* const (&keys)[kLevelCount], int level)
{
    // A level outside the tables gives the fixed text NONE, which is not localised.
    return level >= 0 && level < kLevelCount ? Localised(keys[level]) : CString("NONE");
}

bool HasBuilding(const CProvinceBuilding* building)
{
    return building && building->GetLevel() > CFixedPoint();
}

// How much a plan's objective counts when the objectives are summed up.
CFixedPoint ObjectiveImportance(const CProvince& province)
{
    // Victory points dominate: 3 points, 4 from the modifier, a naval base and the controller's
    // capital give 60 + 4 + 1 + 10 = 75.
    CFixedPoint score = CFixedPoint(20 * province.GetVictoryPoints()) + province.GetModifierTotal(kModifierIc);
    if (HasBuilding(province.GetNavalBaseBuilding()))
        score += kOne;
    if (HasBuilding(province.GetAirBaseBuilding()))
        score += kOne;
    const CCountry* controller = province.GetController().GetCountry();
    if (controller && controller->GetCapital() == province.GetId())
        score += kTen;
    return score;
}

// One decimal of value x 100.
CString Percent(CFixedPoint value)
{
    return CString::FromFixedPointDecimals(value * kHundred, 1);
}

// Whole thousands, "," and the rest in three digits; one separator only.
CString FormatMen(int men)
{
    if (men < 1000)
        return CString::FromInt(men);
    // The rest loses its leading zeros as a number, so they are put back: 1005 becomes 1,005 and
    // 12045 becomes 12,045. Millions get no second separator, so 1234567 reads 1234,567.
    const int rest = men % 1000;
    const char* padding = rest < 10 ? "00" : (rest < 100 ? "0" : "");
    return CString::FromInt(men / 1000) + "," + padding + CString::FromInt(rest);
}

CString StrengthBar(const CSubUnit& subUnit)
{
    const CFixedPoint maximum = subUnit.GetMaxStrength(false);
    // A maximum below 1 counts as full, which also keeps the division below away from zero.
    if (maximum < kOne || subUnit.GetStrength() >= maximum)
        return "{10";
    // Tenths are truncated, so 19 of 30 gives step 6 and only a full sub-unit reaches step 10.
    return "{" + CString::FromInt((subUnit.GetStrength() / maximum * kTen).GetTruncated());
}

// The count of a group, with a blank before two-digit counts.
CString GroupCount(int count)
{
    return CString(count >= 10 ? " " : "") + CString::FromInt(count);
}

// The group must not be empty, because its first member supplies the type for the whole line.
// CStackSummary creates a group only when it has a sub-unit to put in it.
CString GroupLine(const std::vector<const CSubUnit*>& group, int intelLevel)
{
    const CSubUnitDefinition& type = group.front()->GetDefinition();
    if (intelLevel < kIntelCounts) {
        // The priority has to exceed 5 for the type to be named; exactly 5 still reads as unknown.
        const CString key = type.GetPriority() > kRecognisedPriority ? type.GetKey() : kUnknownType;
        return CString("? ") + kTypeIcon + key + "\n";
    }
    CString line = GroupCount(static_cast<int>(group.size())) + " " + kTypeIcon + type.GetKey();
    if (intelLevel < kIntelBars)
        return line + "\n";
    line += " ";
    for (size_t index = 0; index < group.size(); ++index) {
        line += StrengthBar(*group[index]);
        // A blank follows every fifth bar, so seven bars show as five, a gap and two.
        if ((index + 1) % kBarsPerGroup == 0)
            line += " ";
    }
    return line + "\n";
}

// What the stack tooltip sums up: the owners, the best leader and the
// sub-units by type index.
struct CStackSummary
{
    // Each owner appears once, in the order its first unit was added.
    std::vector<CCountryTag> owners;
    // Must point to a leader before Add is called, since Add dereferences it; GetTooltip puts the
    // null leader here.
    const CLeader* leader = nullptr;
    // The map keeps its keys sorted, so lines come out by type index whatever the order of the
    // units. The pointers are borrowed from the units' own lists.
    std::map<int, std::vector<const CSubUnit*>> groups;
    bool any = false;

    void Add(const CUnit& unit)
    {
        any = true;
        bool known = false;
        for (const CCountryTag& owner : owners)
            known = known || owner == unit.GetOwner();
        if (!known)
            owners.push_back(unit.GetOwner());
        const CLeader* candidate = unit.GetLeader();
        // The first valid leader replaces the null one. After that a candidate needs at least
        // equal rank and strictly more skill: rank 2 skill 3 gives way to rank 2 skill 4, but not
        // to rank 3 skill 3.
        if (!leader->IsValid() ||
            (candidate->GetRank() >= leader->GetRank() && candidate->GetSkill() > leader->GetSkill()))
            leader = candidate;
        for (const auto* node = unit.GetSubUnitList().GetHead(); node; node = node->next)
            groups[node->value->GetDefinition().GetIndex()].push_back(node->value);
    }
};

} // namespace

CString CUnit::GetLevelName(int level)
{
    return LevelText(kLevelNameKeys, level);
}

CString CUnit::GetLevelDescription(int level)
{
    return LevelText(kLevelDescriptionKeys, level);
}

CFixedPoint CUnit::GetStrengthOfHighest() const
{
    const CFixedPoint highest = GetHighestStrength();
    // The -1 avoids a division by zero and lies below any threshold that is not negative, so such
    // a unit is treated as under its shatter threshold.
    return highest == CFixedPoint() ? CFixedPoint(-1) : GetStrength() / highest;
}

// The first matching case wins, so the order is a ranking: order, retreat, combat, movement,
// recovery, then shortages. An army's order comes first only while it is active; for other units
// any order does.
CString CUnit::GetStatusText() const
{
    if (m_order && (m_order->IsActive() || !IsArmy()))
        return m_order->GetStatusText();
    CProvince* next = m_path.IsEmpty() ? nullptr : GetCurrentGameState().GetProvince(m_path.GetHead()->value);
    if (m_retreating && next)
        return WithWhere("RETREAT_TO_OI", next);
    // A unit in combat with a path ahead is attacking the next province; without one it is
    // defending where it stands.
    if (IsInCombat())
        return next ? WithWhere("ATTACKING_TO_OI", next) : WithWhere("DEFENDING_OI", m_location);
    if (next)
        return WithWhere("MOVE_ORDER_D", next);
    if (GetStrengthOfHighest() < GetShatterThreshold())
        return WithWhere("RECOVERING_OI", m_location);
    // The consumption test keeps units that burn no fuel from reporting a shortage when their
    // level is zero.
    if (m_fuel == CFixedPoint() && GetFuelConsumption() > CFixedPoint())
        return WithWhere("NEED_FUEL_OI", m_location);
    if (m_supplies == CFixedPoint() && GetSupplyConsumption() > CFixedPoint())
        return WithWhere("NEED_SUPPLIES_OI", m_location);
    // Without an order a temporary null order supplies the text. The const_cast is there because
    // this method is const while the order is given a non-const unit.
    return m_order ? m_order->GetStatusText() : CNullOrder(const_cast<CUnit*>(this), nullptr).GetStatusText();
}

CString CUnit::GetObjectivesSummary() const
{
    if (!m_plan->IsActive())
        return CString();
    std::vector<const CProvince*> objectives;
    for (const auto* node = m_plan->GetObjectives().GetHead(); node; node = node->next) {
        // Objectives whose province is not found are dropped before counting, so they do not push
        // the text into its shortened form.
        if (const CProvince* province = GetCurrentGameState().GetProvince(node->value.GetProvince()))
            objectives.push_back(province);
    }
    if (objectives.size() > static_cast<size_t>(kNamedObjectives)) {
        const CProvince* best = nullptr;
        // Starting below zero lets an objective that scores 0 be chosen. The strict comparison
        // keeps the earlier one on a tie.
        CFixedPoint bestScore(-1);
        for (const CProvince* province : objectives) {
            const CFixedPoint score = ObjectiveImportance(*province);
            if (score > bestScore) {
                best = province;
                bestScore = score;
            }
        }
        return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "OBJ_AND_MORE", "NAME",
                                NameOrEmpty(best));
    }
    CString text;
    for (size_t index = 0; index < objectives.size(); ++index) {
        // Two names read A & B, three read A, B & C, and an empty list leaves the text empty.
        if (index > 0)
            text += index + 1 == objectives.size() ? " & " : ", ";
        text += objectives[index]->GetName();
    }
    return text;
}

CString CUnit::GetStrengthTooltip() const
{
    const CFixedPoint highest = GetHighestStrength();
    // With no highest strength the plain strength is shown, not the -1 of GetStrengthOfHighest.
    const CFixedPoint strength = highest == CFixedPoint() ? GetStrength() : GetStrength() / highest;
    const CCountry* owner = GetOwnerCountry();
    const CFixedPoint officers = owner ? owner->GetOfficerRatio() : CFixedPoint();
    // Raw 500 is 0.5. The officer part is 1 - 0.5 x ratio, capped at 0.5: a ratio of 1.4 shows
    // 30.0, while a ratio of 1 or less, or no owner, shows 50.0. In the other parts an experience
    // of 20 gives 0.003 x 20, shown as 6.0, and leader skill 4 shows 4.0.
    const CFixedPoint half = CFixedPoint::FromRawSaturated(500);
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "SHATTER_TOOLTIP",
                            {{"STRENGTH", Percent(strength)},
                             {"THRESHOLD", Percent(GetShatterThreshold())},
                             {"OFFICER", Percent(std::min(kOne - half * officers, half))},
                             {"EXP", Percent(CFixedPoint::FromRawSaturated(3) * GetAverageExperience())},
                             {"LEADER", Percent(CFixedPoint::FromRawSaturated(10) * CFixedPoint(GetLeader()->GetSkill()))},
                             {"NAME", GetLeader()->GetName()}});
}

// Ships in a land province are listed from its port and air units at base from that base; other
// units use the province's list. Null means there is no location or no port. The list stays the
// property of its holder.
const CList<CUnit*>* CUnit::GetTooltipSourceList() const
{
    if (!m_location)
        return nullptr;
    if (IsNavy() && m_location->IsLand())
        return m_location->GetPort() ? &m_location->GetPort()->GetUnits() : nullptr;
    if (IsAir() && IsAtBase())
        return &m_base->GetUnits();
    return &m_location->GetUnits();
}

CString CUnit::GetTooltip() const
{
    const CList<CUnit*>* units = GetTooltipSourceList();
    if (!units)
        return CString();
    const bool landTooltip = IsArmy() && m_location->IsLand();
    CStackSummary summary;
    summary.leader = GetNullLeader();
    for (const auto* node = units->GetHead(); node; node = node->next) {
        const CUnit& unit = *node->value;
        // Armies in a sea province are left out, and so are ships when the tooltip is for an army
        // on land. If nothing remains, the tooltip is empty.
        if ((unit.IsArmy() && !m_location->IsLand()) || (unit.IsNavy() && landTooltip))
            continue;
        summary.Add(unit);
    }
    if (!summary.any)
        return CString();
    CString text;
    for (const CCountryTag& owner : summary.owners)
        text += CString("@") + owner.GetLetters() + " ";
    text += m_intelLevel > kIntelLeader ? summary.leader->GetName() + "\n" : CString("?\n");
    // Below level 3 a single unknown line stands for the whole stack, so not even the number of
    // types shows. The owners are listed at every level.
    if (m_intelLevel < kIntelTypes)
        return text + "? " + kTypeIcon + kUnknownType;
    for (const auto& [index, group] : summary.groups)
        text += GroupLine(group, m_intelLevel);
    return text;
}

CString CUnit::GetCounterText() const
{
    return CString::FromInt(GetSubUnitCount());
}

// Shows men where the CUnit version shows the number of sub-units. Each sub-unit is truncated
// before adding, so two with 100.6 men each count as 200, not 201.
CString CArmy::GetCounterText() const
{
    int men = 0;
    for (const auto* node = GetSubUnitList().GetHead(); node; node = node->next)
        men += (node->value->GetStrength() * node->value->GetManpowerFactor()).GetTruncated();
    const CString text = FormatMen(men);
    return GetStrengthOfHighest() < GetShatterThreshold() ? CString(kColourBad) + text : text;
}
