/*
 * Holds the country's laws and cabinet as arrays of pointers, looked up by the index of the law
 * group or government position. The plain setters store an entry and mark the national modifier
 * stale, while ChangeLaw also carries the new law through to costs and units. A second set of
 * fields keeps the political state of the start, so that it can be put back later.
 */
#include "source/app/messagehandler.h"
#include "source/common/arrayentry.h"
#include "source/country/country.h"
#include "source/economy/construction.h"
#include "source/economy/government.h"
#include "source/economy/governmentposition.h"
#include "source/economy/law.h"
#include "source/economy/minister.h"
#include "source/game/gamestate.h"
#include "source/units/unit.h"

namespace
{

template <typename T>
void SetEntry(CArray<T*>& entries, int index, T* value)
{
    // An index outside the array is ignored without a word; the array never grows here.
    if (index >= 0 && index < entries.GetSize())
        entries.SetAt(index, value);
}

} // namespace

CLaw* CCountry::GetLawFromIndex(int group) const
{
    return EntryOrNull(m_laws, group, GetNullLaw());
}

CLaw* CCountry::GetLaw(const CLawGroup& group) const
{
    return GetLawFromIndex(group.GetIndex());
}

// Stores and marks only. Use ChangeLaw where the queue and the units must follow at once.
void CCountry::SetLaw(const CLawGroup& group, CLaw* law)
{
    SetEntry(m_laws, group.GetIndex(), law);
    GetCurrentGameState().MarkNationalModifierStale(m_tag.GetIndex());
}

void CCountry::ChangeLaw(const CLawGroup& group, CLaw* law)
{
    SetLaw(group, law);
    const CCurrentGameState* state = CCurrentGameState::GetInstance();
    // Only the local player's own country raises the message; other countries change laws
    // silently.
    if (state && state->GetPlayerCountry() == m_tag)
        CMessageHandler::GetInstance().ShowMessageOfType("LAW_APPOINTED", m_tag, CCountryTag());
    // Comes before the two loops, so that the costs and unit maxima are worked out after the
    // modifier has taken in the new law.
    UpdateGlobalModifier();
    for (auto* node = m_productionQueue.GetHead(); node; node = node->next)
        node->value->RecomputeCost();
    for (auto* node = m_units.GetHead(); node; node = node->next)
        node->value->FitSubUnitsToMaxima();
}

CMinister* CCountry::GetMinister(const CGovernmentPosition& position) const
{
    return EntryOrNull(m_positionMinisters, position.GetIndex(), GetNullMinister());
}

void CCountry::SetMinister(const CGovernmentPosition& position, CMinister* minister)
{
    SetEntry(m_positionMinisters, position.GetIndex(), minister);
    GetCurrentGameState().MarkNationalModifierStale(m_tag.GetIndex());
}

void CCountry::KeepStartPolitics()
{
    // The arrays copy pointers, not ministers or laws: what is kept is who held which seat. A
    // field added here needs its counterpart in RestoreStartPolitics.
    m_startGovernment = m_government;
    m_startMinisters = m_positionMinisters;
    m_startLaws = m_laws;
    m_startElection = m_lastElection;
    m_startAlignment = m_alignment.GetPosition();
    m_startNationalUnity = m_nationalUnity;
    m_startOrganization = m_organization;
    m_startPopularity = m_popularity;
}

void CCountry::RestoreStartPolitics()
{
    m_government = m_startGovernment;
    m_positionMinisters = m_startMinisters;
    m_laws = m_startLaws;
    m_lastElection = m_startElection;
    // Only the position was kept, so whatever else the alignment holds is reset before it is set.
    m_alignment.Reset();
    m_alignment.SetPosition(m_startAlignment);
    m_nationalUnity = m_startNationalUnity;
    m_organization = m_startOrganization;
    m_popularity = m_startPopularity;
}
