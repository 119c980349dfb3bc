#include "source/config/gameplaysettings.h"

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"

void CGamePlaySettings::WriteFields(CTokenWriter& writer)
{
    CArray<int> options;
    options.Add(m_difficulty);
    writer.WriteIntVector(kKeywordSetgameplayoptions, options);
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
    if (options.GetSize() > 0)
        SetDifficulty(options.GetAt(0));
}

void CGamePlaySettings::SetDifficulty(int difficulty)
{
    if (difficulty >= kEasiest && difficulty <= kHardest)
        m_difficulty = difficulty;
}
