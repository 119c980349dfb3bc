/*
 * Builds the list of diplomatic actions a country can be shown towards another, changing neither
 * country. GetAvailableDiplomaticActions reads the relation from both sides, then adds entries
 * according to war, alliance, faction, access, influence, debts and trade. The war and expedition
 * entries come from two helpers that append to the same list. Entries are heap objects released
 * from their unique_ptr, so whoever receives the list has to see to their deletion.
 */
#include "morvanelib/tokens/keywordids.h"
#include "source/country/country.h"
#include "source/diplomacy/callallyaction.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/diplomacy/diplomaticaction.h"
#include "source/diplomacy/sendexpeditionaryforceaction.h"
#include "source/diplomacy/war.h"
#include "source/economy/faction.h"
#include "source/game/gamestate.h"
#include "source/units/unit.h"

namespace
{

// Only the head entry of each side counts, so a country further down either list does not pass.
bool IsFirstOfASide(const CWar& war, const CCountryTag& tag)
{
    return war.GetAttackers().GetHeadData() == tag || war.GetDefenders().GetHeadData() == tag;
}

// List order decides: with several units lent by the same country only the first is found, and
// null means there is none.
CUnit* FirstUnitLentBy(const CList<CUnit*>& units, const CCountryTag& lender)
{
    for (const auto* node = units.GetHead(); node; node = node->next) {
        if (node->value->GetExpeditionaryOwner() == lender)
            return node->value;
    }
    return nullptr;
}

} // namespace

// Gives null when CreateDiplomaticAction makes nothing for the token, so the fields are set only
// on a real object.
std::unique_ptr<CDiplomaticAction> CCountry::CreateOwnDiplomaticAction(int token, const CCountryTag& recipient,
                                                                       bool value) const
{
    std::unique_ptr<CDiplomaticAction> action = CreateDiplomaticAction(token);
    if (action) {
        action->SetActor(m_tag);
        action->SetRecipient(recipient);
        action->SetValue(value);
    }
    return action;
}

// What the diplomacy screen may offer the recipient, each entry with the
// direction it would take; each entry's own tests decide whether it can be
// chosen.
CList<CDiplomaticAction*> CCountry::GetAvailableDiplomaticActions(const CCountryTag& recipient) const
{
    CList<CDiplomaticAction*> actions;
    const CCountry* other = recipient.GetCountry();
    const CDiplomacyStatus* ours = GetRelation(recipient);
    const CDiplomacyStatus* theirs = other ? other->GetRelation(m_tag) : nullptr;
    // The code below dereferences all three pointers, so a missing country, or a missing relation
    // on either side, gives an empty list.
    if (other == nullptr || ours == nullptr || theirs == nullptr)
        return actions;
    auto add = [&](int token, bool value) {
        if (std::unique_ptr<CDiplomaticAction> action = CreateOwnDiplomaticAction(token, recipient, value))
            actions.AddTail(action.release());
    };
    // Unlike add, this leaves out an action whose IsValid fails, and the unique_ptr then deletes
    // it.
    auto addIfValid = [&](int token, bool value) {
        std::unique_ptr<CDiplomaticAction> action = CreateOwnDiplomaticAction(token, recipient, value);
        if (action && action->IsValid())
            actions.AddTail(action.release());
    };
    const bool sameFaction = m_faction->IsValid() && m_faction->GetMembers().Contains(recipient);
    const bool allied = ours->HasAlliance() || sameFaction;
    if (!ours->HasWar())
        AddWarActions(actions, *other, *ours, sameFaction);
    if (allied)
        AddExpeditionActions(actions, *other);
    // With A and B, in that order, fighting C and D, A gets this entry against both and B gets it
    // against C. B against D gets none, as neither heads a side.
    if (ours->HasWar() && (IsFirstOfASide(*ours->GetWar(), m_tag) || IsFirstOfASide(*ours->GetWar(), recipient)))
        add(kKeywordPeaceAction, true);
    // An existing alliance gets only the false entry. A new one is left out when both countries
    // have a valid faction, but still listed when just one has.
    if (ours->HasAlliance())
        add(kKeywordAllianceaction, false);
    else if (!(m_faction->IsValid() && other->m_faction->IsValid()))
        add(kKeywordAllianceaction, true);
    // The value is the opposite of the present state: a standing pact gives false, a missing one
    // true.
    add(kKeywordNap, !ours->HasNap());
    add(kKeywordGuaranteeaction, true);
    add(kKeywordMilaccess, !ours->HasMilitaryAccess());
    // Access granted to the recipient is read from the recipient's own relation, hence theirs and
    // not ours.
    add(kKeywordOffermilaccess, !theirs->HasMilitaryAccess());
    // False is for a leader facing a country without a faction, true for a country without one
    // facing a leader. Other pairings get no entry.
    if (IsFactionLeader() && !other->m_faction->IsValid())
        add(kKeywordFactionAction, false);
    else if (!m_faction->IsValid() && other->IsFactionLeader())
        add(kKeywordFactionAction, true);
    if (ours->IsAligning())
        add(kKeywordInfluenceLeaders, false);
    else if (!m_faction->IsValid() && !ours->HasWar())
        add(kKeywordInfluenceLeaders, true);
    add(kKeywordEmbargoAction, !ours->HasEmbargo());
    if (!ours->HasWar()) {
        add(kKeywordLicenceTechnology, true);
        if (!m_governmentInExile && !other->m_governmentInExile && !m_isSubject)
            add(kKeywordDebtactionAction, !theirs->AllowDebts());
        if (!other->m_faction->IsValid())
            addIfValid(kKeywordInfluence, !theirs->IsBeingInfluenced());
        addIfValid(kKeywordTradeAction, true);
    }
    return actions;
}

// War on a country outside its alliance and faction; a call to arms
// against the first enemy of a limited war for an ally not yet fighting it.
void CCountry::AddWarActions(CList<CDiplomaticAction*>& actions, const CCountry& other,
                             const CDiplomacyStatus& ours, bool sameFaction) const
{
    const CCountryTag& recipient = other.GetCountryTag();
    if (!ours.HasAlliance() && !sameFaction) {
        actions.AddTail(CreateOwnDiplomaticAction(kKeywordDeclarewar, recipient, true).release());
        if (m_rules.GetValue(kRuleLimitedWar))
            actions.AddTail(CreateOwnDiplomaticAction(kKeywordLimitedWar, recipient, false).release());
    }
    if (!m_atWar || !(ours.HasAlliance() || sameFaction))
        return;
    // The first limited war found ends the walk even when no call is added. With A in an unlimited
    // war, B and C in limited ones, and the recipient already fighting B, nothing is offered for
    // C.
    for (const auto* node = m_atWarWith.GetHead(); node; node = node->next) {
        const CDiplomacyStatus* enemy = GetRelation(node->value);
        if (enemy == nullptr || enemy->GetWar() == nullptr || !enemy->GetWar()->IsLimited())
            continue;
        if (!other.IsEnemy(node->value)) {
            auto* call = new CCallAllyAction(m_tag, recipient, node->value, GetCurrentGameState().GetDate());
            call->SetValue(false);
            actions.AddTail(call);
        }
        return;
    }
}

// An offer of a force; the return of the first force lent by the recipient,
// sent home, and of the first lent to it, taken back.
void CCountry::AddExpeditionActions(CList<CDiplomaticAction*>& actions, const CCountry& other) const
{
    const CCountryTag& recipient = other.GetCountryTag();
    actions.AddTail(CreateOwnDiplomaticAction(kKeywordSendExpedition, recipient, true).release());
    // Built directly and not from a token, because the claim type and the unit are set on the
    // concrete class.
    const auto addReturn = [&](CUnit* unit, CSendExpeditionaryForceAction::EClaimType claim) {
        auto* action = new CSendExpeditionaryForceAction(m_tag, recipient, CKovDate());
        action->SetValue(false);
        action->SetClaimType(claim);
        action->SetUnit(unit);
        actions.AddTail(action);
    };
    // The two searches mirror each other: our units are searched for the recipient's, then the
    // recipient's units for ours. Either may find nothing and add no entry.
    if (CUnit* borrowed = FirstUnitLentBy(m_units, recipient))
        addReturn(borrowed, CSendExpeditionaryForceAction::SEND);
    if (CUnit* lent = FirstUnitLentBy(other.m_units, m_tag))
        addReturn(lent, CSendExpeditionaryForceAction::TAKE);
}
