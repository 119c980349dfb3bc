/*
 * Holds the state that the kinds of diplomatic action share, and the ways it is saved, read,
 * copied and sent. An action leaves through CreateCommand, which clones it into a command. On the
 * reading side CreateDiplomaticAction turns a keyword into an empty action, which ReadField then
 * fills key by key. The offered-terms helpers keep their text in the diplomacy status of the two
 * countries, not in the action, so that an answer can be compared with the proposal it belongs to.
 * A shared null action serves holders that have no real one.
 */
#include "source/diplomacy/diplomaticaction.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/platform/processholder.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "morvanelib/text/internationalizedtext.h"
#include "morvanelib/text/textdatabase.h"
#include "source/common/fieldforms.h"
#include "source/common/localisedtext.h"
#include "source/config/settings.h"
#include "source/country/country.h"
#include "source/diplomacy/allianceaction.h"
#include "source/diplomacy/callallyaction.h"
#include "source/diplomacy/debtaction.h"
#include "source/diplomacy/declarewaraction.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/diplomacy/diplomaticactioncommand.h"
#include "source/diplomacy/embargoaction.h"
#include "source/diplomacy/factionaction.h"
#include "source/diplomacy/guaranteeaction.h"
#include "source/diplomacy/influenceallianceleader.h"
#include "source/diplomacy/influencenation.h"
#include "source/diplomacy/licencetechnologyaction.h"
#include "source/diplomacy/militaryaccessaction.h"
#include "source/diplomacy/napaction.h"
#include "source/diplomacy/peaceaction.h"
#include "source/diplomacy/sendexpeditionaryforceaction.h"
#include "source/diplomacy/tradeaction.h"
#include "source/game/gamestate.h"

namespace
{

CProcessHolder<CNullDiplomaticAction> g_nullAction;

} // namespace

CDiplomaticAction::CDiplomaticAction(const CCountryTag& actor, const CCountryTag& recipient, const CKovDate& date,
                                     EType type, bool value)
    : m_actor(actor), m_recipient(recipient), m_type(type), m_date(date), m_lastCommandDate(date), m_value(value)
{
}

// A caller that needs the real last command date must set it again on the copy, as the copy
// constructor of CDiplomaticActionCommand does.
CDiplomaticAction::CDiplomaticAction(const CDiplomaticAction& other)
    : CPersistent(other), m_actor(other.m_actor), m_recipient(other.m_recipient), m_type(other.m_type),
      m_date(other.m_date), m_lastCommandDate(other.m_date), m_value(other.m_value)
{
}

void CDiplomaticAction::WriteFields(CTokenWriter& writer)
{
    writer.WriteInt(kKeywordType, m_type);
    WriteCountryTag(writer, kKeywordActor, m_actor);
    WriteCountryTag(writer, kKeywordRecipient, m_recipient);
    WriteDate(writer, kKeywordDate, m_date);
    writer.WriteBool(kKeywordValue, m_value);
    WriteDate(writer, kKeywordLastCommandDate, m_lastCommandDate);
}

// A key that does not occur leaves its member as constructed. A limited war therefore keeps the
// clear flag it got from CreateDiplomaticAction unless a value key is read afterwards.
void CDiplomaticAction::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordType:
        // The number is not checked against EType here. HasKnownType does that later, and the
        // command turns down an action whose state is, for example, 7.
        reader.ReadInt(m_type);
        break;
    case kKeywordActor:
        m_actor = ReadCountryTag(reader);
        break;
    case kKeywordRecipient:
        m_recipient = ReadCountryTag(reader);
        break;
    case kKeywordDate:
        m_date = ReadDate(reader);
        break;
    case kKeywordValue:
        reader.ReadBool(m_value);
        break;
    case kKeywordLastCommandDate:
        m_lastCommandDate = ReadDate(reader);
        break;
    default:
        CPersistent::ReadField(reader, key);
        break;
    }
}

std::unique_ptr<CCommand> CDiplomaticAction::CreateCommand()
{
    // The stamp stays on this object. The clone made next starts with its last command date equal
    // to m_date, so today's date does not travel with it.
    m_lastCommandDate = GetCurrentGameState().GetDate();
    return std::make_unique<CDiplomaticActionCommand>(Clone());
}

bool CDiplomaticAction::IsSelectable() const
{
    // The base rule only refuses an action of a country towards itself. Two null tags have the
    // same index and are refused as well.
    return m_actor.GetIndex() != m_recipient.GetIndex();
}

// No identifier links an answer to its proposal; the date does. The arrival is worked out again
// from m_date and compared with the date the actor holds for its diplomat to the recipient, so an
// answering copy must keep the proposal's date unchanged. An actor tag without a country means
// that nothing is awaited.
bool CDiplomaticAction::IsAnswerAwaited() const
{
    const CCountry* actor = CountryOf(m_actor);
    return actor != nullptr && actor->GetDiplomatDate(m_recipient.GetIndex()) == CCountry::GetDiplomatArrival(m_date);
}

CString CDiplomaticAction::GetTitle() const
{
    const CString key = GetMessageKey();
    // The suffix is joined without a separator, so a key "ABC" looks up "ABCTITLE". An empty key
    // returns early, as it would otherwise look up plain "TITLE".
    return key.IsEmpty() ? CString() : GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key + "TITLE");
}

CString CDiplomaticAction::RequirementText(const char* key)
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key);
}

CString CDiplomaticAction::DiplomatEnrouteText() const
{
    const CSourceLocation here(__FILE__, __LINE__);
    const CCountry* actor = CountryOf(m_actor);
    CInternationalizedText text = GetText(here, "ENROUTE");
    // DATE is filled even when the actor has no country, with an empty string, so the variable is
    // set on either path.
    text.AddString("DATE", actor ? actor->GetDiplomatDate(m_recipient.GetIndex()).ToDisplayText() : CString());
    return text.GetString(GetSettings()->GetGuiBlock());
}

CString CDiplomaticAction::NoInfluenceText(CFixedPoint cost, int decimals)
{
    CInternationalizedText text = GetText(CSourceLocation(__FILE__, __LINE__), "DIP_NO_INFL");
    // The number of decimals affects only how the cost is shown, not the cost itself.
    text.AddString("INF", CString::FromFixedPointDecimals(cost, decimals));
    return text.GetString(GetSettings()->GetGuiBlock());
}

// Can be const because the terms are written to the status of the pair, not to this action.
// Without such a status nothing is recorded, and AreOfferedTerms then returns false.
void CDiplomaticAction::RecordOfferedTerms(const CString& terms) const
{
    if (CDiplomacyStatus* status = FindStatus(m_actor, m_recipient))
        status->SetOfferedTerms(terms);
}

bool CDiplomaticAction::AreOfferedTerms(const CString& terms) const
{
    const CDiplomacyStatus* status = FindStatus(m_actor, m_recipient);
    // Empty terms never match. Without that test, an answer with empty terms would equal a status
    // whose recorded terms are empty too.
    return status != nullptr && !terms.IsEmpty() && status->GetOfferedTerms() == terms;
}

CNullDiplomaticAction::CNullDiplomaticAction()
    : CDiplomaticAction(kNullCountryTag, kNullCountryTag, CKovDate(), PROPOSE, true)
{
}

// Makes a new object instead of returning the shared one, because the caller owns the result and
// will delete it.
std::unique_ptr<CDiplomaticAction> CNullDiplomaticAction::Clone() const
{
    return std::make_unique<CNullDiplomaticAction>();
}

CNullDiplomaticAction* GetNullDiplomaticAction()
{
    return &g_nullAction.Get();
}

void DestroyNullDiplomaticAction()
{
    g_nullAction.Release();
}

// The null result also serves as a test: the command's ReadField passes a key on to its base class
// when no kind is made here. A kind that is written under its type token needs a case for that
// token, or its block cannot be read back. Tags and date are placeholders until the fields are
// read.
std::unique_ptr<CDiplomaticAction> CreateDiplomaticAction(int token)
{
    switch (token) {
    case kKeywordDeclarewar:
        return std::make_unique<CDeclareWarAction>(kNullCountryTag, kNullCountryTag, CKovDate());
    case kKeywordLimitedWar: {
        // A limited war has no class of its own. It is built exactly like the declaration above,
        // and only the cleared value flag tells the two apart.
        auto limited = std::make_unique<CDeclareWarAction>(kNullCountryTag, kNullCountryTag, CKovDate());
        limited->SetValue(false);
        return limited;
    }
    case kKeywordCallaction:
        // This kind takes a third country tag in its constructor, which starts as null like the
        // other two.
        return std::make_unique<CCallAllyAction>(kNullCountryTag, kNullCountryTag, kNullCountryTag, CKovDate());
    case kKeywordPeaceAction:
        return std::make_unique<CPeaceAction>(kNullCountryTag, kNullCountryTag, CKovDate());
    case kKeywordAllianceaction:
        return std::make_unique<CAllianceAction>(kNullCountryTag, kNullCountryTag, CKovDate());
    case kKeywordGuaranteeaction:
        return std::make_unique<CGuaranteeAction>(kNullCountryTag, kNullCountryTag, CKovDate());
    case kKeywordNap:
        return std::make_unique<CNapAction>(kNullCountryTag, kNullCountryTag, CKovDate());
    case kKeywordFactionAction:
        return std::make_unique<CFactionAction>(kNullCountryTag, kNullCountryTag, CKovDate());
    case kKeywordInfluenceLeaders:
        return std::make_unique<CInfluenceAllianceLeader>(kNullCountryTag, kNullCountryTag, CKovDate());
    case kKeywordInfluence:
        return std::make_unique<CInfluenceNation>(kNullCountryTag, kNullCountryTag, CKovDate());
    case kKeywordSendExpedition:
        return std::make_unique<CSendExpeditionaryForceAction>(kNullCountryTag, kNullCountryTag, CKovDate());
    case kKeywordMilaccess:
        return std::make_unique<CMilitaryAccessAction>(kNullCountryTag, kNullCountryTag, CKovDate());
    case kKeywordOffermilaccess:
        return std::make_unique<COfferMilitaryAccessAction>(kNullCountryTag, kNullCountryTag, CKovDate());
    case kKeywordEmbargoAction:
        return std::make_unique<CEmbargoAction>(kNullCountryTag, kNullCountryTag, CKovDate());
    case kKeywordTradeAction:
        return std::make_unique<CTradeAction>(kNullCountryTag, kNullCountryTag, CKovDate());
    case kKeywordLicenceTechnology:
        return std::make_unique<CLicenceTechnologyAction>(kNullCountryTag, kNullCountryTag, CKovDate());
    case kKeywordDebtactionAction:
        return std::make_unique<CDebtAction>(kNullCountryTag, kNullCountryTag, CKovDate());
    default:
        break;
    }
    return nullptr;
}
