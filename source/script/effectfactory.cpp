#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/script/effect.h"

namespace
{

void LogUnknownEffect(CTokenReader& reader)
{
    CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Unknown effect-type '" << reader.GetKey().text << "' in "
                                              << reader.GetFileName() << " near line " << reader.GetLineNumber()
                                              << "\n";
}

} // namespace

void CEffect::HandleToken(CTokenReader& reader, int)
{
    LogUnknownEffect(reader);
    reader.SkipValue();
}
