#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "source/app/messagehandler.h"
#include "source/config/defineindex.h"
#include "source/config/defines.h"
#include "source/country/country.h"
#include "source/country/countryhistory.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/diplomacy/relation.h"
#include "source/diplomacy/war.h"
#include "source/economy/faction.h"
#include "source/game/gamestate.h"

namespace
{

// The local player learns of their own stop, of one aimed at them, or of
// another's.
CString StopMessageType(const CCountryTag& actor, const CCountryTag& target, const char* kind)
{
    const CCountryTag& player = GetCurrentGameState().GetPlayerCountry();
    const char* side = player == actor ? "WE" : player == target ? "THEY" : "OTHER";
    return CString(side) + kind;
}

void HitRelations(const CList<CCountryTag>& enemies, const CCountryTag& joiner)
{
    const CFixedPoint hit = GetDefines()->GetDiplomacy(kDiplomacyWardecWarDiplomacyHit);
    for (const auto* node = enemies.GetHead(); node; node = node->next) {
        if (CCountry* enemy = node->value.GetCountry())
            enemy->ChangeRelation(joiner, hit.Negate());
    }
}

} // namespace

// A null pointer is refused before anything changes; the null faction
// means leaving, without history or refresh.
void CCountry::JoinFaction(CFaction* faction, bool record, bool joinWars)
{
    if (faction == nullptr) {
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << "CCountry: " << m_tag.GetString()
                                                  << " failed to join faction 0 faction\n";
        return;
    }
    if (m_faction->IsValid() && m_faction != faction)
        m_faction->RemoveMember(m_tag);
    GetCurrentGameState().MarkNationalModifierStale(m_tag.GetIndex());
    if (!faction->IsValid()) {
        m_faction = GetNullFaction();
        return;
    }
    if (faction == m_faction) {
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << "CCountry: " << m_tag.GetString()
                                                  << " failed to join faction " << faction->GetTag() << "\n";
        return;
    }
    m_faction = faction;
    m_faction->AddMember(m_tag, false);
    if (record)
        AddHistoryEntry(new CFactionJoin(this, faction), GetCurrentGameState().GetDate());
    if (joinWars)
        JoinFactionLeaderWars();
    if (GetCurrentGameState().IsInPlay())
        RefreshAfterFactionJoin();
}

// The leader's unlimited wars; a subject only those its overlord fights.
void CCountry::JoinFactionLeaderWars()
{
    const CCountryTag leader = m_faction->GetFactionLeader();
    for (const auto* node = GetCurrentGameState().GetActiveWars().GetHead(); node; node = node->next) {
        CWar* war = node->value;
        if (node->deleted || !war->IsActive() || war->IsLimited())
            continue;
        if (m_isSubject && !war->IsPartOfWar(m_overlord))
            continue;
        if (war->GetAttackers().GetHead()->value == leader) {
            war->AddAttacker(m_tag, false, false);
            HitRelations(war->GetDefenders(), m_tag);
        } else if (war->GetDefenders().GetHead()->value == leader) {
            war->AddDefender(m_tag, false, false);
            HitRelations(war->GetAttackers(), m_tag);
        }
    }
}

void CCountry::RefreshAfterFactionJoin()
{
    OnWarStateChanged();
    UpdateGlobalModifier();
    RebuildRules();
    m_ai.Update();
    m_ai.PlanTheatres(false);
    for (const auto* node = m_neighbours.GetHead(); node; node = node->next) {
        if (CCountry* neighbour = node->value.GetCountry())
            neighbour->GetStrategy().Update();
    }
}

void CCountry::StopInfluence(const CCountryTag& target)
{
    CCountry* influenced = target.GetCountry();
    if (influenced == nullptr)
        return;
    CDiplomacyStatus* status = influenced->GetRelation(m_tag);
    if (status == nullptr || !status->IsBeingInfluenced())
        return;
    EndRelationInSlot(*status, kSlotInfluence);
    if (m_faction->IsValid())
        CMessageHandler::GetInstance().ShowMessageOfType(StopMessageType(m_tag, target, "INFLUENCESTOP"), m_tag,
                                                       target);
}

void CCountry::StopAlign(const CCountryTag& leader)
{
    if (CDiplomacyStatus* status = GetRelation(leader))
        EndRelationInSlot(*status, kSlotAlign);
    const CCountry* leading = leader.GetCountry();
    if (leading && leading->GetFaction()->IsValid())
        CMessageHandler::GetInstance().ShowMessageOfType(StopMessageType(m_tag, leader, "ALIGNSTOP"), m_tag, leader);
}

bool CCountry::IsInfluencing(const CCountry& other) const
{
    const CDiplomacyStatus* status = other.GetRelation(m_tag);
    return status && status->IsBeingInfluenced();
}

CFixedPoint CCountry::GetInfluenceUpkeep(CFixedPoint& upkeep) const
{
    const CCurrentGameState& state = GetCurrentGameState();
    int influenced = 0;
    for (int index = 0; index < state.GetNumCountries(); ++index) {
        const CCountry* other = state.GetCountryByIndex(index);
        if (other && IsInfluencing(*other))
            ++influenced;
    }
    upkeep = GetDefines()->GetDiplomacy(kDiplomacyInfluenceUpkeep) * CFixedPoint(influenced);
    return upkeep;
}

// Each influence costs its upkeep in turn; one the points no longer pay
// for ends, and the points start again from 0.
void CCountry::ApplyInfluenceUpkeep()
{
    const CCurrentGameState& state = GetCurrentGameState();
    const CFixedPoint upkeep = GetDefines()->GetDiplomacy(kDiplomacyInfluenceUpkeep);
    for (int index = 0; index < state.GetNumCountries(); ++index) {
        const CCountry* other = state.GetCountryByIndex(index);
        if (other == nullptr || !IsInfluencing(*other))
            continue;
        m_diploInfluence -= upkeep;
        if (m_diploInfluence < CFixedPoint()) {
            m_diploInfluence = CFixedPoint();
            StopInfluence(other->GetCountryTag());
        }
    }
}
