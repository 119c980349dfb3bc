/*
 * Carries the request to end a country's mission. The country tag travels with the command, the
 * sender must control that country, and Execute checks the state again before it changes anything.
 * For the local player's country a message is shown first, then the mission is cancelled.
 */
#include "source/country/cancelmissioncommand.h"

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/app/messagehandler.h"
#include "source/common/fieldforms.h"
#include "source/country/country.h"
#include "source/country/countrymessages.h"
#include "source/game/commandauthority.h"

void CCancelMissionCommand::WriteFields(CTokenWriter& writer)
{
    CCommand::WriteFields(writer);
    WriteCountryTag(writer, kKeywordCountry, m_country);
}

void CCancelMissionCommand::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordCountry)
        m_country = ReadCountryTag(reader);
    else
        CCommand::ReadField(reader, key);
}

bool CCancelMissionCommand::IsValid()
{
    const CCountry* country = GetCommandCountry(m_country);
    return country && country->GetActiveMission().HasMission();
}

bool CCancelMissionCommand::IsAllowedFrom(const CCommandSender& sender)
{
    return ControlsCountry(sender, m_country);
}

void CCancelMissionCommand::Execute()
{
    // This also guards the dereference below: GetCommandCountry may give null, and IsValid has
    // ruled that out by then.
    if (!IsValid())
        return;
    CCountry& country = *GetCommandCountry(m_country);
    if (IsLocalPlayerCountry(m_country)) {
        // The name and description are read while the mission is still active, so the message has
        // to come before CancelMission.
        const CActiveMission& mission = country.GetActiveMission();
        CMessageHandler::GetInstance().ShowMessageOfType(
            "MISSIONCANCELUS", m_country, kNullCountryTag,
            {{"COUNTRY", country.GetLocalisedName()},
             {"MISSION", mission.GetName()},
             {"DESC", mission.GetDescriptionText()}});
    }
    country.CancelMission();
}

std::unique_ptr<CCommand> CCancelMissionCommand::Clone(const CString&) const
{
    return std::make_unique<CCancelMissionCommand>(*this);
}
