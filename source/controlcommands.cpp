/*
 * Carries a pause request between machines: the fields are written under numeric keys, read back
 * by the same keys, and handed to the current idler when the command executes. The sender check
 * reads the same player name that Execute passes on, so a request is judged by the name it acts
 * under.
 */
#include "source/controlcommands.h"

#include "morvanelib/tokenreader.h"
#include "morvanelib/tokenwriter.h"
#include "source/commandauthority.h"
#include "source/kovidler.h"

namespace
{

constexpr int kKeywordName = 26;
constexpr int kKeywordValue = 621;
constexpr int kKeywordOption = 748;

} // namespace

CPauseGame::CPauseGame(const CString& playerName, bool forced, bool onlyWhenRunning)
    : CCommand(kType), m_name(playerName), m_value(forced), m_option(onlyWhenRunning)
{
}

void CPauseGame::WriteFields(CTokenWriter& writer)
{
    CCommand::WriteFields(writer);
    writer.WriteString(kKeywordName, m_name);
    writer.WriteBool(kKeywordValue, m_value);
    writer.WriteBool(kKeywordOption, m_option);
}

void CPauseGame::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordName:
        reader.ReadString(m_name);
        break;
    case kKeywordValue:
        reader.ReadBool(m_value);
        break;
    case kKeywordOption:
        reader.ReadBool(m_option);
        break;
    default:
        CCommand::ReadField(reader, key);
        break;
    }
}

void CPauseGame::Execute()
{
    CKovIdler* idler = GetCurrentIdler();
    // When m_option is set and the game is already paused, the command ends here, so Pause is not
    // called a second time with another name or forced flag.
    if (idler == nullptr || (m_option && idler->IsPaused()))
        return;
    idler->Pause(m_value, m_name);
}

std::unique_ptr<CCommand> CPauseGame::Clone(const CString&) const
{
    return std::make_unique<CPauseGame>(*this);
}

bool CPauseGame::IsAllowedFrom(const CCommandSender& sender)
{
    return IsHostSender(sender) || IsPlayerOfSender(sender, m_name);
}
