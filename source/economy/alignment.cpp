/*
 * Moves a country's point across the alignment map and works out the pulls that move it.
 * UpdateWhenDue lets Update run once the stored date has passed; Update then either copies the
 * faction leader's point or takes a move from UpdateDrift and has Clamp cut it to the triangle.
 * UpdateDrift weighs each ideology group through GetDrift, which combines the seven influence
 * methods, and turns the result into a step along the line to that group's point. Clamp depends on
 * the box and slopes that SetCorners derives.
 */
#include "source/economy/alignment.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/common/fieldforms.h"
#include "source/common/fieldreading.h"
#include "source/config/defines.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/economy/faction.h"
#include "source/economy/ideology.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"
#include "source/modifiers/modifiertype.h"
#include "source/modifiers/staticmodifier.h"

namespace {

// The values are positions in the alignment defines, counted from 0, so an entry put in the middle
// would shift the later ones onto other defines.
enum EAlignmentDefine
{
    kAlignmentInterval,
    kRelationWeight,
    kIdeologyWeight,
    kProximityWeight,
    kRevanchismWeight,
    kThreatWeight,
    kRepulsionWeight,
    kFactionJoinDistance,
};

// The reaches are whole units, while the two minimums are thousandths meant for Raw: 100 stands
// for 0.1 and 250 for 0.25.
constexpr int kProximityReach = 500;
constexpr int kMinimumCloseness = 100;
constexpr int kRepulsionReach = 200;
constexpr int kMinimumNeutralityFactor = 250;

CFixedPoint Define(int index)
{
    return GetDefines()->GetAlignment(index);
}

CFixedPoint Raw(int raw)
{
    CFixedPoint value;
    value.SetRaw(raw);
    return value;
}

// The one float step of the game logic: built without fast-math and with
// contraction off, it rounds alike on every machine.
float Root(CFixedPoint squared)
{
    return std::sqrt(static_cast<float>(squared.GetRaw()) / 1000.0f);
}

CAlignmentPoint GroupPoint(const CIdeologyGroup& group)
{
    return {CFixedPoint(group.GetX()), CFixedPoint(group.GetY())};
}

bool IsInFaction(const CCountry& country)
{
    return country.GetFaction()->IsValid();
}

const CFaction& FactionOf(const CIdeologyGroup& group)
{
    return *group.GetFaction();
}

// How strongly the country yields to the faction's pull.
CFixedPoint Susceptibility(const CCountry& country, const CFaction& faction)
{
    // The general and the faction's own modifier multiply: 0.2 and 0.5 give 1.2 * 1.5 = 1.8. A
    // value of -1 in either brings the factor to 0.
    const CModifier& modifier = country.GetGlobalModifier();
    return (CFixedPoint(1) + modifier.GetValue(kModifierSuseptibility)) *
           (CFixedPoint(1) + modifier.GetValue(faction.GetSusceptibilityType()));
}

// The country's relation towards a member; none for a tag outside the tables.
const CDiplomacyStatus* RelationTowards(const CCountry& country, const CCountryTag& tag)
{
    return country.GetRelation(tag);
}

// The distance between the two capitals; a country without a capital on the
// map stands out of reach.
CFixedPoint CapitalDistance(const CCountry& country, const CCountry& other)
{
    const CCurrentGameState& state = GetCurrentGameState();
    const CProvince* capital = state.GetProvince(country.GetCapital());
    const CProvince* otherCapital = state.GetProvince(other.GetCapital());
    // This equals the full reach, so GetProximityInfluence computes a closeness of 0 and then
    // lifts it to its minimum of 0.1.
    if (!capital || !otherCapital)
        return CFixedPoint(kProximityReach);
    return capital->GetDistanceTo(*otherCapital);
}

// The foreign provinces next to the country's own, each once.
std::set<int> BorderingForeignProvinces(const CCountry& country)
{
    std::set<int> provinces;
    const CCurrentGameState& state = GetCurrentGameState();
    for (const auto* node = country.GetOwnedProvinces().GetHead(); node; node = node->next) {
        const CProvince* province = state.GetProvince(node->value);
        if (!province || !province->GetTemplate())
            continue;
        for (const CAdjacency& adjacency : province->GetTemplate()->GetAdjacencies()) {
            const CProvince* neighbour = state.GetProvince(adjacency.province);
            // Only ids whose province was found go in, which lets GetRevanchismInfluence
            // dereference them unchecked.
            if (neighbour && neighbour->GetOwner() != country.GetCountryTag())
                provinces.insert(adjacency.province);
        }
    }
    return provinces;
}

} // namespace

CAlignment::CAlignment()
{
    Reset();
    SetUpGeometry();
}

void CAlignment::WriteFields(CTokenWriter& writer)
{
    writer.WriteFixedPointPoint(kKeywordPosition, m_position.x, m_position.y);
    if (m_nextUpdate != CKovDate())
        WriteDate(writer, kKeywordDate, m_nextUpdate);
}

void CAlignment::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordDate)
        m_nextUpdate = ReadDate(reader);
    else if (key != kKeywordPosition)
        CPersistent::ReadField(reader, key);
    else if (IsBlockValue(reader))
        reader.ReadFixedPointPoint(m_position.x, m_position.y);
}

void CAlignment::Reset()
{
    m_position = CAlignmentPoint();
    m_nextUpdate = CKovDate();
    m_drift.RemoveAll();
    m_drift.SetSize(GetIdeologyDataBase().GetGroupCount());
}

void CAlignment::Update(const CCountry& country)
{
    if (!IsInFaction(country)) {
        // Both calls measure from the current point, so it may change only after the drift is
        // taken and the move is cut.
        const CAlignmentPoint move = Clamp(UpdateDrift(country));
        m_position.x += move.x;
        m_position.y += move.y;
        return;
    }
    const CCountry* leader = country.GetFaction()->GetFactionLeader().GetCountry();
    if (leader && leader != &country)
        m_position = leader->GetAlignment().GetPosition();
}

void CAlignment::UpdateWhenDue(const CCountry& country, const CKovDate& today)
{
    // Strictly before: with daily calls and an interval of 30, a move on day 1 sets day 31, and
    // the next move falls on day 32.
    if (!(m_nextUpdate < today))
        return;
    Update(country);
    m_nextUpdate = today;
    m_nextUpdate.AddHours(Define(kAlignmentInterval).GetTruncated() * 24);
}

CAlignmentPoint CAlignment::UpdateDrift(const CCountry& country)
{
    const CIdeologyDataBase& ideologies = GetIdeologyDataBase();
    m_drift.SetSize(ideologies.GetGroupCount());
    CAlignmentPoint move;
    for (int index = 0; index < ideologies.GetGroupCount(); ++index) {
        const CIdeologyGroup& group = *ideologies.GetGroupByIndex(index);
        // An invalid group still fills its slot with 0, which keeps the array in step with the
        // group indexes GetLastDrift looks up.
        const CFixedPoint drift = group.IsValid() ? GetDrift(group, country) : CFixedPoint();
        m_drift.SetAt(index, drift);
        const CAlignmentPoint corner = GroupPoint(group);
        const CFixedPoint dx = corner.x - m_position.x;
        const CFixedPoint dy = corner.y - m_position.y;
        if (dx.GetRaw() == 0 && dy.GetRaw() == 0)
            continue;
        const int length = static_cast<int>(std::floor((Root(dx * dx + dy * dy) + 0.0005f) * 1000.0f));
        // The reciprocal, in thousandths like the length: a distance of 5 is length 5000 and gives
        // 200, or 0.2. Offsets as small as 0.001 vanish when squared, so the length can be 0 here
        // and must not be divided by.
        const CFixedPoint inverse = Raw(length == 0 ? -1 : 1000000 / length);
        // The offset times the reciprocal is a direction of length 1, which the drift then scales.
        // Offsets 3 and 4 with a drift of 2 give 0.6 * 2 = 1.2 and 0.8 * 2 = 1.6; a negative drift
        // leads away from the group.
        move.x += dx * inverse * drift;
        move.y += dy * inverse * drift;
    }
    return move;
}

// Relations, ideology, proximity and influence draw the country in, while revanchism, threat and
// repulsion push it off, so the sum can be negative.
CFixedPoint CAlignment::GetDrift(const CIdeologyGroup& group, const CCountry& country) const
{
    return GetRelationsInfluence(group, country) + GetIdeologyInfluence(group, country) +
           GetProximityInfluence(group, country) - GetRevanchismInfluence(group, country) -
           GetThreatInfluence(group, country) - GetRepulsionInfluence(group, country) +
           GetInfluenceInfluence(group, country);
}

CAlignmentPoint CAlignment::Clamp(CAlignmentPoint move)
{
    // No width and no height mean that no corner away from the origin was known when the box was
    // built, so the groups' points are gathered again.
    if (m_width.GetRaw() == 0 && m_height.GetRaw() == 0)
        SetUpGeometry();
    const CFixedPoint right = m_boxX + m_width;
    const CFixedPoint bottom = m_boxY + m_height;
    if (m_position.x + move.x > right)
        move.x = right - m_position.x;
    if (m_position.x + move.x < m_boxX)
        move.x = m_boxX - m_position.x;
    if (m_position.y + move.y > bottom)
        move.y = bottom - m_position.y;
    if (m_position.y + move.y < m_boxY)
        move.y = m_boxY - m_position.y;
    // The sloping sides come after the box because the depth, measured down from the apex, needs
    // the final y. With corners (0, -100), (-100, 100) and (100, 100) the slopes are -2 and 2: at
    // y = 0 the depth is 100, so x may run from -50 to 50, and an x of 80 is cut to 50.
    const CFixedPoint depth = m_position.y + move.y - m_slopeOriginY;
    const CFixedPoint low = depth / m_leftSlope;
    const CFixedPoint high = depth / m_rightSlope;
    const CFixedPoint x = m_position.x + move.x;
    if (x < low)
        move.x = low - m_position.x;
    else if (x > high)
        move.x = high - m_position.x;
    return move;
}

void CAlignment::SetUpGeometry()
{
    CArray<CAlignmentPoint> corners;
    const CIdeologyDataBase& ideologies = GetIdeologyDataBase();
    for (int index = 0; index < ideologies.GetGroupCount(); ++index)
        corners.Add(GroupPoint(*ideologies.GetGroupByIndex(index)));
    SetCorners(corners);
}

// The box holds the corners and the origin.
void CAlignment::SetCorners(const CArray<CAlignmentPoint>& corners)
{
    m_boxX = m_boxY = m_width = m_height = CFixedPoint();
    for (const CAlignmentPoint& corner : corners) {
        if (corner.x < m_boxX) {
            m_width += m_boxX - corner.x;
            m_boxX = corner.x;
        }
        if (m_boxX + m_width < corner.x)
            m_width = corner.x - m_boxX;
        if (corner.y < m_boxY) {
            m_height += m_boxY - corner.y;
            m_boxY = corner.y;
        }
        if (m_boxY + m_height < corner.y)
            m_height = corner.y - m_boxY;
    }
    const CFixedPoint half = m_width / CFixedPoint(2);
    // Height over half the width, negative on the left. Clamp's use of the slopes needs an apex at
    // x = 0, midway above the base.
    m_leftSlope = m_height.Negate() / (m_width - half);
    m_rightSlope = m_height / half;
    m_slopeOriginY = m_boxY;
    // The left edge plus the right edge, so half of it is the apex's x. The centre averages the
    // three corners; for y the top counts once and the bottom twice.
    const CFixedPoint span = m_width + m_boxX + m_boxX;
    m_centre = {(span / CFixedPoint(2) + span) / CFixedPoint(3),
                (m_height + m_height + m_boxY + m_boxY + m_boxY) / CFixedPoint(3)};
}

CFixedPoint CAlignment::GetSquaredDistance(const CAlignmentPoint& point) const
{
    const CFixedPoint dx = point.x - m_position.x;
    const CFixedPoint dy = point.y - m_position.y;
    return dx * dx + dy * dy;
}

// Answers the squared distance: IsWithinJoinDistance and GetRepulsionInfluence count on the
// square, and GetDistance takes the root of it.
CFixedPoint CAlignment::GetDistanceFrom(const CIdeologyGroup& group) const
{
    return GetSquaredDistance(GroupPoint(group));
}

float CAlignment::GetDistance(const CIdeologyGroup& group) const
{
    return Root(GetDistanceFrom(group));
}

bool CAlignment::IsWithinJoinDistance(const CFaction& faction) const
{
    const CFixedPoint reach = Define(kFactionJoinDistance);
    return GetDistanceFrom(*faction.GetIdeologyGroup()) < reach * reach;
}

CFixedPoint CAlignment::GetLastDrift(const CIdeologyGroup& group) const
{
    const int index = group.GetIndex();
    return index >= 0 && index < m_drift.GetSize() ? m_drift.GetAt(index) : CFixedPoint();
}

CFixedPoint CAlignment::GetRelationsInfluence(const CIdeologyGroup& group, const CCountry& country) const
{
    const CFaction& faction = FactionOf(group);
    if (IsInFaction(country) || faction.GetNumberOfMembers() == 0)
        return CFixedPoint();
    CFixedPoint sum;
    for (const auto* node = faction.GetMembers().GetHead(); node; node = node->next) {
        if (const CDiplomacyStatus* relation = RelationTowards(country, node->value))
            sum += relation->GetValue();
    }
    // The mean runs over the whole membership, so a member without a relation counts as 0: 100, 50
    // and none give 150 / 3 = 50.
    return sum / CFixedPoint(faction.GetNumberOfMembers()) * Define(kRelationWeight) *
           Susceptibility(country, faction);
}

CFixedPoint CAlignment::GetIdeologyInfluence(const CIdeologyGroup& group, const CCountry& country) const
{
    const CIdeology* ideology = country.GetRulingIdeology();
    // Only the group of the ruling ideology pulls here. The drift speed modifier scales it, so 0.5
    // gives 1.5 times the weight.
    if (IsInFaction(country) || !ideology->IsValid() || ideology->GetGroup() != &group)
        return CFixedPoint();
    return (CFixedPoint(1) + country.GetGlobalModifier().GetValue(kModifierDriftSpeed)) * Define(kIdeologyWeight);
}

CFixedPoint CAlignment::GetProximityInfluence(const CIdeologyGroup& group, const CCountry& country) const
{
    const CFaction& faction = FactionOf(group);
    if (IsInFaction(country) || faction.GetNumberOfMembers() == 0)
        return CFixedPoint();
    CFixedPoint largest;
    for (const auto* node = faction.GetMembers().GetHead(); node; node = node->next) {
        const CCountry* member = node->value.GetCountry();
        if (!member)
            continue;
        const CFixedPoint reach(kProximityReach);
        // A distance of 100 gives (500 - 100) / 500 = 0.8; one of 490 would give 0.02 and is
        // raised to 0.1, so a far member still counts.
        const CFixedPoint closeness =
            std::max((reach - CapitalDistance(country, *member)) / reach, Raw(kMinimumCloseness));
        // Whole-number division: 90 against 40 counts as 2, and a member smaller than the country
        // as 0. A country with none takes the member's figure undivided, as 0 cannot divide.
        const int ownIc = country.GetMaxIC();
        const CFixedPoint size(ownIc == 0 ? member->GetMaxIC() : member->GetMaxIC() / ownIc);
        largest = std::max(largest, size * closeness);
    }
    return largest * Define(kProximityWeight) * Susceptibility(country, faction);
}

// A group whose faction is the null faction has no members to hold borders.
CFixedPoint CAlignment::GetRevanchismInfluence(const CIdeologyGroup& group, const CCountry& country) const
{
    const CFaction& faction = FactionOf(group);
    if (IsInFaction(country) || !faction.IsValid())
        return CFixedPoint();
    int count = 0;
    const CCurrentGameState& state = GetCurrentGameState();
    for (int id : BorderingForeignProvinces(country)) {
        const CCountry* owner = state.GetProvince(id)->GetOwner().GetCountry();
        if (owner && owner->GetFaction() == &faction)
            ++count;
    }
    return CFixedPoint(count) * Define(kRevanchismWeight) * Susceptibility(country, faction);
}

CFixedPoint CAlignment::GetThreatInfluence(const CIdeologyGroup& group, const CCountry& country) const
{
    const CFaction& faction = FactionOf(group);
    if (IsInFaction(country) || faction.GetNumberOfMembers() == 0)
        return CFixedPoint();
    CFixedPoint largest;
    for (const auto* node = faction.GetMembers().GetHead(); node; node = node->next) {
        const CDiplomacyStatus* relation = RelationTowards(country, node->value);
        if (relation && relation->GetThreat() > largest)
            largest = relation->GetThreat();
    }
    return largest * Define(kThreatWeight) * Susceptibility(country, faction);
}

CFixedPoint CAlignment::GetRepulsionInfluence(const CIdeologyGroup& group, const CCountry& country) const
{
    if (IsInFaction(country) || !group.IsValid())
        return CFixedPoint();
    // The distance is squared: 300 away gives 200 - 90 = 110, while 500 away gives 200 - 250,
    // which the floor below turns into 0. The push ends at about 447.
    const CFixedPoint push = CFixedPoint(kRepulsionReach) - GetDistanceFrom(group) / CFixedPoint(1000);
    return std::max(CFixedPoint(), push) * Define(kRepulsionWeight);
}

CFixedPoint CAlignment::GetInfluenceInfluence(const CIdeologyGroup& group, const CCountry& country) const
{
    const CFaction& faction = FactionOf(group);
    const CStaticModifier* influence = faction.GetInfluenceModifier();
    if (IsInFaction(country) || faction.GetNumberOfMembers() == 0 || !influence ||
        !country.HasCountryModifier(influence))
        return CFixedPoint();
    const CCountry* leader = faction.GetFactionLeader().GetCountry();
    CFixedPoint calm;
    if (leader) {
        const CDiplomacyStatus* threat = leader->GetRelation(leader->GetHighestThreat());
        // What the highest threat leaves of the leader's neutrality dampens the pull. Neutrality
        // 60 and threat 20 leave 40, so k is 0.6; without a leader k is 1.
        calm = std::max(CFixedPoint(), leader->GetNeutrality() - (threat ? threat->GetThreat() : CFixedPoint()));
    }
    const CFixedPoint hundred(100);
    const CFixedPoint k = (hundred - calm) / hundred;
    // A neutrality of 80 in the country itself gives 0.2 + 0.25 = 0.45, and one above 100 still
    // leaves 0.25.
    const CFixedPoint y = std::max((hundred - country.GetNeutrality()) / hundred + Raw(kMinimumNeutralityFactor),
                                   Raw(kMinimumNeutralityFactor));
    return influence->GetValue(kModifierAlignTowards) * k * y;
}
