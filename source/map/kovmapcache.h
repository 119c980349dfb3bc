#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "morvanelib/core/point.h"
#include "morvanelib/core/string.h"

class CMap;

// The map renderer's cache "cache/map.bin": the corner marks of every pixel
// (cornergrid.h) and the pixels whose river-map value is 0. Building them
// scans the whole map, so they are kept in the file and rebuilt only when a
// map file is newer, or the file cannot be read.
class CKovMapCache
{
public:
    // Reads the file, or builds the cache and writes it; ready on return.
    // The process-wide map must exist.
    CKovMapCache();
    CKovMapCache(const CKovMapCache&) = delete;
    CKovMapCache& operator=(const CKovMapCache&) = delete;
    ~CKovMapCache();

    void Build();
    // Failures are ignored: the cache is then built again at the next start.
    void Write() const;
    // False, with nothing kept, when the file cannot be read, is not a map
    // cache of this version or does not fit the map's size.
    bool Read();
    void Clear();
    void ClearPixelList() { m_riverZeroPixels.clear(); }

    // Whether the terrain type of the pixel's terrain colour is water; false
    // outside the terrain map and for colours without an entry.
    bool IsWaterAt(int x, int y) const;

    // gridWidth x gridHeight bytes, row by row: one column and one row more
    // than the map.
    const std::vector<std::uint8_t>& GetCornerGrid() const { return m_cornerGrid; }
    int GetGridWidth() const { return m_gridWidth; }
    int GetGridHeight() const { return m_gridHeight; }
    const std::vector<CPoint<int>>& GetRiverZeroPixels() const { return m_riverZeroPixels; }
    const CString& GetPath() const { return m_path; }
    // The file counted as up to date but could not be read, so it was rebuilt.
    bool WasRebuiltAfterReadFailure() const { return m_rebuiltAfterReadFailure; }

private:
    const CMap* m_map;
    std::vector<std::uint8_t> m_cornerGrid;
    std::vector<CPoint<int>> m_riverZeroPixels;
    int m_gridWidth;
    int m_gridHeight;
    CString m_path;
    bool m_rebuiltAfterReadFailure = false;
};

// The river pixels and the corner grid of gridSize bytes from the bytes of
// "cache/map.bin"; false, leaving both as they were, for bytes of another
// kind, version or size.
bool ParseMapCache(const std::uint8_t* bytes, std::size_t size, std::size_t gridSize,
                   std::vector<CPoint<int>>& riverZeroPixels, std::vector<std::uint8_t>& cornerGrid);

// The cache of the renderer being built; null when there is none.
CKovMapCache* GetKovMapCache();
