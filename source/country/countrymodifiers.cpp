/*
 * Rebuilds the national modifier from scratch out of its sources: government, ministers, laws,
 * provinces, spies, the state of the country and the difficulty. Static modifiers that depend on a
 * level, such as dissent, are first copied into the country's own tables and scaled there. The
 * pass over the ministers also refreshes the decay sums that the monthly loss of practical
 * experience reads. The last functions keep the records of taken decisions and of a cancelled
 * mission.
 */
#include <cstdint>

#include "source/country/country.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/economy/faction.h"
#include "source/economy/government.h"
#include "source/economy/governmentposition.h"
#include "source/economy/law.h"
#include "source/economy/minister.h"
#include "source/economy/ministertype.h"
#include "source/game/gamestate.h"
#include "source/modifiers/modifierdatabase.h"
#include "source/modifiers/modifiertype.h"
#include "source/modifiers/timedmodifier.h"

namespace
{

// The working copies among the country's modifier tables.
enum EModifierTable
{
    // These values index m_modifierTables, which needs a slot for each.
    kTableWarExhaustion,
    kTableDissent,
    kTableNeutrality,
};

// The difficulty modifiers by game difficulty, normal (2) having none.
constexpr EStaticModifierSlot kNoSlot = kStaticModifierSlotCount;
// Indexed directly by the difficulty setting, so the entries must stay in its order, with normal
// in the third place.
constexpr EStaticModifierSlot kPlayerDifficulty[] = {kStaticModifierVeryEasyPlayer, kStaticModifierEasyPlayer,
                                                     kNoSlot, kStaticModifierHardPlayer,
                                                     kStaticModifierVeryHardPlayer};
constexpr EStaticModifierSlot kAIDifficulty[] = {kStaticModifierVeryEasyAi, kStaticModifierEasyAi, kNoSlot,
                                                 kStaticModifierHardAi, kStaticModifierVeryHardAi};

// The empty slot is the slot count itself and so no valid entry; it gives null, which callers take
// as nothing to add.
const CStaticModifier* Named(EStaticModifierSlot slot)
{
    return slot == kNoSlot ? nullptr : GetStaticModifierDataBase().GetNamed(slot);
}

} // namespace

// Later steps scale by values the earlier ones do not touch, but the order of
// the sources is what the tooltips show, so it is fixed.
void CCountry::UpdateGlobalModifier()
{
    // Read before the clear, to be compared once all sources are back.
    const CFixedPoint revoltRisk = m_globalModifier.GetValue(kModifierGlobalRevoltRisk);
    m_globalModifier.Clear();
    AddNamedSource(kStaticModifierBaseValues);
    if (m_faction->IsValid())
        m_globalModifier.AddSource(&m_faction->GetModifier());
    AddMinisterSources();
    for (CLaw* law : m_laws) {
        if (law->IsValid())
            m_globalModifier.AddSource(law);
    }
    m_globalModifier.AddSource(m_government);
    CCurrentGameState& state = GetCurrentGameState();
    m_controlledTotals.AddTo(m_globalModifier, m_controlledProvinces, m_tag);
    AddNamedSource(m_atWar ? kStaticModifierWar : kStaticModifierPeace);
    AddForeignSpySources(state);
    AddScaledCopy(kTableWarExhaustion, kStaticModifierWarExhaustion, m_warExhaustion);
    AddScaledCopy(kTableDissent, kStaticModifierDissent, m_dissent);
    AddScaledCopy(kTableNeutrality, kStaticModifierNeutrality, GetNeutralityFactor());
    m_globalModifier.AddSource(&m_attritionModifier);
    state.NoteTimedModifierExpiry(AddUnexpiredTimedModifiers(m_modifierList, state.GetDate(), m_globalModifier));
    for (const auto* node = m_triggeredModifiers.GetHead(); node; node = node->next)
        m_globalModifier.AddSource(node->value);
    AddDifficultySource(state);
    // Of all the values rebuilt here, only a changed revolt risk marks the totals stale.
    if (m_globalModifier.GetValue(kModifierGlobalRevoltRisk) != revoltRisk)
        state.SetModifierTotalsStale();
}

// Reflects m_dissent as it was at the last UpdateGlobalModifier, not a later change.
const CModifier& CCountry::GetDissentModifier() const
{
    return m_modifierTables[kTableDissent];
}

void CCountry::AddNamedSource(int slot)
{
    if (const CStaticModifier* modifier = Named(static_cast<EStaticModifierSlot>(slot)))
        m_globalModifier.AddSource(modifier);
}

// The types of the ministers in office, and what they do to the loss of
// practical experience.
void CCountry::AddMinisterSources()
{
    // The sums below are added up minister by minister, so they must start from zero or each
    // update would pile onto the last.
    for (int index = 0; index < m_categoryValues.GetSize(); ++index)
        m_categoryValues.SetAt(index, 0);
    const CGovernmentPositionDataBase& positions = GetGovernmentPositionDataBase();
    for (int index = 0; index < m_positionMinisters.GetSize() && index < positions.GetCount(); ++index) {
        const CMinister* minister = m_positionMinisters.GetAt(index);
        if (!minister->IsValid())
            continue;
        const CMinisterType* type = minister->GetTypeForPosition(positions.GetByIndex(index));
        m_globalModifier.AddSource(type);
        // Kept as raw fixed-point numbers: decays of 100 and -50 raw sum to 50. DecayAbilities
        // turns them back with FromRawSaturated.
        for (int category = 0; category < m_categoryValues.GetSize(); ++category)
            m_categoryValues.SetAt(category, m_categoryValues.GetAt(category) + type->GetDecay(category).GetRaw());
    }
}

// Every other country's spies here with a mission that works through the
// national modifier.
void CCountry::AddForeignSpySources(const CCurrentGameState& state)
{
    const int here = m_tag.GetIndex();
    for (int index = 0; index < state.GetNumCountries(); ++index) {
        CCountry* other = state.GetCountryByIndex(index);
        // The spy records are indexed by the target country, so this country's index must lie
        // within the other's table.
        if (other == nullptr || here < 0 || here >= other->m_spyPresence.GetSize())
            continue;
        // Most countries have no spies here: only a record with spies is copied.
        if (other->m_spyPresence.GetAt(here).GetLevel() <= CFixedPoint())
            continue;
        // The mission works on a copy, which is written back so that anything it alters in the
        // record is kept.
        CSpyPresence record = other->m_spyPresence.GetAt(here);
        record.ApplyMissionModifier(m_globalModifier);
        other->m_spyPresence.SetAt(here, record);
    }
}

void CCountry::AddScaledCopy(int table, int slot, CFixedPoint factor)
{
    const CStaticModifier* named = Named(static_cast<EStaticModifierSlot>(slot));
    if (!named)
        return;
    CStaticModifier& copy = m_modifierTables[table];
    // Starts again from the unscaled original, so factors do not build up from one update to the
    // next. Scaling the database entry itself would affect every country that uses it.
    copy = *named;
    copy.Scale(factor);
    m_globalModifier.AddSource(&copy);
}

// How far neutrality stands above the threat of the most threatening
// country, as a share of 100.
CFixedPoint CCountry::GetNeutralityFactor() const
{
    const CDiplomacyStatus* threat = GetRelation(m_highestThreat);
    // Without a relation to that country the threat counts as zero. The 64-bit type leaves room
    // for the multiplication below, which would overflow 32 bits from a raw distance of about 2.1
    // million.
    std::int64_t distance = m_neutrality.GetRaw() - std::int64_t{threat ? threat->GetThreat().GetRaw() : 0};
    if (distance < 0)
        distance = 0;
    // Neutrality 80 against threat 30 is a raw distance of 50000, which gives 500 raw, or 0.5.
    return CFixedPoint::FromRawSaturated(distance * 1000 / 100000);
}

void CCountry::AddDifficultySource(CCurrentGameState& state)
{
    const int difficulty = state.GetGamePlaySettings().GetDifficulty();
    // Also keeps the index within the five entries of the tables.
    if (difficulty < CGamePlaySettings::kEasiest || difficulty > CGamePlaySettings::kHardest)
        return;
    const auto& slots = state.IsAIControlled(m_tag) ? kAIDifficulty : kPlayerDifficulty;
    AddNamedSource(slots[difficulty]);
}

void CCountry::AddTakenDecision(const CString& name)
{
    m_takenDecisions.AddTail(name);
}

void CCountry::RemoveTakenDecision(const CString& name)
{
    for (auto* node = m_takenDecisions.GetHead(); node; node = node->next) {
        // A node marked as deleted can still be in the list and is passed over. Only the first
        // live match goes, so a name recorded twice remains once.
        if (!node->deleted && node->value == name) {
            m_takenDecisions.RemoveNode(node);
            return;
        }
    }
}

void CCountry::CancelMission()
{
    // The key must be saved before the mission is cleared. GetExcludedMission returns it while the
    // cooldown lasts, which keeps the same mission from being picked straight away.
    m_cancelledMission = m_lastMission = m_activeMission.GetKey();
    m_activeMission.Clear();
    m_lastMissionCancel = GetCurrentGameState().GetDate();
}
