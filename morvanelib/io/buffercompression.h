#pragma once

class CByteBuffer;

// Whole-buffer bzip2 packing of what is sent between machines (the save game
// for a joining player). Both append to the destination and return true, or
// return false and leave it unchanged: on data that is not one sound bzip2
// stream, and on a result of more than 50000000 bytes.
bool CompressBuffer(const CByteBuffer& source, CByteBuffer& destination);
bool DecompressBuffer(const CByteBuffer& source, CByteBuffer& destination);
