#pragma once

#include <cstdint>

#include "morvanelib/core/string.h"
#include "morvanelib/tokens/cid.h"

class CTokenReader;
class CTokenWriter;

// Names the client object that is to receive an answer. Only the id
// travels; the server copies the reference from a request into its answer.
struct CMetaserverHandlerRef
{
    // For the building side's own use; 0 once read.
    std::uintptr_t word = 0;
    CID id;
    // The connection the reference was read from.
    CString connectionName;

    // The reference to the object registered under that id.
    static CMetaserverHandlerRef Of(const CID& id)
    {
        CMetaserverHandlerRef reference;
        reference.id = id;
        return reference;
    }

    // key = { id = n type = t } and a line break.
    void Write(CTokenWriter& writer, int key) const;
    void Read(CTokenReader& reader);
};
