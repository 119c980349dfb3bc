#include "source/config/gameplaysettings.h"

#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/common/keywords.h"

void CGamePlaySettings::WriteFields(CTokenWriter& writer)
{
    CArray<int> options;
    options.Add(m_difficulty);
    writer.WriteIntVector(kKeywordSetGamePlayOptions, options);
}

void CGamePlaySettings::ReadField(CTokenReader& reader, int key)
{
    if (key != kKeywordSetGamePlayOptions || reader.GetValue().type != kTokenOpenBrace) {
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
