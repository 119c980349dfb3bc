/*
 * Gives the border code its view of the map, partly copied and partly live. The CMapBorderRaster
 * constructor copies what stays fixed for each province into vectors indexed by id, while pixel
 * ids, terrain, fog and controllers are asked of the map or game again at each call. InRange
 * guards the id lookups, so id 0, negative ids and ids past the end get the neutral answer. The
 * map and its cache are held without ownership and must outlive the raster.
 */
#include "source/render/borderraster.h"

#include <map>

#include "source/game/gamestate.h"
#include "source/map/kovmapcache.h"
#include "source/map/map.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"
#include "source/map/region.h"
#include "source/map/terrain.h"

std::vector<std::vector<CPoint<int>>> CollectBorderPixelLists(const CBorderRaster& raster)
{
    std::vector<std::vector<CPoint<int>>> lists;
    for (int y = 0; y < raster.GetHeight(); ++y)
    {
        for (int x = 0; x < raster.GetWidth(); ++x)
        {
            const int id = raster.GetProvinceIdAt(x, y);
            if (id <= 0)
                continue;
            // Outside the raster the id is 0, which equals no id that gets this far, so pixels at
            // the map's rim are listed too: one at x = 0 fails the x - 1 test.
            if (raster.GetProvinceIdAt(x + 1, y) == id && raster.GetProvinceIdAt(x - 1, y) == id &&
                raster.GetProvinceIdAt(x, y + 1) == id && raster.GetProvinceIdAt(x, y - 1) == id)
                continue;
            // The index is the id itself, so a first pixel of id 7 makes eight lists. Ids without
            // border pixels keep an empty list or lie past the end.
            if (id >= static_cast<int>(lists.size()))
                lists.resize(id + 1);
            lists[id].push_back({x, y});
        }
    }
    return lists;
}

CMapBorderRaster::CMapBorderRaster(const CMap& map, const CKovMapCache* cache)
    : m_map(map), m_cache(cache), m_width(map.GetMapWidth()), m_height(map.GetMapHeight())
{
    std::map<const CRegion*, int> regionIndex;
    for (const auto& region : map.GetRegions())
        regionIndex.emplace(region.get(), static_cast<int>(regionIndex.size()));
    // Slot 0 exists but is never filled, and ids without a province or template keep the defaults
    // set here.
    const int count = std::max(map.GetNumProvinces(), 0);
    m_exists.assign(count, false);
    m_land.assign(count, false);
    m_firstRegion.assign(count, -1);
    for (int id = 1; id < count; ++id)
    {
        const CProvince* province = map.GetProvince(id);
        const CProvinceTemplate* shape = map.GetProvinceTemplate(id);
        if (!province || !shape)
            continue;
        m_exists[id] = true;
        m_land[id] = shape->IsLand();
        if (const auto* first = province->GetRegions().GetHead())
        {
            // A region the map doesn't list gives -1, the same as having no region.
            const auto found = regionIndex.find(first->value);
            m_firstRegion[id] = found == regionIndex.end() ? -1 : found->second;
        }
    }
}

int CMapBorderRaster::GetProvinceIdAt(int x, int y) const
{
    return m_map.GetProvinceIdAt(x, y);
}

bool CMapBorderRaster::HasProvince(int id) const
{
    return InRange(id) && m_exists[id];
}

bool CMapBorderRaster::IsLand(int id) const
{
    return InRange(id) && m_land[id];
}

int CMapBorderRaster::GetFirstRegion(int id) const
{
    return InRange(id) ? m_firstRegion[id] : -1;
}

int CMapBorderRaster::GetLineBits(int x, int y) const
{
    // The bounds are the cache grid's own, not the raster's.
    if (!m_cache || x < 0 || y < 0 || x >= m_cache->GetGridWidth() || y >= m_cache->GetGridHeight())
        return 0;
    const std::size_t at = static_cast<std::size_t>(y) * m_cache->GetGridWidth() + x;
    const std::vector<std::uint8_t>& grid = m_cache->GetCornerGrid();
    return at < grid.size() ? grid[at] & 0x0F : 0;
}

bool CMapBorderRaster::IsFogged(int id) const
{
    const CProvince* province = InRange(id) ? m_map.GetProvince(id) : nullptr;
    return province && province->IsHiddenByFogOfWar();
}

int CMapBorderRaster::GetController(int id) const
{
    // Controllers change during play, so this is not copied at construction.
    const CProvince* province = InRange(id) ? m_map.GetProvince(id) : nullptr;
    return province ? province->GetController().GetIndex() : 0;
}

bool CMapBorderRaster::IsWater(int x, int y) const
{
    const CTerrainGraphical* entry = m_map.GetTerrainByColourIndex(m_map.GetTerrainIndexAt(x, y));
    return entry && entry->GetTerrain() && entry->GetTerrain()->IsWater();
}

bool CMapBorderRaster::IsFogOfWarOn() const
{
    return GetCurrentGameState().IsFogOfWar();
}
