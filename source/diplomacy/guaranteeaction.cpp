/*
 * Gives or withdraws one country's guarantee of another, with the value flag choosing between the
 * two. IsValid tests the relation between the pair, IsSelectable adds the influence price and the
 * neutrality limit, and GetRequirementText puts such obstacles into words. Execute hands over to
 * Give or Revoke, which change the relations first, then charge influence, show a notice and
 * finally refresh the relation lists of both countries. When the rules allow it, Give extends the
 * guarantee to the actor's fellow faction members.
 */
#include "source/diplomacy/guaranteeaction.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/common/localisedtext.h"
#include "source/config/defineindex.h"
#include "source/config/rule.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomacy.h"
#include "source/diplomacy/diplomacydefines.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/diplomacy/diplomaticnotice.h"
#include "source/diplomacy/relation.h"
#include "source/diplomacy/relationkinds.h"
#include "source/economy/faction.h"
#include "source/game/gamestate.h"

namespace
{

// A guarantee of the first to the second, registered with both.
void AddGuarantee(const CCountryTag& guarantor, const CCountryTag& guaranteed, const CKovDate& date, bool faction)
{
    // Init and the faction flag come first, so the relation is complete when the diplomacy
    // receives it. It is not freed here: the pointer is handed on to AddRelation.
    auto* guarantee = new CGuarantee();
    guarantee->Init(guarantor, guaranteed, date);
    guarantee->SetFactionGuarantee(faction);
    GetCurrentGameState().GetDiplomacy().AddRelation(guarantee);
    guarantee->Register();
}

} // namespace

CGuaranteeAction::CGuaranteeAction(const CCountryTag& actor, const CCountryTag& recipient, const CKovDate& date)
    : CDiplomaticAction(actor, recipient, date, PROPOSE, true)
{
}

CGuaranteeAction::CGuaranteeAction(const CCountryTag& actor, const CCountryTag& recipient)
    : CGuaranteeAction(actor, recipient, GetCurrentGameState().GetDate())
{
}

int CGuaranteeAction::GetTypeToken() const
{
    return kKeywordGuaranteeaction;
}

std::unique_ptr<CDiplomaticAction> CGuaranteeAction::Clone() const
{
    // Copying as the derived type keeps the overrides and the value flag behind the base pointer,
    // and the caller owns the copy.
    return std::unique_ptr<CDiplomaticAction>(new CGuaranteeAction(*this));
}

bool CGuaranteeAction::IsValid() const
{
    const CDiplomacyStatus* status = FindStatus(GetActor(), GetRecipient());
    if (status == nullptr || status->HasWar())
        return false;
    // Giving asks for an empty guarantee slot, whichever side filled it, while revoking asks that
    // the actor be the one who guarantees. If the recipient already guarantees the actor, both are
    // refused.
    return GetValue() ? status->GetGuarantee() == nullptr : status->IsGuaranting();
}

bool CGuaranteeAction::IsSelectable() const
{
    const CCountry* actor = CountryOf(GetActor());
    if (!CDiplomaticAction::IsSelectable() || actor == nullptr || !IsValid())
        return false;
    // Both bounds are inclusive. With a cost of 10 and a limit of 60, an actor with exactly 10
    // influence and a neutrality of 60 still passes.
    return actor->GetDiplomaticInfluence() >= GetDiplomacyDefine(kDiplomacyGuaranteeInfluenceCost) &&
           actor->GetNeutrality() <= GetDiplomacyDefine(kDiplomacyGuaranteeNeutralityLimit);
}

CString CGuaranteeAction::GetRequirementText() const
{
    // The first obstacle found is the one reported, so the order of the tests matters: an actor
    // that is both short of influence and at war with the recipient reads about the influence.
    // GUARANTDESC is left for the case where none applies.
    const CCountry* actor = CountryOf(GetActor());
    const CDiplomacyStatus* status = FindStatus(GetActor(), GetRecipient());
    if (actor == nullptr || status == nullptr)
        return CString();
    if (actor->HasDiplomatEnroute(GetRecipient()))
        return DiplomatEnrouteText();
    if (actor->GetDiplomaticInfluence() < GetDiplomacyDefine(kDiplomacyGuaranteeInfluenceCost))
        return NoInfluenceText(GetDiplomacyDefine(kDiplomacyGuaranteeInfluenceCost));
    if (status->IsGuaranting())
        return RequirementText("HASGUARANT");
    if (status->IsGuaranteed())
        return RequirementText("THEYGUARANT");
    if (status->HasWar())
        return RequirementText("WEWAR");
    const CFixedPoint limit = GetDiplomacyDefine(kDiplomacyGuaranteeNeutralityLimit);
    if (actor->GetNeutrality() > limit)
        return NeutralityLimitText("DIP_TO_NEUTR_THREAT", actor->GetNeutrality(), limit);
    return RequirementText("GUARANTDESC");
}

CString CGuaranteeAction::GetDescription() const
{
    const CSourceLocation here(__FILE__, __LINE__);
    // The inner call localises the country's name, so the outer text is filled with finished
    // words.
    CString text = GetLocalisedText(here, "GUARANTNEWDESC", "COUNTRY", GetLocalisedText(here, GetRecipient().GetName()));
    if (ExtendsToFaction())
        text += "\n" + GetLocalisedText(here, "ALLIES_GUARANT");
    return text + "\n" +
           GetLocalisedText(here, "DIP_INFLUENCECOST", "COST",
                            CString::FromFixedPointDecimals(GetDiplomacyDefine(kDiplomacyGuaranteeInfluenceCost), 2));
}

bool CGuaranteeAction::ExtendsToFaction() const
{
    // Answers for the rule alone. Whether the actor belongs to a valid faction is a separate test
    // in Give.
    const CCountry* actor = CountryOf(GetActor());
    return actor != nullptr && actor->GetRules().GetValue(kRuleAllianceGuarantee);
}

void CGuaranteeAction::Execute()
{
    if (GetValue())
        Give();
    else
        Revoke();
}

// Fellow members guarantee too, unless they are the recipient or already
// linked to it by a guarantee.
void CGuaranteeAction::Give()
{
    CCountry* actor = CountryOf(GetActor());
    CCountry* recipient = CountryOf(GetRecipient());
    if (actor == nullptr || recipient == nullptr)
        return;
    // The actor's own guarantee is added before the members' and does not carry the faction flag.
    AddGuarantee(GetActor(), GetRecipient(), GetDate(), false);
    if (ExtendsToFaction() && actor->GetFaction()->IsValid()) {
        const CList<CCountryTag>& members = actor->GetFaction()->GetMembers();
        for (const auto* node = members.GetHead(); node; node = node->next) {
            const CDiplomacyStatus* status = FindStatus(node->value, GetRecipient());
            // Take members A, B and C with A as the actor: if C already has a guarantee with the
            // recipient, only B gets a new one, marked as a faction guarantee. A member without a
            // status towards the recipient is passed over as well.
            if (node->value == GetActor() || node->value == GetRecipient() || status == nullptr ||
                status->GetGuarantee() != nullptr)
                continue;
            AddGuarantee(node->value, GetRecipient(), GetDate(), true);
        }
    }
    // The actor alone pays, and once, however many members joined in. Subtracting from a default
    // CFixedPoint, which is zero, turns the cost into a negative change.
    actor->ChangeDiplomaticInfluence(CFixedPoint() - GetDiplomacyDefine(kDiplomacyGuaranteeInfluenceCost));
    ShowDiplomaticNotice(*this, {"WEGUARAT", "GUARATOUS", "GUARATOOTHER"}, GetNoticeVariables(*this));
    actor->UpdateRelationLists();
    recipient->UpdateRelationLists();
}

// Without the actor's own guarantee there is nothing to revoke.
void CGuaranteeAction::Revoke()
{
    CCountry* actor = CountryOf(GetActor());
    CCountry* recipient = CountryOf(GetRecipient());
    // Looked up from the actor's side, because IsGuaranting depends on the direction.
    CDiplomacyStatus* status = FindStatus(GetActor(), GetRecipient());
    if (actor == nullptr || recipient == nullptr || status == nullptr || !status->IsGuaranting())
        return;
    // Only the slot of this pair is ended here. Guarantees that Give created for fellow members
    // are not visited.
    EndRelationInSlot(*status, kSlotGuarantee);
    // Revoking has its own two defines, apart from the cost of giving. A relation define of 20 is
    // applied as -20.
    actor->ChangeRelation(GetRecipient(), CFixedPoint() - GetDiplomacyDefine(kDiplomacyRevokeGuaranteeRelationChange));
    actor->ChangeDiplomaticInfluence(CFixedPoint() - GetDiplomacyDefine(kDiplomacyRevokeGuaranteeInfluenceCost));
    ShowDiplomaticNotice(*this, {"GUARACANCELTOTHEM", "GUARACANCELTOUS", "GUARACANCELTOTHEM"},
                         GetNoticeVariables(*this));
    // The lists are refreshed last, once the relation has ended.
    actor->UpdateRelationLists();
    recipient->UpdateRelationLists();
}
