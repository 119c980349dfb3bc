/*
 * Rebuilds what a country derives from the map and its diplomacy: neighbours, allies, the highest
 * threat, port and victory point totals, and shares of industry and cores. RefreshDerivedState
 * runs the rebuild, the AI update, the capital check and the global modifier in turn, while
 * UpdateRelationLists does the rebuild alone. The steps share members of CCountry, several of them
 * running sums, so they count on the reset that comes first and on the steps before them.
 * IsNeighbour and GetValueToCountry read the finished border tables by country index.
 */
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "source/country/country.h"
#include "source/app/kovidler.h"
#include "source/country/countrydatabase.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/economy/faction.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/map/provincebuilding.h"
#include "source/map/provincetemplate.h"
#include "source/modifiers/modifiertype.h"
#include "source/units/unit.h"

namespace
{

// Calls the visitor with every value of the list, in order.
template <typename T, typename TVisitor>
void ForEach(const CList<T>& list, TVisitor visit)
{
    // The next pointer is read after the visit, so a visitor must not remove the node it is given.
    for (const auto* node = list.GetHead(); node; node = node->next)
        visit(node->value);
}

// A building of size zero counts as no base, just like a missing one; a fraction of a level is
// enough.
bool HasBaseLevel(const CProvinceBuilding* base)
{
    return base != nullptr && base->GetSize() > CFixedPoint();
}

// A capital is best in a populous core province.
int CapitalScore(const CProvince& province, const CCountryTag& tag)
{
    // The added 1 lets a province without manpower still beat the starting score of 0 in
    // CheckCapital. A core with manpower 2.7 scores (2 + 1) * 100 = 300, so a province that is no
    // core needs a manpower of 300 to pass it.
    const int score = province.GetManpower().GetTruncated() + 1;
    return province.IsCore(tag) ? score * 100 : score;
}

// By country index, whether the country owns one of the provinces: one walk
// of the cores, however many countries there are.
std::vector<bool> OwnersOfCores(const CList<int>& cores, int countryCount)
{
    std::vector<bool> owners(static_cast<size_t>(countryCount), false);
    ForEach(cores, [&](int id) {
        const CProvince* province = GetCurrentGameState().GetProvince(id);
        // A missing province gives -1, which the range check below drops together with any owner
        // outside the table.
        const int owner = province != nullptr ? province->GetOwner().GetIndex() : -1;
        if (owner >= 0 && owner < countryCount)
            owners[static_cast<size_t>(owner)] = true;
    });
    return owners;
}

} // namespace

// The daily relation lists re-run the strategy's evaluation when it is due;
// a game being launched builds its lists without it.
void CCountry::RefreshDerivedState()
{
    UpdateRelationLists();
    m_ai.UpdateWhenDue();
    CheckCapital();
    UpdateGlobalModifier();
}

// Later steps read the lists earlier steps built, so the order is fixed.
// The most threatening country found scales the national neutrality
// modifier: a rebuild that moves it marks the totals for a rebuild too.
void CCountry::UpdateRelationLists()
{
    // Taken before the reset, because the rebuild may move the highest threat that the factor
    // depends on; the comparison near the end needs the old value.
    const CFixedPoint neutrality = GetNeutralityFactor();
    ResetRelationLists();
    CountUnitsInCombat();
    int borderTotal = 0;
    AddOwnedProvinceTotals();
    ForEach(m_ownedProvinces, [&](int id) {
        if (const CProvince* province = GetCurrentGameState().GetProvince(id))
            AddNeighboursOf(*province, borderTotal);
    });
    AddControlledProvinceTotals();
    AddOtherCountries();
    // Must follow AddOtherCountries, which lists the direct alliances, and precede
    // FindFightingAllies, which walks the completed list.
    AddFactionMembersToAllies();
    FindFightingAllies();
    ShareBorders(borderTotal);
    UpdateOccupiedIcShare();
    UpdateControlledCoreShare();
    UpdateUnitTotals();
    if (GetNeutralityFactor() != neutrality)
        GetCurrentGameState().SetModifierTotalsStale();
    // Told last, so that a listener sees the finished lists and shares.
    if (m_idler != nullptr)
        m_idler->OnRelationsChanged(m_tag);
}

// Units know only whether they fight so far: orders and the combats an army
// is in come with the units.
void CCountry::CountUnitsInCombat()
{
    // Counts navies in combat rather than battles: two navies of the country in one battle add 2.
    ForEach(m_units, [&](const CUnit* unit) {
        if (unit->IsNavy() && unit->IsInCombat())
            ++m_seaBattles;
    });
}

void CCountry::AddOwnedProvinceTotals()
{
    const CProvince* capital = GetActingCapitalLocation();
    // Without an acting capital there is no area to compare with, so ports are still counted but
    // none as connected.
    const COwnerArea* capitalArea = capital ? capital->GetOwnerArea() : nullptr;
    ForEach(m_ownedProvinces, [&](int id) {
        const CProvince* province = GetCurrentGameState().GetProvince(id);
        if (province == nullptr)
            return;
        if (province->GetController().IsRebelTag())
            ++m_rebelProvinces;
        m_ownedVp += CFixedPoint(province->GetVictoryPoints());
        // A port counts here when the province has both a port and a naval base with some level,
        // whereas the list of naval bases of controlled provinces asks for the base alone.
        if (province->GetPort() != nullptr && HasBaseLevel(province->GetNavalBaseBuilding())) {
            ++m_ports;
            if (capitalArea != nullptr && province->GetOwnerArea() == capitalArea)
                ++m_connectedPorts;
        }
    });
}

void CCountry::AddNeighboursOf(const CProvince& province, int& borderTotal)
{
    if (province.GetTemplate() == nullptr)
        return;
    for (const CAdjacency& adjacency : province.GetTemplate()->GetAdjacencies()) {
        const CProvince* neighbour = GetCurrentGameState().GetProvince(adjacency.province);
        if (neighbour == nullptr)
            continue;
        // The owner decides, not the controller, so an occupied province still borders on behalf
        // of its owner.
        const CCountryTag& owner = neighbour->GetOwner();
        const int index = owner.GetIndex();
        if (owner.IsNull() || owner == m_tag || index >= m_neighbourFlags.GetSize())
            continue;
        // The flag keeps the list free of duplicates, while the count below rises for each
        // adjacency. Three adjacencies to one country and one to another give two neighbours,
        // values 3 and 1, and a borderTotal of 4.
        if (m_neighbourFlags.GetAt(index) == '\0') {
            m_neighbours.AddTail(owner);
            m_neighbourFlags.SetAt(index, '\1');
        }
        m_countryValues.SetAt(index, m_countryValues.GetAt(index) + CFixedPoint(1));
        ++borderTotal;
    }
}

void CCountry::AddControlledProvinceTotals()
{
    ForEach(m_controlledProvinces, [&](int id) {
        const CProvince* province = GetCurrentGameState().GetProvince(id);
        if (province == nullptr)
            return;
        m_controlledVp += CFixedPoint(province->GetVictoryPoints());
        if (HasBaseLevel(province->GetNavalBaseBuilding()))
            m_navalBases.AddTail(id);
        if (HasBaseLevel(province->GetAirBaseBuilding()))
            m_airBases.AddTail(id);
    });
}

void CCountry::AddOtherCountries()
{
    const CCountryDataBase& database = GetCountryDataBase();
    // Computed once before the loop, so that the cores are not walked again for each country.
    const std::vector<bool> ownsOneOfMyCores = OwnersOfCores(m_coreProvinces, database.GetCount());
    for (int index = 1; index < database.GetCount(); ++index) {
        const CCountry* other = database.GetCountry(index);
        CDiplomacyStatus* relation = other ? GetRelation(other->m_tag) : nullptr;
        if (relation == nullptr || other == this || !other->Exists() || other->m_tag.IsRebelTag())
            continue;
        if (relation->HasAlliance()) {
            ++m_alliesCount;
            m_allies.AddTail(other->m_tag);
        }
        if (relation->IsGuaranteed())
            m_guarantors.AddTail(other->m_tag);
        if (relation->IsOverlord()) {
            ++m_vassalsCount;
            m_vassals.AddTail(other->m_tag);
        }
        // A friendly country is not weighed as a threat, however high its threat value is.
        if (IsFriendlyRelation(*other, *relation))
            m_friendlyCountries.AddTail(other->m_tag);
        else
            ConsiderThreat(*relation);
        const int otherIndex = other->m_tag.GetIndex();
        relation->SetFlag0(otherIndex >= 0 && otherIndex < database.GetCount() && ownsOneOfMyCores[otherIndex]);
    }
}

bool CCountry::IsFriendlyRelation(const CCountry& other, const CDiplomacyStatus& relation) const
{
    // Countries without a faction may hold the same invalid one, so validity is checked before the
    // two are compared.
    return relation.HasAlliance() || relation.HasVassalRelation() ||
           (m_faction->IsValid() && other.m_faction == m_faction);
}

// A tag that names no relation of the country leaves the rebuild's choice.
void CCountry::RestoreSavedHighestThreat()
{
    // A saved null tag is accepted too: it restores the state of having no highest threat. This
    // has to come after a rebuild, since ConsiderThreat would otherwise choose again.
    if (m_savedHighestThreat && (m_savedHighestThreat->IsNull() || GetRelation(*m_savedHighestThreat) != nullptr))
        m_highestThreat = *m_savedHighestThreat;
    // Cleared whether or not it was used, so a saved value applies once and later rebuilds keep
    // their own choice.
    m_savedHighestThreat.reset();
}

// Equal threats keep the country found first, the lower index.
void CCountry::ConsiderThreat(const CDiplomacyStatus& relation)
{
    const CDiplomacyStatus* current = GetRelation(m_highestThreat);
    // A stored tag that is null or has no relation gives way to the first candidate, whatever its
    // threat.
    if (m_highestThreat.IsNull() || current == nullptr || relation.GetThreat() > current->GetThreat())
        m_highestThreat = relation.GetTarget();
}

// Members in country order, the order a faction lists them in.
void CCountry::AddFactionMembersToAllies()
{
    if (!m_faction->IsValid())
        return;
    const CCountryDataBase& database = GetCountryDataBase();
    for (int index = 0; index < database.GetCount(); ++index) {
        const CCountry* member = database.GetCountry(index);
        // Direct allies are already in the list; the Contains test keeps a member that is also one
        // from being listed and counted twice.
        if (member == nullptr || member == this || member->m_faction != m_faction || m_allies.Contains(member->m_tag))
            continue;
        m_allies.AddTail(member->m_tag);
        ++m_alliesCount;
    }
}

void CCountry::FindFightingAllies()
{
    const CProvince* capital = GetActingCapitalLocation();
    if (capital == nullptr)
        return;
    ForEach(m_allies, [&](const CCountryTag& tag) {
        const CCountry* ally = GetCountryDataBase().GetCountry(tag.GetIndex());
        const CProvince* allyCapital = ally ? ally->GetActingCapitalLocation() : nullptr;
        if (allyCapital == nullptr || ally->m_governmentInExile || !ally->m_atWar)
            return;
        // The division is between whole numbers: with a m_maxIc of 15 the ally needs at least 7.
        if (allyCapital->GetContinent() == capital->GetContinent() && ally->m_maxIc >= m_maxIc / 2)
            m_fightingAllies.AddTail(tag);
    });
}

void CCountry::ShareBorders(int borderTotal)
{
    // With no borders the values are left as they are, which also avoids a division by zero.
    if (borderTotal <= 0)
        return;
    const CFixedPoint total(borderTotal);
    // Turns adjacency counts into shares that add up to about 1: counts of 3 and 1 with a total of
    // 4 become 0.75 and 0.25.
    for (int index = 0; index < m_countryValues.GetSize(); ++index)
        m_countryValues.SetAt(index, m_countryValues.GetAt(index) / total);
}

// The technology factor scales every province alike, so the share leaves it
// out.
void CCountry::UpdateOccupiedIcShare()
{
    CFixedPoint total;
    ForEach(m_ownedProvinces, [&](int id) {
        const CProvince* province = GetCurrentGameState().GetProvince(id);
        if (province == nullptr)
            return;
        const CFixedPoint industry = province->GetModifierTotal(kModifierLocalIc);
        total += industry;
        // Adds to the member itself, so it must start at zero. Any other controller counts, rebels
        // included: industry of 6, 3 and 1 with the 3 in other hands gives 3 / 10 = 0.3.
        if (!(province->GetController() == m_tag))
            m_occupiedIcShare += industry;
    });
    if (total > CFixedPoint())
        m_occupiedIcShare /= total;
}

void CCountry::UpdateControlledCoreShare()
{
    int owned = 0;
    ForEach(m_coreProvinces, [&](int id) {
        const CProvince* province = GetCurrentGameState().GetProvince(id);
        // Cores owned by others stay out of both numbers, even when this country controls them. Of
        // five cores with four owned and three of those controlled, the share is 3 / 4 = 0.75.
        if (province == nullptr || !(province->GetOwner() == m_tag))
            return;
        ++owned;
        if (province->GetController() == m_tag)
            m_controlledCoreShare += CFixedPoint(1);
    });
    if (owned > 0)
        m_controlledCoreShare /= CFixedPoint(owned);
}

bool CCountry::IsNeighbour(const CCountryTag& tag) const
{
    const int index = tag.GetIndex();
    // An index outside the table answers false, so a tag the table has no room for is simply no
    // neighbour.
    return index >= 0 && index < m_neighbourFlags.GetSize() && m_neighbourFlags.GetAt(index) != '\0';
}

// Gives the other country's share of this country's borders once ShareBorders has run, and zero
// for an index outside the table.
CFixedPoint CCountry::GetValueToCountry(int index) const
{
    return index >= 0 && index < m_countryValues.GetSize() ? m_countryValues.GetAt(index) : CFixedPoint();
}

void CCountry::CheckCapital()
{
    if (!Exists())
        return;
    if (m_capital == 0 && m_tag.GetIndex() != 0 && !m_tag.IsRebelTag())
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << m_tag.GetString() << " has NO capital defined.\n";
    const CProvince* capital = m_capital != 0 ? GetCurrentGameState().GetProvince(m_capital) : nullptr;
    // Ownership is enough to keep the capital; an enemy controlling it does not move it.
    if (capital != nullptr && capital->GetOwner() == m_tag)
        return;
    int best = 0;
    int bestScore = 0;
    ForEach(m_ownedProvinces, [&](int id) {
        const CProvince* province = GetCurrentGameState().GetProvince(id);
        const int score = province ? CapitalScore(*province, m_tag) : 0;
        // A strict comparison, so among equal scores the province listed first wins.
        if (score > bestScore) {
            best = id;
            bestScore = score;
        }
    });
    // Set after the walk is over. A country that owns no usable province keeps the capital it had.
    if (best != 0)
        SetCapital(best);
}
