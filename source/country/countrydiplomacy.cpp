#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomacy.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/diplomacy/relationkinds.h"
#include "source/economy/faction.h"
#include "source/game/gamestate.h"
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
    if (m_faction->IsValid() && other->m_faction == m_faction)
        return true;
    const CDiplomacyStatus* theirs = other->GetRelation(m_tag);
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
    return relation && relation->GetLastSendDiplomat() >= GetCurrentGameState().GetDate();
}

void CCountry::SendDiplomat(int recipientIndex, const CKovDate& actionDate)
{
    if (recipientIndex < 0 || recipientIndex >= m_diplomacyStatus.GetSize())
        return;
    CKovDate arrival = actionDate;
    arrival.AddHours(kDiplomatTravelHours);
    m_diplomacyStatus.GetAt(recipientIndex)->SetLastSendDiplomat(arrival);
}

void CCountry::UpdateOverlord()
{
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
        if (status->HasWar())
            status->SetLastWarDate(today);
    }
}

void CCountry::RebuildWarList()
{
    m_atWarWith.RemoveAll();
    for (const CDiplomacyStatus* status : m_diplomacyStatus) {
        if (status->HasWar())
            m_atWarWith.AddTail(status->GetTarget());
    }
    m_atWar = !m_atWarWith.IsEmpty();
}

void CCountry::AddTimedModifier(const CString& name, int days)
{
    CStaticModifier* modifier = GetStaticModifierDataBase().GetModifier(name);
    if (!modifier) {
        CLogStream(__FILE__, __LINE__, LOG_ERROR)
            << "Unknown modifier '" << name << "' for country " << m_tag.GetString() << "\n";
        return;
    }
    CKovDate expiry = GetCurrentGameState().GetDate();
    expiry.AddDays(days);
    m_modifierList.AddTail(new CTimedModifier(modifier, expiry));
}

void CCountry::RemoveCountryModifier(const CStaticModifier* modifier)
{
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
        if (!node->deleted && node->value->GetModifier() == modifier)
            return true;
    }
    return false;
}
