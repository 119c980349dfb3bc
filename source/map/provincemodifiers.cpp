/*
 * Rebuilds a province's modifier totals from its buildings, position, cores, occupation, unrest
 * and timed modifiers. RecalculateModifiers clears the totals, adds the sources in sequence and
 * then marks the totals that depend on them as stale. Named modifiers belong to the database and
 * are added as they are; those that need a scale are copied into objects the province keeps and
 * reuses. The cached infrastructure is refreshed after additions, so that later steps do not read
 * an outdated value.
 */
#include "source/map/province.h"

#include <algorithm>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/economy/occupation.h"
#include "source/game/gamestate.h"
#include "source/map/area.h"
#include "source/map/building.h"
#include "source/map/provincebuilding.h"
#include "source/map/provincetemplate.h"
#include "source/modifiers/modifierdatabase.h"
#include "source/modifiers/modifiertype.h"
#include "source/modifiers/timedmodifier.h"

namespace {

CStaticModifier* Named(EStaticModifierSlot slot)
{
    return GetStaticModifierDataBase().GetNamed(slot);
}

// A copy that the totals do not count since they were cleared; null when
// every copy counts.
CStaticModifier* FreeCopy(const CList<CStaticModifier*>& copies, const CModifier& totals)
{
    for (const auto* node = copies.GetHead(); node; node = node->next) {
        const CArray<const CModifier*>& sources = totals.GetSources();
        if (std::find(sources.begin(), sources.end(), node->value) == sources.end())
            return node->value;
    }
    return nullptr;
}

} // namespace

// Later steps read totals that earlier ones have built, so the order is fixed.
void CProvince::RecalculateModifiers()
{
    // Must be read before the totals are cleared; the choice at the end needs the old state as
    // well as the new.
    const bool heldRevoltRisk = m_modifiers.GetValue(kModifierGlobalRevoltRisk) != CFixedPoint();
    ClearModifierTotals();
    AddBuildingsToTotals();
    AddOverseasModifiers();
    if (!m_owner.IsNull() && m_cores.Contains(m_owner))
        AddNamedModifier(kStaticModifierCore);
    AddTemplateModifier();
    if (!m_owner.IsNull() && !HasNeighbourWithSameController())
        AddNamedModifier(kStaticModifierNoAdjacentControlled);
    AddOccupationPolicy();
    if (m_isBlockaded)
        AddNamedModifier(kStaticModifierBlockaded);
    AddNamedModifier(IsLand() ? kStaticModifierLandProvince : kStaticModifierSeaZone);
    // The highest of the effective risk, the minimum from the modifiers and zero: 1 with a minimum
    // of 3 gives 3, and -2 with a minimum of -1 gives 0. The minimum is itself a total, so its
    // sources have to be added first.
    const CFixedPoint revoltRisk =
        std::max(GetEffectiveRevoltRisk(), std::max(GetModifierTotal(kModifierMinimumRevoltRisk), CFixedPoint()));
    if (revoltRisk > CFixedPoint())
        AddScaledCopy(kStaticModifierRevoltRisk, revoltRisk);
    if (m_manpower > CFixedPoint())
        AddScaledCopy(kStaticModifierManpower, m_manpower);
    // Nationalism counts only while the owner also controls the province and has no core on it.
    if (m_nationalism != CFixedPoint() && !m_cores.Contains(m_controller)
        && m_owner.GetIndex() == m_controller.GetIndex())
        AddScaledCopy(kStaticModifierNationalism, m_nationalism);
    AddTimedModifiersToTotals();
    MarkControllerTotalsStale();
    UpdateRadarLevel();
    // A national revolt risk in the totals makes the provinces' totals
    // depend on each other through it: only a whole rebuild follows.
    CCurrentGameState& state = GetCurrentGameState();
    // The old state matters too: when a national risk of 2 has just dropped to 0, the other
    // provinces' totals still contain it.
    if (heldRevoltRisk || m_modifiers.GetValue(kModifierGlobalRevoltRisk) != CFixedPoint())
        state.SetModifierTotalsStale();
    else
        state.MarkProvinceTotalsStale(m_id);
}

void CProvince::MarkControllerTotalsStale() const
{
    if (CCountry* country = CountryOf(m_controller))
        country->MarkControlledTotalsStale();
}

void CProvince::AddBuildingsToTotals()
{
    for (CProvinceBuilding* building : m_buildings) {
        if (building->GetSize() <= CFixedPoint())
            continue;
        // The effect follows the level, not the size: a building of size 4 damaged to level 2.5
        // counts 2.5 times.
        building->value = building->GetBuilding()->value * building->GetLevel();
        m_modifiers.AddValue(*building);
    }
    RefreshInfrastructure();
}

void CProvince::RefreshInfrastructure()
{
    m_infrastructure = ComputeInfrastructure();
}

// Null is ignored, so callers can pass a database lookup or an occupation policy without testing
// it.
void CProvince::AddModifier(CModifier* modifier)
{
    if (!modifier)
        return;
    m_modifiers.AddSource(modifier);
    RefreshInfrastructure();
}

void CProvince::AddNamedModifier(int slot)
{
    AddModifier(Named(static_cast<EStaticModifierSlot>(slot)));
}

// Copies added earlier in the same rebuild are already among the sources, so revolt risk, manpower
// and nationalism each get a copy of their own.
void CProvince::AddScaledCopy(int slot, CFixedPoint scale)
{
    const CStaticModifier* named = Named(static_cast<EStaticModifierSlot>(slot));
    if (!named)
        return;
    // The copies outlive the totals and are filled again: a new one every
    // day for every province cost more than the rest of the rebuild.
    CStaticModifier* copy = FreeCopy(m_ownedModifiers, m_modifiers);
    if (!copy) {
        copy = new CStaticModifier();
        m_ownedModifiers.AddTail(copy);
    }
    *copy = *named;
    // The assignment has just reset the values to the unscaled ones. Without it a reused copy
    // would be scaled on top of its last use, 2 and then 3 making 6. Scaling has to be finished
    // before the copy is added.
    copy->Scale(scale);
    AddModifier(copy);
}

// A province away from the acting capital of its controller, in another area
// and on another continent, is overseas; without a port of its own it also
// counts as blockaded when its area has no free port.
void CProvince::AddOverseasModifiers()
{
    const CCountry* controller = CountryOf(m_controller);
    const CProvince* capital = controller ? controller->GetActingCapitalLocation() : nullptr;
    if (!capital || m_ownerArea == capital->m_ownerArea || m_continent == capital->m_continent)
        return;
    AddNamedModifier(kStaticModifierOverseas);
    if (!IsNavalBase() && (!m_ownerArea || m_ownerArea->GetUnblockadedNavalBaseId() == 0))
        AddNamedModifier(kStaticModifierBlockaded);
}

void CProvince::AddTemplateModifier()
{
    if (!m_template)
        return;
    // Coastal land is asked for first, so the plain land case is left with the inland provinces. A
    // sea that is not coastal gets nothing here.
    if (m_template->IsCoastalLand())
        AddNamedModifier(kStaticModifierCoastal);
    else if (m_template->IsLand())
        AddNamedModifier(kStaticModifierNonCoastal);
    else if (m_template->IsCoastalSea())
        AddNamedModifier(kStaticModifierCoastalSea);
}

void CProvince::AddOccupationPolicy()
{
    // Applies only under foreign control; rebels hold land without an occupation policy. The
    // policy comes from the controller's relation with the owner, and without such a relation
    // nothing is added.
    if (m_owner.GetIndex() == m_controller.GetIndex() || m_controller.IsRebelTag())
        return;
    const CCountry* controller = CountryOf(m_controller);
    if (const CDiplomacyStatus* relation = controller ? controller->GetRelation(m_owner) : nullptr)
        AddModifier(relation->GetOccupationPolicy());
}

void CProvince::AddTimedModifiersToTotals()
{
    CCurrentGameState& state = GetCurrentGameState();
    // The timed modifiers go directly into the totals and not through AddModifier, hence the
    // refresh below. The expiry returned is passed to the game state.
    state.NoteTimedModifierExpiry(AddUnexpiredTimedModifiers(m_timedModifiers, state.GetDate(), m_modifiers));
    RefreshInfrastructure();
}

// Keeps the owner's list of radar provinces in step with the total. A change from 0 to 2 adds the
// province, 2 to 0 removes it, and 2 to 3 only updates the stored level. Without an owner the
// stored level stays as it was.
void CProvince::UpdateRadarLevel()
{
    CCountry* owner = CountryOf(m_owner);
    if (!owner)
        return;
    const CFixedPoint level = GetModifierTotal(kModifierRadarLevel);
    if (level == m_radarLevel)
        return;
    const CFixedPoint one(1);
    if (m_radarLevel < one && level > CFixedPoint())
        owner->AddRadarProvince(m_id);
    else if (m_radarLevel > CFixedPoint() && level < one)
        owner->RemoveRadarProvince(m_id);
    m_radarLevel = level;
}

void CProvince::AddTimedModifier(const CString& name, int days)
{
    CStaticModifier* modifier = GetStaticModifierDataBase().GetModifier(name);
    if (!modifier) {
        CLogStream(__FILE__, __LINE__, LOG_ERROR)
            << "Unknown modifier '" << name << "' for province " << m_id << "\n";
        return;
    }
    const CKovDate expiry = CTimedModifier::ExpiryAfter(GetCurrentGameState().GetDate(), days);
    m_timedModifiers.AddTail(new CTimedModifier(modifier, expiry));
    // Rebuilds at once so the new modifier counts from now on; an unknown name returns earlier and
    // changes nothing.
    RecalculateModifiers();
}

// Removes every entry of the modifier, however many were added. The totals are not rebuilt here
// and keep their values until the next RecalculateModifiers.
void CProvince::RemoveTimedModifiersOf(const CStaticModifier* modifier)
{
    for (auto* node = m_timedModifiers.GetHead(); node;) {
        // The next node and the timed modifier are both fetched before the removal, since the node
        // may not be usable afterwards.
        auto* next = node->next;
        if (!node->deleted && node->value->GetModifier() == modifier) {
            CTimedModifier* timed = node->value;
            m_timedModifiers.RemoveNode(node);
            delete timed;
        }
        node = next;
    }
}
