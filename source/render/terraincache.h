#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "morvanelib/core/point.h"
#include "morvanelib/core/string.h"
#include "source/render/beachmanager.h"
#include "source/render/terrainquad.h"

class CGraphicsDevice;

// The byte forms of the renderer's cache files, apart from the files and the
// device, so that tests and the fuzzer reach them. Integers are 32-bit
// little-endian.

// A decompressed quad cache holds at most this many bytes.
inline constexpr std::size_t kQuadCacheBufferBytes = 1500000;
// 16-bit indices reach this many vertices.
inline constexpr int kMostCachedVertices = 65536;

// Per province id, the corner pixels its mesh was built with.
using CCornerCache = std::vector<std::vector<CPoint<int>>>;

// The 68 bytes of "quad_format.bin".
std::vector<std::uint8_t> MakeQuadFormatBytes();
// Whether a format file's bytes (those of a short file only as far as they
// go) name the layouts of today; the fourth element of the second list is
// not compared.
bool IsQuadFormatCurrent(const std::uint8_t* data, std::size_t size);

// Sections A to F of a quad cache, from the meshes' kept bytes.
std::vector<std::uint8_t> SerializeQuadCache(const CTerrainQuad& quad, const std::vector<WavePixel>& waves,
                                             int terrainCount);

// What a quad cache may hold for the quad it is read into.
struct CQuadCacheLimits
{
    int terrainCount = 0;
    int provinceCount = 0;
    // The province mesh's vertices before the read, which index lists
    // index when the cache brings no vertices of its own.
    int provinceVertexCount = 0;
};

// A quad cache read and checked, not yet on the device. An empty byte list
// is a section the read leaves as it was.
struct CQuadCacheContent
{
    std::vector<std::uint8_t> provinceVertices;
    std::vector<std::vector<std::uint8_t>> terrainIndices;
    std::vector<std::vector<std::uint8_t>> provinceIndices;
    std::vector<std::uint8_t> borderIndices;
    std::vector<std::uint8_t> borderVertices;
    std::vector<std::uint8_t> shoreVertices;
    std::vector<std::uint8_t> shoreIndices;
    std::vector<WavePixel> waves;
};

// False, with the reason, when a count runs past the bytes, is no whole
// number of its items, or an index or list lies outside what it refers to.
bool ParseQuadCache(const std::uint8_t* data, std::size_t size, const CQuadCacheLimits& limits,
                    CQuadCacheContent& content, std::string& reason);
// Puts the sections into the quad's meshes; the waves stay in the content.
void ApplyQuadCache(const CQuadCacheContent& content, CGraphicsDevice& device, CTerrainQuad& quad);

// The ".bin" and, beside it, the ".bin.gz" of the same bytes; a file that
// cannot be opened is skipped.
void WriteQuadCacheFiles(const CString& path, const std::vector<std::uint8_t>& bytes);
// Inflates the ".bin.gz" into the buffer and checks it; false when it is
// missing, unreadable, longer than kQuadCacheBufferBytes or broken.
bool ReadQuadCacheFile(const CString& path, std::vector<std::uint8_t>& buffer, const CQuadCacheLimits& limits,
                       CQuadCacheContent& content);

std::vector<std::uint8_t> SerializeCornerCache(const CCornerCache& corners);
// False, with the cache untouched, unless the file has one slot per
// province id and every slot's pairs within it.
bool ParseCornerCache(const std::uint8_t* data, std::size_t size, int provinceCount, CCornerCache& corners);
