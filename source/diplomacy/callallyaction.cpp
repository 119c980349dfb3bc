#include "source/diplomacy/callallyaction.h"

#include "morvanelib/tokens/keywordids.h"
#include "source/common/fieldforms.h"
#include "source/config/defines.h"
#include "source/country/country.h"
#include "source/diplomacy/diploscore.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/diplomacy/relation.h"
#include "source/diplomacy/war.h"
#include "source/game/gamestate.h"

namespace
{

constexpr int kCallAllyInfluenceCostDefine = 7;

} // namespace

CCallAllyAction::CCallAllyAction(const CCountryTag& actor, const CCountryTag& recipient, const CCountryTag& versus,
                                 const CKovDate& date)
    : CDiplomaticAction(actor, recipient, date, PROPOSE, true), m_versus(versus)
{
}

CCallAllyAction::CCallAllyAction(const CCountryTag& actor, const CCountryTag& recipient, const CCountryTag& versus)
    : CCallAllyAction(actor, recipient, versus, GetCurrentGameState().GetDate())
{
}

void CCallAllyAction::WriteFields(CTokenWriter& writer)
{
    CDiplomaticAction::WriteFields(writer);
    WriteCountryTag(writer, kKeywordVersus, m_versus);
}

void CCallAllyAction::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordVersus)
        m_versus = ReadCountryTag(reader);
    else
        CDiplomaticAction::ReadField(reader, key);
}

CWar* CCallAllyAction::FindWar() const
{
    const CDiplomacyStatus* status = FindStatus(GetActor(), m_versus);
    return status ? status->GetWar() : nullptr;
}

void CCallAllyAction::Execute()
{
    if (CWar* war = FindWar())
        war->SetCalledToArms(GetRecipient(), GetType() == PROPOSE);
}

bool CCallAllyAction::IsValid() const
{
    const CDiplomacyStatus* versusStatus = FindStatus(m_versus, GetRecipient());
    const CWar* war = FindWar();
    if (versusStatus == nullptr || versusStatus->HasWar() || war == nullptr || war->IsPartOfWar(GetRecipient()))
        return false;
    return !(GetType() == PROPOSE && war->IsCalledToArms(GetRecipient()));
}

bool CCallAllyAction::IsSelectable() const
{
    const CCountry* actor = CountryOf(GetActor());
    const CWar* war = FindWar();
    if (!CDiplomaticAction::IsSelectable() || actor == nullptr || war == nullptr || !war->IsLimited() ||
        actor->GetDiplomaticInfluence() < GetDefines()->GetDiplomacy(kCallAllyInfluenceCostDefine) ||
        !war->IsActive())
        return false;
    return war->GetAttackers().GetHeadData() == GetActor() || war->GetDefenders().GetHeadData() == GetActor();
}

CString CCallAllyAction::GetRequirementText() const
{
    const CCountry* actor = CountryOf(GetActor());
    if (actor == nullptr || GetRecipient().IsNull())
        return CString();
    const CFixedPoint cost = GetDefines()->GetDiplomacy(kCallAllyInfluenceCostDefine);
    if (actor->HasDiplomatEnroute(GetRecipient()))
        return DiplomatEnrouteText();
    if (actor->GetDiplomaticInfluence() < cost)
        return NoInfluenceText(cost);
    return RequirementText("CALLDESC");
}

int CCallAllyAction::GetTypeToken() const
{
    return kKeywordCallaction;
}

std::unique_ptr<CDiplomaticAction> CCallAllyAction::Clone() const
{
    return std::unique_ptr<CDiplomaticAction>(new CCallAllyAction(*this));
}

int CCallAllyAction::GetAIAcceptance() const
{
    return CallDiploScore(GetRecipient(), "DiploScore_CallAlly", GetActor(), GetRecipient(), GetRecipient(), this);
}

bool CCallAllyAction::IsAnswerAwaited() const
{
    const CWar* war = FindWar();
    return war != nullptr && war->IsCalledToArms(GetRecipient());
}
