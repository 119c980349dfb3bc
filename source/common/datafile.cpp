/*
 * Opens text data files and walks their entries, reporting bad data and reading on. NextBlockEntry
 * stops on an entry's opening brace, so the caller must read or skip that block before asking for
 * the next one. Problems found here are reported through LogDataError.
 */
#include "source/common/datafile.h"

#include "morvanelib/tokens/lexer.h"
#include "morvanelib/tokens/textlexer.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/game/gamestate.h"

std::unique_ptr<CTokenReader> OpenDataFile(const CString& path)
{
    return std::make_unique<CTokenReader>(new CTextLexer(path), CString("UNNAMED_SESSION"));
}

bool NextBlockEntry(CTokenReader& reader)
{
    CLexer& lexer = *reader.GetLexer();
    for (;;) {
        lexer.Peek();
        const int type = lexer.GetToken().type;
        if (type == kTokenEnd)
            return false;
        if (type == kTokenCloseBrace) {
            // The brace was only peeked at; unless it is taken, the loop would meet it again
            // forever.
            lexer.NextToken();
            LogDataError(reader, "unmatched '}'");
            continue;
        }
        reader.NextKey();
        // An entry without a block is reported here, and the loop goes on to the next one.
        if (ExpectBlock(reader))
            return true;
    }
}

bool ExpectBlock(CTokenReader& reader)
{
    if (reader.GetValue().type == kTokenOpenBrace)
        return true;
    LogDataError(reader, CString("'") + reader.GetKey().text + "' without a block");
    return false;
}

void ReadDataBlock(CTokenReader& reader, CPersistent& object)
{
    if (ExpectBlock(reader))
        reader.ReadObject(&object);
}

void LogDataError(CTokenReader& reader, const CString& problem)
{
    reader.LogProblem(problem);
}

void RejectValue(CTokenReader& reader, const CString& problem)
{
    LogDataError(reader, problem);
    if (IsReadingSaveGame())
        reader.SkipUnexpected();
    else
        reader.SkipValue();
}
