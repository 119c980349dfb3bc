/*
 * Writes a handler reference as one keyed id and, on reading, replaces all its fields, taking the
 * connection name from the reader's session.
 */
#include "morvanelib/lobby/metaserverhandlerref.h"

#include "morvanelib/tokens/token.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"

void CMetaserverHandlerRef::Write(CTokenWriter& writer, int key) const
{
    writer.WriteKeyID(key, id);
    writer.WriteTokenId(kTokenLineBreak);
}

void CMetaserverHandlerRef::Read(CTokenReader& reader)
{
    id = reader.ReadID();
    word = 0;
    connectionName = reader.GetSessionName();
}
