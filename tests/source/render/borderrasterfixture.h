/*
 * Serves small hand-written maps and province facts through the border raster interface. A pixel
 * query turns a digit character into a province id, and the id queries look that id up in the
 * facts given at construction, falling back to the defaults when it is not listed. Nothing is
 * cached, so a change to lines, facts or fog shows in the next query.
 */
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "source/render/borderraster.h"

// A raster given row by row, one digit a pixel (0 for no province), with
// its provinces' kinds, regions and controllers.
class CFixtureBorderRaster : public CBorderRaster
{
public:
    struct CProvinceFacts
    {
        bool land = true;
        int region = -1;
        int controller = 0;
        bool fogged = false;
    };

    CFixtureBorderRaster(std::vector<std::string> rows, std::map<int, CProvinceFacts> provinces)
        : m_rows(std::move(rows)), m_provinces(std::move(provinces))
    {
    }

    // Takes the width from the first row: there must be one, and no later row may be shorter, or
    // the pixel lookup reads past its end.
    int GetWidth() const override { return static_cast<int>(m_rows.front().size()); }
    int GetHeight() const override { return static_cast<int>(m_rows.size()); }
    int GetProvinceIdAt(int x, int y) const override
    {
        if (x < 0 || y < 0 || x >= GetWidth() || y >= GetHeight())
            return 0;
        return m_rows[y][x] - '0';
    }
    bool HasProvince(int id) const override { return m_provinces.count(id) > 0; }
    bool IsLand(int id) const override { return Facts(id).land; }
    int GetFirstRegion(int id) const override { return Facts(id).region; }
    int GetLineBits(int x, int y) const override
    {
        const auto found = m_lines.find({x, y});
        return found == m_lines.end() ? 0 : found->second;
    }
    bool IsFogged(int id) const override { return Facts(id).fogged; }
    int GetController(int id) const override { return Facts(id).controller; }
    // A pixel whose id has no facts is not water, although IsLand answers true for it by default.
    bool IsWater(int x, int y) const override { return HasProvince(GetProvinceIdAt(x, y)) && !IsLand(GetProvinceIdAt(x, y)); }
    bool IsFogOfWarOn() const override { return m_fogOfWar; }

    void SetLines(int x, int y, int bits) { m_lines[{x, y}] = bits; }
    // Throws std::out_of_range for an id not given at construction.
    CProvinceFacts& Province(int id) { return m_provinces.at(id); }
    bool m_fogOfWar = false;

private:
    CProvinceFacts Facts(int id) const
    {
        const auto found = m_provinces.find(id);
        return found == m_provinces.end() ? CProvinceFacts{} : found->second;
    }

    std::vector<std::string> m_rows;
    std::map<int, CProvinceFacts> m_provinces;
    std::map<std::pair<int, int>, int> m_lines;
};
