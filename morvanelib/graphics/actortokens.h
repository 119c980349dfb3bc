#pragma once

#include "morvanelib/tokens/tokenreader.h"

struct CNodeTransform;

// The actor and motion files' shared pieces of reading.

// Reads "position", "rotation" (made unit length) or "scale" into the pose;
// false, reading nothing, for any other key.
bool ReadPoseField(CTokenReader& reader, int key, CNodeTransform& pose);

// One block of the kind, read from the reader's next value.
template <class TBlock>
TBlock ReadBlock(CTokenReader& reader)
{
    TBlock block;
    reader.ReadObject(&block);
    return block;
}
