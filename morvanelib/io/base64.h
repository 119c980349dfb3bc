#pragma once

// Base64 of the standard alphabet with "=" padding, over buffers the caller
// owns and sizes: no line breaks and no terminating zero are written.

// The characters Base64Encode writes for n bytes: ((n + 2) / 3) * 4.
unsigned int Base64EncodedLength(unsigned int byteCount);

// Writes the characters of the bytes to output; returns how many. A null
// pointer throws std::runtime_error "Invalid parameter".
int Base64Encode(char* output, const unsigned char* input, unsigned int byteCount);

// Decodes whole groups of four characters, writing three bytes for each, so
// that output needs characterCount / 4 * 3 bytes; returns the count of data
// bytes, less the padding of each group. A count that is no multiple of 4 throws
// std::runtime_error "Invalid source, size is not a multiple of 4", a null
// pointer "Invalid parameter", both before anything is written. A character
// outside the alphabet decodes as the value 255.
int Base64Decode(unsigned char* output, const char* input, unsigned int characterCount);
