#include "source/economy/technologylevelentry.h"

#include "morvanelib/core/array.h"
#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/string.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/tokens/token.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"

namespace {

void LogBadEntry(const CTokenReader& reader)
{
    CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Bad technology entry '" << reader.GetKey().text << "' in "
                                              << reader.GetFileName() << ":" << reader.GetLineNumber() << "\n";
}

// "{ level progress }": two numbers, the level not negative.
bool ParseEntry(const CArray<CString>& values, int& level, CFixedPoint& progress)
{
    if (values.GetSize() != 2)
        return false;
    CToken levelToken;
    CToken progressToken;
    levelToken.SetString(values.GetAt(0));
    progressToken.SetString(values.GetAt(1));
    return levelToken.GetIntChecked(level) && level >= 0 && progressToken.ParseFixedPoint(progress);
}

} // namespace

void WriteTechnologyLevelEntry(CTokenWriter& writer, int keyId, int level, CFixedPoint progress)
{
    writer.WriteKey(keyId);
    writer.WriteTokenId(kTokenOpenBrace);
    CToken token;
    writer.WriteToken(token.SetInt(level));
    writer.WriteTokenId(kTokenSpace);
    // As a text reader delivers it, so that the binary form keeps the
    // thousandths exactly.
    token.SetFixedPoint(progress);
    token.type = kTokenNumber;
    writer.WriteValueToken(token);
    writer.WriteTokenId(kTokenCloseBrace);
    writer.WriteTokenId(kTokenLineBreak);
}

// The whole block is read before its values are taken, so that an entry cut
// short never reads the next entry's key as its own.
bool ReadTechnologyLevelEntry(CTokenReader& reader, int& level, CFixedPoint& progress)
{
    if (reader.GetValue().type != kTokenOpenBrace) {
        LogBadEntry(reader);
        return false;
    }
    CArray<CString> values;
    reader.ReadStringList(values);
    int readLevel = 0;
    CFixedPoint readProgress;
    if (!ParseEntry(values, readLevel, readProgress)) {
        LogBadEntry(reader);
        return false;
    }
    level = readLevel;
    progress = readProgress;
    return true;
}
