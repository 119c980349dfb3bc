/*
 * Fallback for keys no derived factory takes: skips the value, answers 0 or null.
 */
#include "morvanelib/tokens/factory.h"

#include "morvanelib/tokens/tokenreader.h"

int CFactory::CreateEx(CTokenReader& reader, int, int)
{
    reader.SkipUnexpected();
    return 0;
}

CPersistent* CFactory::Create(CTokenReader& reader, int)
{
    reader.SkipUnexpected();
    return nullptr;
}
