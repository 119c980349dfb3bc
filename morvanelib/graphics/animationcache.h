#pragma once

#include <cstdint>
#include <span>
#include <vector>

class CAnimationData;
class CString;

// The binary copy of an animation text file: a header ("QVRA", 'B', 0, 1,
// 4), the counts, speed, effect start frame and texture name, the first
// frame's indices and locator names, then each frame's locator matrices
// (column by column) and vertices. Every count is 16-bit, little-endian.
constexpr int kAnimationCacheCountLimit = 65535;

// False, with nothing made, when a count does not fit 16 bits or the frames
// differ in vertex count.
bool EncodeAnimationCache(const CAnimationData& data, std::vector<std::uint8_t>& bytes);
// False, the data left as it was, for another header, counts beyond the
// bytes, frames of another vertex count than the first, or bytes left over.
bool DecodeAnimationCache(std::span<const std::uint8_t> bytes, CAnimationData& data);

// The file forms of the two; false when the file cannot be written or read.
bool WriteAnimationCache(const CAnimationData& data, const CString& path);
bool ReadAnimationCache(const CString& path, CAnimationData& data);
