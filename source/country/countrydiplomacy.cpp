/*
 * Answers how a country stands to the others and keeps that standing up to date: friends,
 * overlord, wars, relation drift, the neutrality that still allows a war, reachable areas and
 * possible puppets. Much of it reads two CDiplomacyStatus objects, this country's towards the
 * other and the other's towards this one, and a missing one gives a neutral answer such as zero,
 * false or no change. RebuildWarList derives m_atWar and UpdateOverlord derives m_overlord from
 * those objects; IsFriend and the drift read the derived fields, so both must be refreshed after
 * relations change.
 */
#include <algorithm>
#include <vector>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/text/internationalizedtext.h"
#include "morvanelib/text/textdatabase.h"
#include "source/common/colourmark.h"
#include "source/config/defineindex.h"
#include "source/config/defines.h"
#include "source/config/settings.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomacy.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/diplomacy/relationkinds.h"
#include "source/economy/faction.h"
#include "source/game/gamestate.h"
#include "source/map/area.h"
#include "source/map/areapath.h"
#include "source/map/province.h"
#include "source/modifiers/modifierdatabase.h"
#include "source/modifiers/timedmodifier.h"

// An alliance makes a friend only while this country fights.
bool CCountry::IsFriend(const CCountryTag& tag, bool withAccess) const
{
    if (IsMasterOrSubject(tag))
        return true;
    const CCountry* other = tag.GetCountry();
    if (other == nullptr)
        return false;
    // The test for a valid faction keeps two countries without one from counting as partners.
    if (m_faction->IsValid() && other->m_faction == m_faction)
        return true;
    const CDiplomacyStatus* theirs = other->GetRelation(m_tag);
    // The alliance is read from the other country's side of the relation, the military access
    // below from this country's side.
    if (m_atWar && theirs && (theirs->HasAlliance() || theirs->IsFightingWarTogether()))
        return true;
    const CDiplomacyStatus* mine = GetRelation(tag);
    return withAccess && mine && mine->HasMilitaryAccess();
}

void CCountry::ChangeRelation(const CCountryTag& tag, CFixedPoint delta)
{
    CDiplomacyStatus* mine = GetRelation(tag);
    const CCountry* other = tag.GetCountry();
    CDiplomacyStatus* theirs = other ? other->GetRelation(m_tag) : nullptr;
    if (mine == nullptr || theirs == nullptr)
        return;
    // The sum starts from this country's value and goes to both sides, which evens out a
    // difference: with 40 here, 35 there and a delta of 10, both end at 50.
    const CFixedPoint value = mine->GetValue() + delta;
    mine->SetValue(value);
    theirs->SetValue(value);
}

void CCountry::AddCasusBelli(const CCountryTag& tag)
{
    if (tag == m_tag || GetRelation(tag) == nullptr || tag.GetCountry() == nullptr)
        return;
    CCasusBelli* casusBelli = new CCasusBelli();
    casusBelli->Init(m_tag, tag, GetCurrentGameState().GetDate());
    casusBelli->Register();
    GetCurrentGameState().GetDiplomacy().AddRelation(casusBelli);
}

namespace
{
constexpr int kDiplomatTravelHours = 168;
} // namespace

bool CCountry::HasDiplomatEnroute(const CCountryTag& tag) const
{
    const CDiplomacyStatus* relation = GetRelation(tag);
    // The stored date is the arrival, not the departure, since SendDiplomat adds the 168 hours
    // (seven days) before storing it. An action on the 1st gives the 8th, and the diplomat counts
    // as travelling up to and including that moment.
    return relation && relation->GetLastSendDiplomat() >= GetCurrentGameState().GetDate();
}

CKovDate CCountry::GetDiplomatArrival(CKovDate actionDate)
{
    actionDate.AddHours(kDiplomatTravelHours);
    return actionDate;
}

void CCountry::SendDiplomat(int recipientIndex, const CKovDate& actionDate)
{
    if (recipientIndex < 0 || recipientIndex >= m_diplomacyStatus.GetSize())
        return;
    m_diplomacyStatus.GetAt(recipientIndex)->SetLastSendDiplomat(GetDiplomatArrival(actionDate));
}

void CCountry::UpdateOverlord()
{
    // Cleared first, so that a vassalage that has ended leaves no trace. If several relations say
    // vassal, the last in the array names the overlord.
    m_isSubject = false;
    m_overlord = CCountryTag();
    for (const CDiplomacyStatus* status : m_diplomacyStatus) {
        if (status->IsVassal()) {
            m_isSubject = true;
            m_overlord = status->GetTarget();
        }
    }
}

// The war with each current enemy counts as going on until today.
void CCountry::UpdateWarState()
{
    RebuildWarList();
    const CKovDate& today = GetCurrentGameState().GetDate();
    for (CDiplomacyStatus* status : m_diplomacyStatus) {
        // Relations without a war are left alone, so after a peace the date stays at the last
        // update during the war.
        if (status->HasWar())
            status->SetLastWarDate(today);
    }
}

void CCountry::RebuildWarList()
{
    // Remembered before the rebuild, because the modifier totals go stale only when war turns to
    // peace or back; a second enemy during a war changes nothing there.
    const bool wasAtWar = m_atWar;
    m_atWarWith.RemoveAll();
    for (const CDiplomacyStatus* status : m_diplomacyStatus) {
        if (status->HasWar())
            m_atWarWith.AddTail(status->GetTarget());
    }
    m_atWar = !m_atWarWith.IsEmpty();
    // War or peace is a source of the national modifier.
    if (m_atWar != wasAtWar)
        GetCurrentGameState().SetModifierTotalsStale();
}

void CCountry::AddTimedModifier(const CString& name, int days)
{
    CStaticModifier* modifier = GetStaticModifierDataBase().GetModifier(name);
    if (!modifier)
        CLogStream(__FILE__, __LINE__, LOG_ERROR)
            << "Unknown modifier '" << name << "' for country " << m_tag.GetString() << "\n";
    const CKovDate expiry = CTimedModifier::ExpiryAfter(GetCurrentGameState().GetDate(), days);
    // The list owns the entry; RemoveCountryModifier deletes it.
    m_modifierList.AddTail(new CTimedModifier(modifier, expiry));
    // Both refreshes need the new entry on the list. RemoveCountryModifier makes neither of these
    // calls itself.
    UpdateGlobalModifier();
    UpdateMaxManpower();
}

void CCountry::RemoveCountryModifier(const CStaticModifier* modifier)
{
    // Between BeginWalk and RemoveMarked a removed node is marked but stays linked, so the loop
    // can still step to its next node. The value of a marked node is already deleted, which is why
    // the flag is tested before the value is used. The walk goes on after a match, so repeated
    // entries of the modifier go as well.
    m_modifierList.BeginWalk();
    for (auto* node = m_modifierList.GetHead(); node; node = node->next) {
        if (!node->deleted && node->value->GetModifier() == modifier) {
            delete node->value;
            m_modifierList.RemoveNode(node);
        }
    }
    m_modifierList.RemoveMarked();
}

bool CCountry::HasCountryModifier(const CStaticModifier* modifier) const
{
    for (auto* node = m_modifierList.GetHead(); node; node = node->next) {
        // Marked nodes are passed over here too, as their value may already be deleted.
        if (!node->deleted && node->value->GetModifier() == modifier)
            return true;
    }
    return false;
}

CList<CCountryTag> CCountry::GetMasterOrSubjectCountries() const
{
    CList<CCountryTag> countries;
    const CCurrentGameState& state = GetCurrentGameState();
    for (int index = 0; index < state.GetNumCountries(); ++index) {
        const CCountry* other = state.GetCountryByIndex(index);
        if (other != nullptr && IsMasterOrSubject(other->m_tag))
            countries.AddTail(other->m_tag);
    }
    return countries;
}

bool CCountry::CanReachProvince(const CProvince& from, const CProvince& to, bool safe) const
{
    COwnerArea* start = from.GetOwnerArea();
    COwnerArea* goal = to.GetOwnerArea();
    if (start == nullptr || goal == nullptr)
        return false;
    // Within one area there is no search, so even a safe route is granted without asking the
    // callback.
    if (start == goal)
        return true;
    CList<COwnerArea*> path;
    if (safe) {
        CSafeAreaCostCallback callback(m_tag);
        return FindAreaPath(start, goal, callback, path);
    }
    CAccessAreaCostCallback callback(m_tag);
    return FindAreaPath(start, goal, callback, path);
}

namespace
{

CFixedPoint Thousandths(int raw)
{
    CFixedPoint value;
    // Sets the stored number directly, so the drift's small steps can be written as integers
    // without floating point.
    value.SetRaw(raw);
    return value;
}

} // namespace

// A friendly relation above 100 stops growing, but an AI overlord and its
// AI subject keep drawing together.
// In the order the relation change tooltip lists them.
std::vector<CCountry::CRelationDriftLine> CCountry::GetRelationDriftLines(const CCountry& other,
                                                                         const CDiplomacyStatus& relation) const
{
    // The conditions are independent and their lines add up: a vassal relation and a peaceful
    // border give raw 250 + 50 = 300. With none of them met the list is empty and the drift starts
    // from zero.
    std::vector<CRelationDriftLine> lines;
    if (relation.HasVassalRelation())
        lines.push_back({"DIPRELCH_DEPENDENCY", Thousandths(250)});
    if (relation.HasWar())
        lines.push_back({"DIPRELCH_WAR", Thousandths(-100)});
    // Both countries must be at peace with everyone, not just with each other.
    if (IsNeighbour(other.m_tag) && !m_atWar && !other.m_atWar)
        lines.push_back({"DIPRELCH_NBOR_PEACE", Thousandths(50)});
    if (relation.GetGuarantee() != nullptr)
        lines.push_back({"DIPRELCH_GUARANTEE", Thousandths(80)});
    if (relation.HasMilitaryAccess())
        lines.push_back({"DIPRELCH_HASACCESS", Thousandths(25)});
    return lines;
}

CFixedPoint CCountry::GetRelationDrift(int index) const
{
    const CCountry* other = GetCurrentGameState().GetCountryByIndex(index);
    const CDiplomacyStatus* relation = GetRelation(CCountryTag::GetTagOfIndex(index));
    if (other == nullptr || relation == nullptr)
        return CFixedPoint();
    CFixedPoint drift;
    for (const CRelationDriftLine& line : GetRelationDriftLines(*other, *relation))
        drift += line.value;
    // Cuts off growth but lets decline through: raw 50 becomes 0, raw -100 stays.
    if (relation->GetValue() > CFixedPoint(100))
        drift = std::min(drift, CFixedPoint());
    const CCurrentGameState& state = GetCurrentGameState();
    const bool overlordAndSubject = m_overlord == other->m_tag || other->m_overlord == m_tag;
    if (overlordAndSubject && state.IsAIControlled(m_tag) && state.IsAIControlled(other->m_tag))
        drift = std::max(drift, CFixedPoint()) + CFixedPoint(2);
    return drift;
}

namespace
{

void AppendLine(CString& out, CInternationalizedText& line)
{
    out += line.GetString(GetSettings()->GetGuiBlock());
}

void AppendValueLine(CString& out, const char* key, CFixedPoint value)
{
    CInternationalizedText line = GetText(CSourceLocation(__FILE__, __LINE__), key);
    line.AddString("VAL", CString::FromFixedPointDecimals(value, 0));
    AppendLine(out, line);
}

} // namespace

// Threat lowers the bar for war, claims lower it further, distance raises it.
CFixedPoint CCountry::GetMaxNeutralityForWarWith(int index) const
{
    const CCountry* other = GetCurrentGameState().GetCountryByIndex(index);
    const CDiplomacyStatus* mine = GetRelation(CCountryTag::GetTagOfIndex(index));
    const CDiplomacyStatus* theirs = other ? other->GetRelation(m_tag) : nullptr;
    if (mine == nullptr || theirs == nullptr)
        return CFixedPoint();
    // The greater of the two threats counts, not their sum, and a negative one counts as zero.
    CFixedPoint neutrality = std::max({CFixedPoint(), mine->GetThreat(), theirs->GetThreat()});
    if (mine->HasCasusBelli())
        neutrality += GetDefines()->GetDiplomacy(kDiplomacyNeutReductionAtClaims);
    if (IsOverseas(*other))
        neutrality -= GetDefines()->GetDiplomacy(kDiplomacyNeutIncreaseDiffContinent);
    neutrality += m_faction->GetNeutrality();
    // The floor comes last, so a faction bonus first has to make up for the distance. With a
    // threat of 25, and supposing 10 for claims and 50 for the continent, the sum is -15; a
    // faction value of 20 then gives 5, and without it the result is 0.
    return std::max(neutrality, CFixedPoint());
}

// Capitals on two continents, and no border between: without both capitals
// there is nothing to compare.
bool CCountry::IsOverseas(const CCountry& other) const
{
    const CProvince* capital = GetCapitalLocation();
    const CProvince* theirs = other.GetCapitalLocation();
    return capital && theirs && capital->GetContinent() != theirs->GetContinent() && !IsNeighbour(other.m_tag);
}

bool CCountry::IsNeighbourToFactionHostile(const CFaction& faction) const
{
    if (!faction.IsValid() || faction.GetNumberOfMembers() == 0)
        return false;
    const CCountryTag leader = faction.GetFactionLeader();
    for (const auto* node = m_neighbours.GetHead(); node; node = node->next) {
        const CCountry* neighbour = node->value.GetCountry();
        // Only a neighbour in a faction and with strictly more total IC than this country can
        // count; an equal one is passed over.
        if (neighbour == nullptr || !neighbour->m_faction->IsValid() || neighbour->m_totalIc <= m_totalIc)
            continue;
        const CDiplomacyStatus* relation = neighbour->GetRelation(leader);
        if (relation != nullptr && relation->HasWar())
            return true;
    }
    return false;
}

void CCountry::ReturnOccupiedProvinces(const CCountryTag& tag)
{
    const CKovDate& today = GetCurrentGameState().GetDate();
    // A copy is walked, so the member list may change while controllers are being set.
    const CList<int> controlled = m_controlledProvinces;
    {
        // The inner block ends the batch before RebuildAreaGroups runs.
        CAreaUpdateBatch batch;
        for (const auto* node = controlled.GetHead(); node; node = node->next) {
            CProvince* province = GetCurrentGameState().GetProvince(node->value);
            if (province != nullptr && province->GetOwner() == tag)
                province->SetController(tag, today, false, false);
        }
    }
    RebuildAreaGroups();
}

// The same figures that GetMaxNeutralityForWarWith adds up.
CString& CCountry::GetThreatWarningText(CString& out, const CCountryTag& otherTag) const
{
    out = CString();
    const CCountry* other = otherTag.GetCountry();
    const CDiplomacyStatus* mine = GetRelation(otherTag);
    const CDiplomacyStatus* theirs = other ? other->GetRelation(m_tag) : nullptr;
    if (mine == nullptr || theirs == nullptr)
        return out;
    // Shown even when it is zero, while the faction line below is left out at zero. The text lists
    // the parts, not the sum or its floor.
    AppendValueLine(out, "WARNE_THREAT", std::max(mine->GetThreat(), theirs->GetThreat()));
    if (mine->HasCasusBelli())
        AppendValueLine(out, "WARNE_CLAIMS", GetDefines()->GetDiplomacy(kDiplomacyNeutReductionAtClaims));
    if (IsOverseas(*other))
        AppendValueLine(out, "WARNE_CONTINENT", GetDefines()->GetDiplomacy(kDiplomacyNeutIncreaseDiffContinent));
    const CFixedPoint factionNeutrality = m_faction->GetNeutrality();
    if (factionNeutrality != CFixedPoint()) {
        CInternationalizedText line = GetText(CSourceLocation(__FILE__, __LINE__), "WARNE_FACTION");
        line.AddString("NAME", m_faction->GetName());
        // A positive value gets its plus here; a negative one brings its own minus.
        const CString sign(factionNeutrality > CFixedPoint() ? CString(kColourGood) + "+" : CString(kColourBad));
        line.AddString("VAL", sign + CString::FromFixedPointDecimals(factionNeutrality, 0));
        AppendLine(out, line);
    }
    return out;
}

// Every frame of the politics view asks this of a country that may own
// thousands of provinces, each with many cores. Whether a core's country
// qualifies does not depend on the province, so each is judged at its first
// sight, and ownership is marked by id rather than looked up in the list.
CList<CCountryTag> CCountry::GetPossiblePuppets() const
{
    CList<CCountryTag> puppets;
    const CCurrentGameState& state = GetCurrentGameState();
    std::vector<bool> owned(static_cast<std::size_t>(std::max(state.GetNumProvinces(), 0)));
    for (const auto* node = m_ownedProvinces.GetHead(); node; node = node->next) {
        if (node->value >= 0 && node->value < static_cast<int>(owned.size()))
            owned[static_cast<std::size_t>(node->value)] = true;
    }
    const auto ownsCapital = [&owned](const CCountry& other) {
        return other.m_capital >= 0 && other.m_capital < static_cast<int>(owned.size()) &&
               owned[static_cast<std::size_t>(other.m_capital)];
    };
    std::vector<bool> seen(static_cast<std::size_t>(std::max(state.GetNumCountries(), 0)));
    const auto firstSight = [&seen](const CCountryTag& tag) {
        // A negative index shares slot 0, and an index beyond the country count makes the vector
        // grow.
        const auto index = static_cast<std::size_t>(std::max(tag.GetIndex(), 0));
        if (index >= seen.size())
            seen.resize(index + 1);
        if (seen[index])
            return false;
        seen[index] = true;
        return true;
    };
    for (const auto* node = m_ownedProvinces.GetHead(); node; node = node->next) {
        const CProvince* province = state.GetProvince(node->value);
        // These tests come before any core is marked as seen, so a country met in an occupied
        // province can still be found through another one.
        if (province == nullptr || node->value == m_capital || !(province->GetController() == m_tag))
            continue;
        for (const auto* core = province->GetCores().GetHead(); core; core = core->next) {
            // A country that fails the tests below is marked as well, since another province would
            // give the same verdict.
            if (!firstSight(core->value))
                continue;
            const CCountry* other = CountryOf(core->value);
            // The candidate must not exist at present, and its capital must be among the owned
            // provinces, though not necessarily a controlled one.
            if (other && other != this && !other->Exists() && ownsCapital(*other))
                puppets.AddTail(core->value);
        }
    }
    return puppets;
}
