/*
 * Carries out the commands that steer a session: pausing, starting, quitting, autosaving and
 * setting the random seed. Pause, start and autosave only hand a request to the current idler and
 * do nothing when there is none, while the seed command sets the generators itself. Commands with
 * fields write and read them under matching keys and pass unknown keys to the base class.
 */
#include "source/game/controlcommands.h"

#include "morvanelib/core/random.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/app/kovidler.h"
#include "source/game/commandauthority.h"
#include "source/game/gamestate.h"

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
    writer.WriteInt(kKeywordHostClock, m_hostClockTenths);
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
    case kKeywordHostClock:
        reader.ReadInt(m_hostClockTenths);
        break;
    default:
        CCommand::ReadField(reader, key);
        break;
    }
}

void CPauseGame::Execute()
{
    CKovIdler* idler = GetCurrentIdler();
    // With m_option set, the command is dropped if the game is already paused, so it cannot
    // disturb a pause in force.
    if (idler == nullptr || (m_option && idler->IsPaused()))
        return;
    idler->OnPauseCommand(m_value, m_name, GetHostClock());
}

// Puts the time into the command on admission, so that Execute hands on the carried value instead
// of asking each machine's own clock.
void CPauseGame::OnAdmitted()
{
    SetHostClock(GetTimeInSeconds());
}

std::unique_ptr<CCommand> CPauseGame::Clone(const CString&) const
{
    return std::make_unique<CPauseGame>(*this);
}

void CStartGame::Execute()
{
    if (CKovIdler* idler = GetCurrentIdler())
        idler->RequestStart();
}

std::unique_ptr<CCommand> CStartGame::Clone(const CString&) const
{
    return std::make_unique<CStartGame>(*this);
}

std::unique_ptr<CCommand> CQuit::Clone(const CString&) const
{
    return std::make_unique<CQuit>(*this);
}

void CSetRandomSeed::WriteFields(CTokenWriter& writer)
{
    CCommand::WriteFields(writer);
    writer.WriteInt(kKeywordSeed, m_seed);
    // The count is split over two keys: its low part goes here, the rest through WriteHigh.
    writer.WriteInt(kKeywordCount, m_count.low);
    m_count.WriteHigh(writer);
}

void CSetRandomSeed::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordSeed:
        reader.ReadInt(m_seed);
        break;
    case kKeywordCount:
        reader.ReadInt(m_count.low);
        break;
    case kKeywordCountHigh:
        m_count.ReadHigh(reader);
        break;
    default:
        CCommand::ReadField(reader, key);
        break;
    }
}

void CSetRandomSeed::Execute()
{
    SetGlobalRandomSeed(m_seed);
    SetGlobalRandomCount(m_count.Get());
    // Follows the seed and the count, so that it finds both already set.
    ResyncGlobalRandom();
    // A new game's AI choices follow the game's seed, not the clock, so that
    // one seed plays one game; a loaded game goes on with the AI's generator
    // as its save holds it, as every machine loaded it.
    if (!GetCurrentGameState().IsLoadedFromSave())
        GetCurrentGameState().GetAIRandom().Seed(m_seed);
    // Comes last, so that the new seed and count, and a new game's AI generator, are in place
    // before anything is recorded.
    GetCurrentGameState().RecordSyncWords();
}

std::unique_ptr<CCommand> CSetRandomSeed::Clone(const CString&) const
{
    return std::make_unique<CSetRandomSeed>(*this);
}

void CAutosave::WriteFields(CTokenWriter& writer)
{
    CCommand::WriteFields(writer);
    writer.WriteBool(kKeywordStart, m_start);
}

void CAutosave::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordStart)
        reader.ReadBool(m_start);
    else
        CCommand::ReadField(reader, key);
}

void CAutosave::Execute()
{
    // Only leaves the flag with the idler; no save is written here.
    if (CKovIdler* idler = GetCurrentIdler())
        idler->SetAutosaveRequest(m_start);
}

std::unique_ptr<CCommand> CAutosave::Clone(const CString&) const
{
    return std::make_unique<CAutosave>(*this);
}

bool CPauseGame::IsAllowedFrom(const CCommandSender& sender)
{
    // The host may send any pause. Another sender needs m_value false and a player name that
    // belongs to it, so its forced pause is refused even under its own name.
    return IsHostSender(sender) || (!m_value && IsPlayerOfSender(sender, m_name));
}
