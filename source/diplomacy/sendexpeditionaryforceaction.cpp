/*
 * Lends a unit to another country as an expeditionary force, and lets the lender call it back or
 * the borrower return it. An offer takes two runs of Execute: the proposal records the unit's id
 * in the actor's status record towards the recipient, and the answer clears that id and, if
 * accepted, hands the unit over and charges the lender. IsAnswerAwaited compares the recorded id
 * with the action's own unit to tell whether the answer still fits. Calling back and returning
 * skip all this and only set a date on the unit.
 */
#include "source/diplomacy/sendexpeditionaryforceaction.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/app/kovidler.h"
#include "source/app/messagehandler.h"
#include "source/common/localisedtext.h"
#include "source/common/nameorempty.h"
#include "source/config/defineindex.h"
#include "source/config/defines.h"
#include "source/country/country.h"
#include "source/country/countryunits.h"
#include "source/diplomacy/diploscore.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/diplomacy/relation.h"
#include "source/game/gamestate.h"
#include "source/units/unit.h"
#include "source/views/diplomacy/askcontentoffers.h"

namespace
{

constexpr int kExpeditionIcon = 9;

CFixedPoint InfluenceCost()
{
    return GetDefines()->GetDiplomacy(kDiplomacyExpeditionInfluenceCost);
}

} // namespace

CSendExpeditionaryForceAction::CSendExpeditionaryForceAction(const CCountryTag& actor, const CCountryTag& recipient,
                                                             const CKovDate& date)
    : CDiplomaticAction(actor, recipient, date, PROPOSE, true)
{
}

CSendExpeditionaryForceAction::CSendExpeditionaryForceAction(const CCountryTag& actor, const CCountryTag& recipient)
    : CSendExpeditionaryForceAction(actor, recipient, GetCurrentGameState().GetDate())
{
}

void CSendExpeditionaryForceAction::WriteFields(CTokenWriter& writer)
{
    CDiplomaticAction::WriteFields(writer);
    m_unit.Write(writer, kKeywordUnit);
    writer.WriteInt(kKeywordAction, m_claimType);
}

void CSendExpeditionaryForceAction::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordUnit)
        m_unit.Read(reader);
    else if (key == kKeywordAction)
        reader.ReadInt(m_claimType);
    else
        CDiplomaticAction::ReadField(reader, key);
}

CUnit* CSendExpeditionaryForceAction::GetUnit() const
{
    return m_unit.ResolveUnit();
}

void CSendExpeditionaryForceAction::SetUnit(CUnit* unit)
{
    m_unit = CRef(unit, NameOrEmpty(unit));
}

void CSendExpeditionaryForceAction::ShowProposal(CKovIdler& idler) const
{
    // Only an offer that is still a proposal puts a question to the player; answers and claims on
    // a lent force show none.
    if (GetType() != PROPOSE || !IsOffer())
        return;
    idler.AddDiplomaticOffer(std::make_unique<CAskExpedition>(idler, *this), kExpeditionIcon, GetActor());
}

int CSendExpeditionaryForceAction::GetTypeToken() const
{
    return kKeywordSendExpedition;
}

std::unique_ptr<CDiplomaticAction> CSendExpeditionaryForceAction::Clone() const
{
    return std::unique_ptr<CDiplomaticAction>(new CSendExpeditionaryForceAction(*this));
}

CString CSendExpeditionaryForceAction::GetMessageKey() const
{
    if (IsOffer())
        return "SENDEXPED";
    return m_claimType == TAKE ? "RETRIEVEEXPED" : "RESENDEXPED";
}

int CSendExpeditionaryForceAction::GetAIAcceptance() const
{
    return CallDiploScore(GetRecipient(), "DiploScore_SendExpeditionaryForce", GetActor(), GetRecipient(),
                          GetRecipient());
}

// Another machine names the unit: it must be one the actor may lend or
// call home, never any unit of the game.
bool CSendExpeditionaryForceAction::IsUnitInPlace(const CUnit& unit) const
{
    // A borrowed force is not the borrower's to lend on: its lender would
    // lose the claim on it.
    if (IsOffer())
        return unit.GetOwner() == GetActor() && !unit.IsExpeditionary();
    // When the lender A calls a force back from B, B owns the unit and A is its expeditionary
    // owner. When the borrower A returns it to B, the roles are reversed, as the last line tests.
    if (m_claimType == TAKE)
        return unit.GetOwner() == GetRecipient() && unit.GetExpeditionaryOwner() == GetActor();
    return unit.GetOwner() == GetActor() && unit.GetExpeditionaryOwner() == GetRecipient();
}

bool CSendExpeditionaryForceAction::IsValid() const
{
    const CCountry* actor = CountryOf(GetActor());
    const CCountry* recipient = CountryOf(GetRecipient());
    // The claim type is read as a plain integer, so other values are rejected here, before
    // IsUnitInPlace treats everything but TAKE as a return.
    if (actor == nullptr || recipient == nullptr || (m_claimType != TAKE && m_claimType != SEND))
        return false;
    if (IsOffer()) {
        const CDiplomacyStatus* status = FindStatus(GetActor(), GetRecipient());
        if (actor->GetFaction() != recipient->GetFaction() && !(status != nullptr && status->HasAlliance()))
            return false;
        // Paid when taken, so checked again when the answer runs.
        if (actor->GetDiplomaticInfluence() < InfluenceCost())
            return false;
    }
    // Resolved anew at each check, since the unit may be gone or have changed hands after the
    // action was made.
    const CUnit* unit = GetUnit();
    return unit != nullptr && IsUnitInPlace(*unit);
}

bool CSendExpeditionaryForceAction::IsSelectable() const
{
    const CCountry* actor = CountryOf(GetActor());
    if (!CDiplomaticAction::IsSelectable() || actor == nullptr || actor->HasDiplomatEnroute(GetRecipient()))
        return false;
    // Influence equal to the cost is enough, as in IsValid. Calling back and returning cost
    // nothing.
    return !IsOffer() || actor->GetDiplomaticInfluence() >= InfluenceCost();
}

CString CSendExpeditionaryForceAction::GetRequirementText() const
{
    // The order decides which reason is shown when several apply: the country itself, then a
    // diplomat under way, then too little influence. The action's description comes last.
    if (GetActor().GetIndex() == GetRecipient().GetIndex())
        return RequirementText("ACT_NO_SELF");
    const CCountry* actor = CountryOf(GetActor());
    if (actor == nullptr)
        return CString();
    if (actor->HasDiplomatEnroute(GetRecipient()))
        return DiplomatEnrouteText();
    if (IsOffer() && actor->GetDiplomaticInfluence() < InfluenceCost())
        return NoInfluenceText(InfluenceCost(), 0);
    // The text key is built from the message key, for example SENDEXPEDDESC for an offer.
    return RequirementText((GetMessageKey() + "DESC").GetCharPtr());
}

bool CSendExpeditionaryForceAction::IsAnswerAwaited() const
{
    if (!CDiplomaticAction::IsAnswerAwaited())
        return false;
    // Execute records offers only, so for a claim the base class's answer stands.
    if (!IsOffer())
        return true;
    const CDiplomacyStatus* status = FindStatus(GetActor(), GetRecipient());
    // A closed offer is stored as the default id, which an action without a unit also has. Without
    // the first test the two would match and the answer would seem awaited.
    return status != nullptr && !(m_unit.GetID() == CID()) && status->GetOfferedExpedition() == m_unit.GetID();
}

void CSendExpeditionaryForceAction::RecordOffer(const CID& unit)
{
    if (CDiplomacyStatus* status = FindStatus(GetActor(), GetRecipient()))
        status->SetOfferedExpedition(unit);
}

// An offer is recorded when made and closed by its answer, so one offer
// takes one answer.
void CSendExpeditionaryForceAction::Execute()
{
    CUnit* unit = GetUnit();
    if (unit == nullptr)
        return;
    if (!IsOffer()) {
        // The unit is not moved here. It only gets a date one month ahead, for example 10 April
        // when run on 10 March.
        CKovDate returnDate = GetCurrentGameState().GetDate();
        returnDate.AddMonths(1);
        unit->SetExpeditionaryDate(returnDate);
        return;
    }
    // The record holds one id per pair of countries, so a second offer replaces the first: after
    // offers of units 5 and 7, only an answer about 7 is still awaited.
    RecordOffer(GetType() == PROPOSE ? m_unit.GetID() : CID());
    if (GetType() == ACCEPT) {
        LendUnit(*unit);
        ShowAnswerMessage(true);
    } else if (GetType() == DECLINE) {
        ShowAnswerMessage(false);
    }
}

// The lender pays for the offer only once it is taken.
void CSendExpeditionaryForceAction::LendUnit(CUnit& unit)
{
    HandOverUnitTree(unit, GetRecipient(), true);
    // The cost is taken from zero to make a negative change: a cost of 10 is passed as -10.
    if (CCountry* actor = CountryOf(GetActor()))
        actor->ChangeDiplomaticInfluence(CFixedPoint() - InfluenceCost());
    RefreshDiplomacyScreens();
}

// The lender's player hears the answer; every other machine only of a
// force that was taken.
void CSendExpeditionaryForceAction::ShowAnswerMessage(bool accepted) const
{
    // The null test keeps a machine without a player country from matching an actor whose tag is
    // null.
    const bool ours = GetCurrentGameState().GetPlayerCountry() == GetActor() && !GetActor().IsNull();
    if (!ours && !accepted)
        return;
    // Past the return above, a machine that is not the lender's is here only for an accepted
    // offer, so EXPOTHER needs no declined counterpart.
    const char* type = !ours ? "EXPOTHER" : accepted ? "OUREXPACC" : "OUREXPDEC";
    const CSourceLocation here(__FILE__, __LINE__);
    const CUnit* unit = GetUnit();
    CMessageHandler::GetInstance().ShowMessageOfType(type, GetActor(), GetRecipient(),
                                                   {{"ACTOR", GetActor().GetName()},
                                                    {"RECIPIENT", GetRecipient().GetName()},
                                                    {"MESSENGER", GetLocalisedText(here, "MESSAGE_HEAD_CHAN")},
                                                    {"UNIT", NameOrEmpty(unit)}});
}
