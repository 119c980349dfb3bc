#pragma once

#include <vector>

#include "morvanelib/core/point.h"
#include "morvanelib/core/string.h"

class CMap;
class CKovMapCache;

// What the border cells read of the world: the province-id raster and, per
// province, its kind, first region, fog and controller.
class CBorderRaster
{
public:
    virtual ~CBorderRaster() = default;
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    // 0 outside the raster.
    virtual int GetProvinceIdAt(int x, int y) const = 0;
    // Whether the id names a province; pixels of other ids are missing.
    virtual bool HasProvince(int id) const = 0;
    virtual bool IsLand(int id) const = 0;
    // -1 for a province without regions, so that two such count as one.
    virtual int GetFirstRegion(int id) const = 0;
    // The four low bits of the map cache's byte of the pixel; 0 outside.
    virtual int GetLineBits(int x, int y) const = 0;
    // The player's fog of war hides the province.
    virtual bool IsFogged(int id) const = 0;
    // Equal for provinces of one controller.
    virtual int GetController(int id) const = 0;
    // Whether the pixel's terrain is water.
    virtual bool IsWater(int x, int y) const = 0;
    // The game's fog-of-war switch.
    virtual bool IsFogOfWarOn() const = 0;
};

// For each province id, its pixels with a side pixel of another id (or
// outside the raster), row by row.
std::vector<std::vector<CPoint<int>>> CollectBorderPixelLists(const CBorderRaster& raster);

// The world map, its map cache and the current game's provinces as the
// border cells see them; the per-province facts that never change are
// taken once.
class CMapBorderRaster : public CBorderRaster
{
public:
    // The cache may be null: no pixel then has line bits.
    CMapBorderRaster(const CMap& map, const CKovMapCache* cache);

    int GetWidth() const override { return m_width; }
    int GetHeight() const override { return m_height; }
    int GetProvinceIdAt(int x, int y) const override;
    bool HasProvince(int id) const override;
    bool IsLand(int id) const override;
    int GetFirstRegion(int id) const override;
    int GetLineBits(int x, int y) const override;
    bool IsFogged(int id) const override;
    int GetController(int id) const override;
    bool IsWater(int x, int y) const override;
    bool IsFogOfWarOn() const override;

private:
    bool InRange(int id) const { return id > 0 && id < static_cast<int>(m_exists.size()); }

    const CMap& m_map;
    const CKovMapCache* m_cache;
    int m_width;
    int m_height;
    std::vector<bool> m_exists;
    std::vector<bool> m_land;
    std::vector<int> m_firstRegion;
};
