/*
 * Runs one game hour or one speed step on the running game, and carries the hour's seed and draw
 * count in token form. WriteFields splits the count over two keys, and ReadField rejoins it by key
 * in whatever order they come. Both Execute methods do nothing while no game runs.
 */
#include "source/game/clockcommands.h"

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/game/gametime.h"

bool IsCountFromAnother(const CDrawCount& count)
{
    // The bound is inclusive: 2^36 draws pass, 2^36 + 1 do not.
    return count.IsSound() && count.Get() <= kMostDrawsFromAnother;
}

void CHourlyTickCommand::WriteFields(CTokenWriter& writer)
{
    CCommand::WriteFields(writer);
    writer.WriteInt(kKeywordValue, m_value);
    writer.WriteInt(kKeywordRange, m_range.low);
    m_range.WriteHigh(writer);
}

void CHourlyTickCommand::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordRange:
        reader.ReadInt(m_range.low);
        break;
    case kKeywordCountHigh:
        m_range.ReadHigh(reader);
        break;
    case kKeywordValue:
        reader.ReadInt(m_value);
        break;
    default:
        CCommand::ReadField(reader, key);
        break;
    }
}

void CHourlyTickCommand::Execute()
{
    if (CGameTime* game = GetRunningGame())
        game->HourlyTick(m_value, m_range.Get());
}

std::unique_ptr<CCommand> CHourlyTickCommand::Clone(const CString&) const
{
    return std::make_unique<CHourlyTickCommand>(*this);
}

void CGameSpeedCommand::Execute()
{
    // The speed is read at execution, not at posting, so commands queued together build on each
    // other.
    if (CGameTime* game = GetRunningGame())
        game->SetGameSpeed(game->GetClock().GetSpeed() + m_step);
}

std::unique_ptr<CCommand> CIncreaseGameSpeedCommand::Clone(const CString&) const
{
    return std::make_unique<CIncreaseGameSpeedCommand>(*this);
}

std::unique_ptr<CCommand> CDecreaseGameSpeedCommand::Clone(const CString&) const
{
    return std::make_unique<CDecreaseGameSpeedCommand>(*this);
}
