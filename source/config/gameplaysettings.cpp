/*
 * Keeps difficulty and cheats, and exchanges them as one integer list: difficulty first, then a 1
 * only when cheats are on.
 */
#include "source/config/gameplaysettings.h"

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"

void CGamePlaySettings::WriteFields(CTokenWriter& writer)
{
    writer.WriteIntVector(kKeywordSetgameplayoptions, GetOptions());
}

void CGamePlaySettings::ReadField(CTokenReader& reader, int key)
{
    if (key != kKeywordSetgameplayoptions || reader.GetValue().type != kTokenOpenBrace) {
        reader.SkipValue();
        return;
    }
    CArray<int> options;
    reader.ReadIntVectorAppend(options);
    SetOptions(options);
}

void CGamePlaySettings::SetOptions(const CArray<int>& options)
{
    if (options.GetSize() == 0)
        return;
    // The list {1, 1} asks for difficulty 1 with cheats; {1} turns cheats off. An empty list
    // changes nothing.
    SetDifficulty(options.GetAt(0));
    m_cheats = options.GetSize() > 1 && options.GetAt(1) == 1;
}

CArray<int> CGamePlaySettings::GetOptions() const
{
    CArray<int> options;
    options.Add(m_difficulty);
    if (m_cheats)
        options.Add(1);
    return options;
}

void CGamePlaySettings::SetDifficulty(int difficulty)
{
    // An out-of-range value is ignored and the previous difficulty stays.
    if (difficulty >= kEasiest && difficulty <= kHardest)
        m_difficulty = difficulty;
}
