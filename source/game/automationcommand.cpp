/*
 * Carries one change of a player's AI delegation as a command: its fields are written and read by
 * keyword, checked, and applied to the player's record. IsAllowedFrom ties the command to its
 * sender, while IsValid ties its values to the current game state. Execute asks IsValid again
 * before it changes anything, then has the country's AI apply the flags.
 */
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
        // Keys not handled here belong to the base class, whose fields WriteFields writes first.
        CCommand::ReadField(reader, key);
        break;
    }
}

// The player must still hold the country when the command runs: a
// controller change may come between posting and running.
namespace
{

bool IsMilitaryLevel(int value)
{
    return value == 0 || value == 1 || value == 2 || value == 3 || value == CPlayer::kNoDelegation;
}

bool IsAreaValue(int area, int value)
{
    // The military area is tested first because its number equals kAreaCount and would fail the
    // range check below. Area 7 with value 3 passes, area 6 with value 1 passes, area 2 with value
    // 3 does not.
    if (area == CSetAutomationCommand::kMilitaryLevelArea)
        return IsMilitaryLevel(value);
    return area >= 0 && area < CSetAutomationCommand::kAreaCount && (value == 0 || value == 1);
}

} // namespace

bool CSetAutomationCommand::IsValid()
{
    if (!IsAreaValue(m_area, m_value))
        return false;
    // A null tag is let through here; the last check then accepts it only for a player who holds
    // no country.
    if (!m_country.IsNull() && GetCommandCountry(m_country) == nullptr)
        return false;
    const CPlayer& player = GetCurrentGameState().FindPlayer(m_machineId);
    // FindPlayer returns a reference, so a miss has to show in the record itself. The test against
    // -1 also rejects a command whose own machine id was left at its default.
    return player.machineId != -1 && player.machineId == m_machineId && player.tag == m_country;
}

bool CSetAutomationCommand::IsAllowedFrom(const CCommandSender& sender)
{
    return sender.machineId == m_machineId && (m_country.IsNull() || SenderHoldsCountry(sender, m_country));
}

void CSetAutomationCommand::Execute()
{
    if (!IsValid())
        return;
    CPlayer& player = GetCurrentGameState().FindPlayer(m_machineId);
    if (m_area == kMilitaryLevelArea)
        player.delegationLevel = m_value;
    else
        player.SetAutomationFlag(m_area, m_value);
    // With a null tag the record is changed but there is no AI to tell.
    CCountry* country = m_country.IsNull() ? nullptr : GetCommandCountry(m_country);
    if (CKovAI* ai = country ? country->GetAI() : nullptr)
        ai->ApplyAutomationFlags();
    CKovIdler* idler = GetCurrentIdler();
    // Other machines update the record too, but only the player's own has a panel to reopen.
    if (idler != nullptr && m_machineId == GetLocalMachineId())
        idler->RequestPanelReopen();
}

std::unique_ptr<CCommand> CSetAutomationCommand::Clone(const CString&) const
{
    return std::make_unique<CSetAutomationCommand>(*this);
}
