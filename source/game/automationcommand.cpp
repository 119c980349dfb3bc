#include "source/game/automationcommand.h"

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/ai/kovai.h"
#include "source/app/kovidler.h"
#include "source/common/fieldforms.h"
#include "source/country/country.h"
#include "source/game/commandauthority.h"
#include "source/game/gamestate.h"

CSetAutomationCommand::CSetAutomationCommand() : CCommand(kType) {}

CSetAutomationCommand::CSetAutomationCommand(const CCountryTag& country, int machineId, int area, int value)
    : CCommand(kType), m_country(country), m_machineId(machineId), m_area(area), m_value(value)
{
}

void CSetAutomationCommand::WriteFields(CTokenWriter& writer)
{
    CCommand::WriteFields(writer);
    WriteCountryTag(writer, kKeywordCountry, m_country);
    writer.WriteInt(kKeywordMachineid, m_machineId);
    writer.WriteInt(kKeywordArea, m_area);
    writer.WriteInt(kKeywordValue, m_value);
}

void CSetAutomationCommand::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordCountry:
        m_country = ReadCountryTag(reader);
        break;
    case kKeywordMachineid:
        reader.ReadInt(m_machineId);
        break;
    case kKeywordArea:
        reader.ReadInt(m_area);
        break;
    case kKeywordValue:
        reader.ReadInt(m_value);
        break;
    default:
        CCommand::ReadField(reader, key);
        break;
    }
}

// The player must still hold the country when the command runs: a
// controller change may come between posting and running.
bool CSetAutomationCommand::IsValid()
{
    if (m_area < 0 || m_area >= kAreaCount || (m_value != 0 && m_value != 1))
        return false;
    if (GetCommandCountry(m_country) == nullptr)
        return false;
    const CPlayer& player = GetCurrentGameState().FindPlayer(m_machineId);
    return player.machineId != -1 && player.machineId == m_machineId && player.tag == m_country;
}

bool CSetAutomationCommand::IsAllowedFrom(const CCommandSender& sender)
{
    return sender.machineId == m_machineId && SenderHoldsCountry(sender, m_country);
}

void CSetAutomationCommand::Execute()
{
    if (!IsValid())
        return;
    GetCurrentGameState().FindPlayer(m_machineId).SetAutomationFlag(m_area, m_value);
    if (CKovAI* ai = GetCommandCountry(m_country)->GetAI())
        ai->ApplyAutomationFlags();
    CKovIdler* idler = GetCurrentIdler();
    if (idler != nullptr && m_machineId == GetLocalMachineId())
        idler->RequestPanelReopen();
}

std::unique_ptr<CCommand> CSetAutomationCommand::Clone(const CString&) const
{
    return std::make_unique<CSetAutomationCommand>(*this);
}
