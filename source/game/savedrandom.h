#pragma once

#include "morvanelib/core/random.h"

class CByteBuffer;

// The shared generator's whole state as a save keeps it under
// "random_state": its index, its words and a check of both, each 32-bit
// word least significant byte first. A load puts it in place instead of
// replaying every draw since the seed.
CByteBuffer EncodeRandomState(const CSimpleRandom& generator);
// False, leaving the generator as it was, for bytes of another length, a
// failed check or an index outside the words.
bool DecodeRandomState(const CByteBuffer& bytes, CSimpleRandom& generator);
