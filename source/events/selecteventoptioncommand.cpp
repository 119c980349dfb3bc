/*
 * Carries the choice of an event option as a command that can be written, read back, checked and
 * run. Only the event's id is written, so validation and execution look the event up anew rather
 * than rely on the stored pointer. A firing is known by event id, scope seed and country: IsValid
 * asks whether that firing is still pending, and Execute consumes it under the same three values
 * before running the option.
 */
#include "source/events/selecteventoptioncommand.h"

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/app/messagehandler.h"
#include "source/country/countrytag.h"
#include "source/events/event.h"
#include "source/events/eventfiring.h"
#include "source/events/eventtext.h"
#include "source/game/commandauthority.h"
#include "source/game/gamestate.h"

namespace
{

// The news key as the local player reads it.
const char* NewsType(const CEvent& event, const CEventScope& scope)
{
    // The player's own country comes before the other cases, so its news does not depend on the
    // option count or on whether the event is major.
    if (!scope.GetOwnCountry().IsNull() && scope.GetOwnCountry() == GetCurrentGameState().GetPlayerCountry())
        return "EVENTHAPPENUS";
    if (event.GetOptionCount() > 1)
        return event.IsMajor() ? "MAJOREVENTHAPPENOTHEROPTION" : "EVENTHAPPENOTHEROPTION";
    return event.IsMajor() ? "MAJOREVENTHAPPENOTHER" : "EVENTHAPPENOTHER";
}

} // namespace

CSelectEventOptionCommand::CSelectEventOptionCommand() : CCommand(kType), m_scope(0)
{
}

CSelectEventOptionCommand::CSelectEventOptionCommand(CEvent& event, const CEventScope& scope, int option)
    : CCommand(kType), m_event(&event), m_eventId(event.GetID()), m_option(option), m_scope(scope)
{
    // Follows each way a scope enters the command: here, on copying and after reading.
    m_scope.MakeOwnOrigin();
}

CSelectEventOptionCommand::CSelectEventOptionCommand(const CSelectEventOptionCommand& other)
    : CCommand(other), m_event(other.m_event), m_eventId(other.m_eventId), m_option(other.m_option),
      m_scope(other.m_scope)
{
    m_scope.MakeOwnOrigin();
}

void CSelectEventOptionCommand::WriteFields(CTokenWriter& writer)
{
    CCommand::WriteFields(writer);
    writer.WriteKeyID(kKeywordEvent, m_eventId);
    writer.WriteInt(kKeywordOption, m_option);
    writer.WriteObject(kKeywordScope, m_scope);
}

void CSelectEventOptionCommand::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordEvent:
        m_eventId = reader.ReadID();
        // The pointer belonged to the earlier id; Resolve looks up the new one.
        m_event = nullptr;
        break;
    case kKeywordOption:
        reader.ReadInt(m_option);
        break;
    case kKeywordScope:
        if (reader.GetValue().type == kTokenOpenBrace) {
            reader.ReadObject(&m_scope);
            m_scope.MakeOwnOrigin();
        }
        break;
    default:
        CCommand::ReadField(reader, key);
        break;
    }
}

CEvent* CSelectEventOptionCommand::Resolve()
{
    // The type is checked before the lookup, and an object found that is not a CEvent becomes null
    // through the cast.
    m_event = m_eventId.type == kEventIdType ? dynamic_cast<CEvent*>(LookupPersistentObject(m_eventId)) : nullptr;
    return m_event;
}

bool CSelectEventOptionCommand::IsValid()
{
    const CEvent* event = Resolve();
    if (event == nullptr || !m_scope.IsValid())
        return false;
    if (!IsScopeProvinceId(m_scope.GetProvince()) || !IsScopeProvinceId(m_scope.GetFromProvince()))
        return false;
    // An event without options takes only option 0; one with three takes 0 to 2.
    const bool optionKnown = event->GetOptionCount() == 0 ? m_option == 0
                                                           : m_option >= 0 && m_option < event->GetOptionCount();
    return optionKnown && IsFiringPending(event->GetEventId(), m_scope.GetSeed(), GetEventCountry(m_scope));
}

bool CSelectEventOptionCommand::IsAllowedFrom(const CCommandSender& sender)
{
    if (!IsScopeProvinceId(m_scope.GetProvince()))
        return false;
    const CCountryTag country = GetEventCountry(m_scope);
    return !country.IsNull() && ControlsCountry(sender, country);
}

int CSelectEventOptionCommand::GetActingCountryIndex()
{
    return IsScopeProvinceId(m_scope.GetProvince()) ? GetEventCountry(m_scope).GetIndex() : kNoActingCountry;
}

void CSelectEventOptionCommand::Execute()
{
    CEvent* event = Resolve();
    if (event == nullptr)
        return;
    m_scope.MakeOwnOrigin();
    // The firing is consumed under the values the scope holds before the option runs, since the
    // option works on this same scope.
    ConsumeFiring(event->GetEventId(), m_scope.GetSeed(), GetEventCountry(m_scope));
    ShowNews(*event);
    // Comes after the news and directly before the option, so no other step of this method stands
    // between the reseeding and the option.
    m_scope.ReseedRandom();
    event->ExecuteOption(m_scope, m_option);
}

void CSelectEventOptionCommand::ShowNews(CEvent& event)
{
    const CCountryTag country = m_scope.GetCountry();
    // Option 0 of an event without options has no name to read, so the text stays empty.
    const CString option = m_option < event.GetOptionCount()
                               ? FormatEventText(m_scope, event.GetOption(m_option).GetName(), kNullCountryTag)
                               : CString();
    CLogStream(__FILE__, __LINE__, LOG_GAME)
        << "select_event_option: event " << event.GetEventId() << " \""
        << FormatEventText(m_scope, event.GetTitle(), kNullCountryTag) << "\" for " << country.GetLetters()
        << ", option " << m_option << " \"" << option << "\"\n";
    CMessageHandler::GetInstance().ShowMessageOfType(NewsType(event, m_scope), country, kNullCountryTag);
}

std::unique_ptr<CCommand> CSelectEventOptionCommand::Clone(const CString&) const
{
    // Goes through the copy constructor, which keeps the event pointer and calls MakeOwnOrigin on
    // the new scope; the string argument is not used.
    return std::make_unique<CSelectEventOptionCommand>(*this);
}
