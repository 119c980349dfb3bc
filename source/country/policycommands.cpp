/*
 * Carries two political orders as commands: a change of government and the acceptance of a rebel
 * faction's demands. Each writes its content by key, reads it back the same way and lets only a
 * sender that controls the country give it. Execute asks IsValid first and does nothing on
 * failure, so the pointers it then follows are known to be set. Both end up changing the country
 * and showing a message worded for the local player.
 */
#include "source/country/policycommands.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/tokens/id.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/app/messagehandler.h"
#include "source/common/fieldforms.h"
#include "source/common/localisedtext.h"
#include "source/country/country.h"
#include "source/country/countrymessages.h"
#include "source/economy/government.h"
#include "source/game/commandauthority.h"
#include "source/map/rebelfaction.h"

namespace
{

// The default id means no faction and is not looked up. The dynamic_cast turns an object of
// another class into null, so an id of the wrong kind fails IsValid.
CRebelFaction* FindRebelFaction(const CID& id)
{
    return id == CID() ? nullptr : dynamic_cast<CRebelFaction*>(LookupPersistentObject(id));
}

} // namespace

void CChangeFoG::WriteFields(CTokenWriter& writer)
{
    CCommand::WriteFields(writer);
    WriteCountryTag(writer, kKeywordCountry, m_country);
    // The government travels as text, since a pointer means nothing on another machine; ReadField
    // looks it up again. Without a government the field is left out.
    if (m_government)
        writer.WriteString(kKeywordGovernment, m_government->GetKey());
}

void CChangeFoG::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordCountry:
        m_country = ReadCountryTag(reader);
        break;
    case kKeywordGovernment: {
        CString name;
        reader.ReadString(name);
        m_government = GetGovernmentByName(name);
        break;
    }
    default:
        CCommand::ReadField(reader, key);
        break;
    }
}

bool CChangeFoG::IsValid()
{
    return GetCommandCountry(m_country) && m_country.IsReal() && m_government && m_government->IsValid();
}

bool CChangeFoG::IsAllowedFrom(const CCommandSender& sender)
{
    return ControlsCountry(sender, m_country);
}

void CChangeFoG::Execute()
{
    if (!IsValid())
        return;
    CCountry& country = *GetCommandCountry(m_country);
    country.SetGovernment(m_government, true);
    country.UpdateGlobalModifier();
    country.UpdateMaxManpower();
    CMessageVariables variables;
    // The country's own variables are copied into a separate list, so the ones added below serve
    // this message and leave the country's list alone.
    const CCountry::CTextVariableList& own = country.GetTextVariables();
    for (const auto* node = own.GetHead(); node; node = node->next)
        variables.push_back(node->value);
    variables.emplace_back("MESSENGER", GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "MESSAGE_HEAD_CHAN"));
    variables.emplace_back("FOG", m_government->GetName());
    variables.emplace_back("COUNTRY", m_country.GetName());
    // Each machine chooses for its own player, so the same command shows a different text on
    // different machines. The choice touches only the message, not the country.
    const char* type = IsLocalPlayerCountry(m_country) ? "NEWFOGWE" : "NEWFOGOTHER";
    CMessageHandler::GetInstance().ShowMessageOfType(type, m_country, kNullCountryTag, variables);
}

// Copies the two fields into a fresh command, without going through the copy constructor, so a
// field added to the class must be added here as well.
std::unique_ptr<CCommand> CChangeFoG::Clone(const CString&) const
{
    auto clone = std::make_unique<CChangeFoG>();
    clone->m_country = m_country;
    clone->m_government = m_government;
    return clone;
}

CExecuteRebelAcceptanceCommand::CExecuteRebelAcceptanceCommand() : CCommand(kType), m_scope(0)
{
}

CExecuteRebelAcceptanceCommand::CExecuteRebelAcceptanceCommand(const CEventScope& scope)
    : CCommand(kType), m_scope(scope)
{
    m_scope.MakeOwnOrigin();
}

// Written out because the copied scope needs MakeOwnOrigin; the default copy constructor would
// leave that step out. Clone relies on this.
CExecuteRebelAcceptanceCommand::CExecuteRebelAcceptanceCommand(const CExecuteRebelAcceptanceCommand& other)
    : CCommand(other), m_scope(other.m_scope)
{
    m_scope.MakeOwnOrigin();
}

void CExecuteRebelAcceptanceCommand::WriteFields(CTokenWriter& writer)
{
    CCommand::WriteFields(writer);
    writer.WriteObject(kKeywordScope, m_scope);
}

void CExecuteRebelAcceptanceCommand::ReadField(CTokenReader& reader, int key)
{
    // Only an opening brace starts a scope object. The scope key with any other value goes to the
    // base class, and the scope stays as it was.
    if (key == kKeywordScope && reader.GetValue().type == kTokenOpenBrace) {
        reader.ReadObject(&m_scope);
        m_scope.MakeOwnOrigin();
    } else {
        CCommand::ReadField(reader, key);
    }
}

bool CExecuteRebelAcceptanceCommand::IsValid()
{
    const CCountryTag& country = m_scope.GetOwnCountry();
    return FindRebelFaction(m_scope.GetRebelFaction()) && GetCommandCountry(country) && country.IsReal();
}

bool CExecuteRebelAcceptanceCommand::IsAllowedFrom(const CCommandSender& sender)
{
    return ControlsCountry(sender, m_scope.GetOwnCountry());
}

void CExecuteRebelAcceptanceCommand::Execute()
{
    if (!IsValid())
        return;
    const CCountryTag& country = m_scope.GetOwnCountry();
    const CRebelFaction& faction = *FindRebelFaction(m_scope.GetRebelFaction());
    const char* type = IsLocalPlayerCountry(country) ? "REBELACCEPTANCEUS" : "REBELACCEPTANCEOTHER";
    CMessageHandler::GetInstance().ShowMessageOfType(
        type, country, kNullCountryTag, {{"COUNTRY", country.GetName()}, {"REBELS", faction.GetName()}});
    m_scope.ReseedRandom();
    GetCommandCountry(country)->SetLastRebelAcceptance();
}

std::unique_ptr<CCommand> CExecuteRebelAcceptanceCommand::Clone(const CString&) const
{
    return std::make_unique<CExecuteRebelAcceptanceCommand>(*this);
}
