#include "source/economy/technologylevelentry.h"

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
bool ParseEntry(CToken& levelToken, CToken& progressToken, int& level, CFixedPoint& progress)
{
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
    // Entries past the two are only counted: such a block is refused whole.
    CToken values[2];
    int count = 0;
    reader.ReadEachString([&](const CToken& value) {
        if (count < 2)
            values[count].CopyFrom(value);
        ++count;
    });
    int readLevel = 0;
    CFixedPoint readProgress;
    if (count != 2 || !ParseEntry(values[0], values[1], readLevel, readProgress)) {
        LogBadEntry(reader);
        return false;
    }
    level = readLevel;
    progress = readProgress;
    return true;
}
