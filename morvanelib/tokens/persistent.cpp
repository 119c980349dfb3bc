#include "morvanelib/tokens/persistent.h"

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/log/printabletext.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"

void CPersistent::Write(CTokenWriter& writer)
{
    writer.BeginBlock();
    WriteFields(writer);
    writer.EndBlock();
}

namespace
{

// Kept out of Read, which runs for every block: the log stream's room on
// the stack made each nested Read's frame ten times as large, and the whole
// read measurably slower.
[[gnu::noinline]] void LogReadErrors(const CTokenReader& reader)
{
    CLogStream(__FILE__, __LINE__, LOG_MORVANE_ERROR)
        << "Error: \"" << PrintableText(reader.GetErrorText()) << "\" in file: \"" << reader.GetFileName()
        << "\".\n";
}

} // namespace

// Every block that ends after an error logs all errors so far: the reader
// keeps them until it is deleted.
void CPersistent::Read(CTokenReader& reader)
{
    CLexer& lexer = *reader.GetLexer();
    for (;;)
    {
        lexer.Peek();
        const int type = lexer.GetToken().type;
        if (type == kTokenCloseBrace || type == kTokenEnd)
            break;
        reader.NextKey();
        ReadField(reader, reader.GetKey().type);
    }
    lexer.NextToken();
    if (reader.IsOk())
    {
        AfterRead();
        return;
    }
    LogReadErrors(reader);
}

void CPersistent::ReadField(CTokenReader& reader, int)
{
    reader.SkipUnexpected();
}
