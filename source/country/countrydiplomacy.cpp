#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/game/gamestate.h"
#include "source/modifiers/modifierdatabase.h"
#include "source/modifiers/timedmodifier.h"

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
