/*
 * Handles an offer to buy a licence for a unit type, from the proposal to the answer. The actor
 * buys, the recipient sells, and the terms are the type, the serial and parallel numbers and the
 * price. Executing a proposal only records these terms as one string, and IsAnswerAwaited later
 * compares against it, so that an answer counts only for the terms on offer. Executing an
 * acceptance clears the record, checks the buyer's money, orders the units through Buy and reports
 * through ShowAnswer. The terms are also written to and read from token streams.
 */
#include "source/diplomacy/licencetechnologyaction.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/app/kovidler.h"
#include "source/app/messagehandler.h"
#include "source/common/localisedtext.h"
#include "source/config/defineindex.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomacydefines.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/diplomacy/diplomaticnotice.h"
#include "source/diplomacy/diploscore.h"
#include "source/diplomacy/relation.h"
#include "source/economy/goodspool.h"
#include "source/economy/productioncommands.h"
#include "source/game/gamestate.h"
#include "source/units/historicalmodel.h"
#include "source/units/historicalmodellist.h"
#include "source/units/subunitdatabase.h"
#include "source/units/subunitdefinition.h"
#include "source/views/diplomacy/askcontentoffers.h"

namespace
{

constexpr int kLicenceIcon = 10;

CFixedPoint InfluenceCost()
{
    return GetDiplomacyDefine(kDiplomacyLicenceInfluenceCost);
}

} // namespace

CLicenceTechnologyAction::CLicenceTechnologyAction(const CCountryTag& actor, const CCountryTag& recipient,
                                                   const CKovDate& date)
    : CDiplomaticAction(actor, recipient, date, PROPOSE, true)
{
}

CLicenceTechnologyAction::CLicenceTechnologyAction(const CCountryTag& actor, const CCountryTag& recipient)
    : CLicenceTechnologyAction(actor, recipient, GetCurrentGameState().GetDate())
{
}

void CLicenceTechnologyAction::WriteFields(CTokenWriter& writer)
{
    CDiplomaticAction::WriteFields(writer);
    // The type travels as its key, because a pointer has no meaning outside this process.
    // ReadField has to accept each key written here.
    writer.WriteString(kKeywordDefinition, m_definition ? m_definition->GetKey() : CString());
    writer.WriteInt(kKeywordSerial, m_serial);
    writer.WriteInt(kKeywordParallel, m_parallel);
    writer.WriteFixedPoint(kKeywordMoney, m_money);
}

void CLicenceTechnologyAction::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordDefinition: {
        CString name;
        reader.ReadString(name);
        // Turns the key back into this game's own definition. AreTermsSound later refuses the
        // terms if that leaves no type.
        m_definition = GetSubUnitDataBase().GetSubUnit(name);
        break;
    }
    case kKeywordSerial:
        reader.ReadInt(m_serial);
        break;
    case kKeywordParallel:
        reader.ReadInt(m_parallel);
        break;
    case kKeywordMoney:
        reader.ReadFixedPoint(m_money);
        break;
    default:
        // The base class reads its own fields here. Without this call, those written by its
        // WriteFields would be lost.
        CDiplomaticAction::ReadField(reader, key);
        break;
    }
}

int CLicenceTechnologyAction::GetTypeToken() const
{
    return kKeywordLicenceTechnology;
}

std::unique_ptr<CDiplomaticAction> CLicenceTechnologyAction::Clone() const
{
    return std::unique_ptr<CDiplomaticAction>(new CLicenceTechnologyAction(*this));
}

int CLicenceTechnologyAction::GetAIAcceptance() const
{
    // The score is asked for the recipient, as the side that answers, and the action goes along so
    // that its terms can be weighed.
    return CallDiploScore(GetRecipient(), "DiploScore_LicenceTechnology", GetActor(), GetRecipient(), GetRecipient(),
                          this);
}

// A negative price would create money, a type unknown here builds nothing.
bool CLicenceTechnologyAction::AreTermsSound() const
{
    // The limits are inclusive. The cap on m_parallel also bounds the loop in Buy, which executes
    // one command for each parallel run.
    return m_definition != nullptr && m_serial >= 1 && m_serial <= kMaxRuns && m_parallel >= 0 &&
           m_parallel <= kMaxRuns && m_money >= CFixedPoint();
}

bool CLicenceTechnologyAction::IsValid() const
{
    const CDiplomacyStatus* status = FindStatus(GetActor(), GetRecipient());
    // The buyer's money is not part of validity. Execute tests it when the acceptance arrives.
    return status != nullptr && !status->HasWar() && AreTermsSound();
}

bool CLicenceTechnologyAction::IsSelectable() const
{
    const CCountry* actor = CountryOf(GetActor());
    const CDiplomacyStatus* status = FindStatus(GetActor(), GetRecipient());
    // IsValid is not asked here, so the action can be selectable before its terms have been filled
    // in.
    if (!CDiplomaticAction::IsSelectable() || actor == nullptr || status == nullptr ||
        actor->HasDiplomatEnroute(GetRecipient()) || status->HasWar())
        return false;
    return !GetValue() || actor->GetDiplomaticInfluence() >= InfluenceCost();
}

CString CLicenceTechnologyAction::GetRequirementText() const
{
    const CCountry* actor = CountryOf(GetActor());
    // Comes first, so that a country that picks itself gets this text rather than one about
    // diplomats or influence.
    if (GetActor().GetIndex() == GetRecipient().GetIndex())
        return RequirementText("ACT_NO_SELF");
    if (actor == nullptr)
        return CString();
    if (actor->HasDiplomatEnroute(GetRecipient()))
        return DiplomatEnrouteText();
    if (GetValue() && actor->GetDiplomaticInfluence() < InfluenceCost())
        return NoInfluenceText(InfluenceCost(), 0);
    return RequirementText(GetValue() ? "BUYLICENCEDESC" : "SELLLICENCEDESC");
}

CString CLicenceTechnologyAction::GetTerms() const
{
    // The price enters as its raw integer, so comparing two strings compares prices exactly,
    // without rounding. Key K with serial 5, parallel 2 and raw price 3000 gives "K 5 2 3000". A
    // new term has to be added here too, or a changed offer would still match.
    return (m_definition ? m_definition->GetKey() : CString()) + " " + CString::FromInt(m_serial) + " " +
           CString::FromInt(m_parallel) + " " + CString::FromInt(m_money.GetRaw());
}

bool CLicenceTechnologyAction::IsAnswerAwaited() const
{
    return CDiplomaticAction::IsAnswerAwaited() && AreOfferedTerms(GetTerms());
}

void CLicenceTechnologyAction::ShowProposal(CKovIdler& idler) const
{
    // Answers pass through the same class, but only a proposal opens an offer for the player.
    if (GetType() != PROPOSE)
        return;
    idler.AddDiplomaticOffer(std::make_unique<CAskBuyLicence>(idler, *this), kLicenceIcon, GetActor());
}

CString GetLicenceDesignName(const CCountry* seller, const CSubUnitDefinition& type)
{
    // Without a seller there is no model list, and the plain name of the type is used further
    // down.
    const CHistoricalModelList* models = seller ? &seller->GetSubUnitModels(type.GetIndex()) : nullptr;
    const CHistoricalModel* model = models ? models->FindCurrentWingModel() : nullptr;
    if (model == nullptr)
        return type.GetName();
    // The mark "+*" is added when the wing model is not also the current model. The list cannot be
    // null here, since the model came from it. In such literals a hex digit right after \xA7 would
    // be read as part of the escape.
    return CString("(\xA7Y") + model->GetName() + (model != models->FindCurrentModel() ? "+*" : "") + "\xA7W)\n";
}

CString CLicenceTechnologyAction::GetDesignName() const
{
    if (m_definition == nullptr)
        return CString();
    // The recipient is the seller, so the name comes from its models and not from the buyer's.
    return GetLicenceDesignName(CountryOf(GetRecipient()), *m_definition);
}

void CLicenceTechnologyAction::Execute()
{
    if (GetType() == PROPOSE) {
        RecordOfferedTerms(GetTerms());
        return;
    }
    // Whatever the answer, the offer is withdrawn before anything else happens, so it no longer
    // counts as awaited.
    RecordOfferedTerms(CString());
    CCountry* actor = CountryOf(GetActor());
    if (actor == nullptr)
        return;
    // The buyer may have spent the money since proposing. Changing the type turns the acceptance
    // into a refusal for both steps below: at a price of 100, a pool of 99 is declined and one of
    // exactly 100 buys.
    if (GetType() == ACCEPT && actor->GetPool()->Get(kGoodsMoney) < m_money)
        SetType(DECLINE);
    if (GetType() == ACCEPT && GetValue())
        Buy();
    if (GetType() == ACCEPT || GetType() == DECLINE)
        ShowAnswer(GetType() == ACCEPT);
}

// The runs are built in order at the buyer's capital, and the price is
// paid once, to the seller.
void CLicenceTechnologyAction::Buy()
{
    // Expects what was established earlier: Execute has found the actor, and sound terms include a
    // definition.
    CCountry* actor = CountryOf(GetActor());
    for (int run = 0; run < m_parallel; ++run) {
        // Each pass is one parallel run and takes the whole serial number: with m_parallel 3 and
        // m_serial 5, three commands are executed, each given 5. The recipient is passed along as
        // the licensor.
        const std::unique_ptr<CConstructUnitCommand> command = CConstructUnitCommand::CreateLicensed(
            GetActor(), *m_definition, actor->GetCapital(), m_serial, GetRecipient());
        command->Execute();
    }
    actor->GetPool()->Add(kGoodsMoney, CFixedPoint() - m_money);
    // The buyer has paid by now. The credit is skipped if the seller has no country.
    if (CCountry* recipient = CountryOf(GetRecipient()))
        recipient->GetPool()->Add(kGoodsMoney, m_money);
    // Influence is spent only here, on a completed purchase, so a proposal that is declined costs
    // none.
    actor->ChangeDiplomaticInfluence(CFixedPoint() - InfluenceCost());
}

void CLicenceTechnologyAction::ShowAnswer(bool accepted) const
{
    const CCountryTag& player = GetCurrentGameState().GetPlayerCountry();
    // Only a player who is the buyer gets the message and the sound. On other machines the action
    // still executes, without a report.
    if (player.IsNull() || !(player == GetActor()))
        return;
    const CSourceLocation here(__FILE__, __LINE__);
    CNoticeVariables variables = GetNoticeVariables(*this);
    variables.emplace_back("NAME", GetDesignName());
    variables.emplace_back("NUM", CString::FromInt(GetUnitCount()));
    const char* answer = accepted ? "ACCEPTED" : "DECLINED";
    // The same word serves as variable name and as text key, so the message receives either
    // ACCEPTED or DECLINED, never both.
    variables.emplace_back(answer, GetLocalisedText(here, answer));
    PlayDiplomaticSound(accepted ? "diplomaticsuccess" : "diplomaticfailure");
    CMessageHandler::GetInstance().ShowMessageOfType(accepted ? "LICBUYACCEPT" : "LICBUYDECLINE", GetActor(),
                                                   GetRecipient(), variables);
}
