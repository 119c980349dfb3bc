/*
 * Builds the messages shown to the player and turns them into text. Construction fixes the date
 * text and fills in a place; from then on only the answer state changes, and each text is made on
 * demand from the type's name and a suffix. Copies let one message be handed to several screens.
 */
#include "source/app/message.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/text/internationalizedtext.h"
#include "morvanelib/text/textdatabase.h"
#include "source/app/messagetype.h"
#include "source/config/settings.h"
#include "source/country/country.h"
#include "source/game/gamestate.h"

namespace
{

CProvince* CapitalOf(const CCountryTag& tag)
{
    CCurrentGameState* state = CCurrentGameState::GetInstance();
    // No game state, a null tag and an index without a country all end in null.
    const CCountry* country = state && !tag.IsNull() ? state->GetCountryByIndex(tag.GetIndex()) : nullptr;
    return country ? state->GetProvince(country->GetCapital()) : nullptr;
}

CString CurrentDateText()
{
    const CCurrentGameState* state = CCurrentGameState::GetInstance();
    return state ? state->GetDate().ToDisplayText() : CString();
}

} // namespace

CMessageVariableList MakeLiteralVariables(const std::vector<std::pair<CString, CString>>& variables)
{
    CMessageVariableList list;
    list.reserve(variables.size());
    for (const auto& [name, value] : variables)
        list.push_back({name, value, false});
    return list;
}

CMessage::CMessage(CMessageType* type, CMessageVariableList variables, const CCountryTag& from, CProvince* province,
                   const CCountryTag& to, const CString& text, const CID& objectId,
                   std::shared_ptr<const CIdeologyData> electionData)
    : m_dateText(CurrentDateText()), m_type(type), m_variables(std::move(variables)), m_from(from), m_to(to),
      m_province(province), m_text(text), m_objectId(objectId), m_electionData(std::move(electionData))
{
    if (!m_province)
        m_province = !m_from.IsNull() ? CapitalOf(m_from) : CapitalOf(m_to);
}

// The answer state is left out of the list and so takes its initializer, 0. A member added to the
// class must be added here as well.
CMessage::CMessage(const CMessage& other)
    : m_dateText(other.m_dateText), m_type(other.m_type), m_variables(other.m_variables), m_from(other.m_from),
      m_to(other.m_to), m_province(other.m_province), m_text(other.m_text), m_objectId(other.m_objectId),
      m_electionData(other.m_electionData)
{
}

std::unique_ptr<CMessage> CMessage::Clone() const
{
    return std::make_unique<CMessage>(*this);
}

CInternationalizedText CMessage::MakeText(const CString& suffix) const
{
    const CSourceLocation location(__FILE__, __LINE__);
    // The leading :: is needed because the member GetText hides the global function. A type named
    // ATTACKUS with the suffix _LOG looks up ATTACKUS_LOG. The type must not be null.
    CInternationalizedText text = ::GetText(location, m_type->GetName() + suffix);
    for (const CMessageVariable& variable : m_variables) {
        if (variable.isKey)
            text.AddText(variable.name, ::GetText(location, variable.value));
        else
            text.AddString(variable.name, variable.value);
    }
    return text;
}

CString CMessage::GetText() const
{
    const CInternationalizedText text = MakeText("_LOG");
    // The stored date is empty when the message was made with no game state; the date at the time
    // of this call is used then.
    const CString date = m_dateText.IsEmpty() ? CurrentDateText() : m_dateText;
    return date + " " + text.GetString(GetSettings()->GetGuiBlock());
}
