#pragma once

#include <cstdint>

#include "morvanelib/core/random.h"

class CByteBuffer;

// A generator's whole state as a save keeps it under
// "random_state": its index, its words and a check of both, each 32-bit
// word least significant byte first. A load puts it in place instead of
// replaying every draw since the seed.
CByteBuffer EncodeRandomState(const CSimpleRandom& generator);
// False, leaving the generator as it was, for bytes of another length, a
// failed check or an index outside the words.
bool DecodeRandomState(const CByteBuffer& bytes, CSimpleRandom& generator);
// Why the saved bytes cannot be a generator's state after `count` draws
// (null when they can, and then the state is in `generator`): they are
// damaged, or their place in the words is another count's.
const char* DecodeRandomStateAt(const CByteBuffer& bytes, int64_t count, CSimpleRandom& generator);
