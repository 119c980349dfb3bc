/*
 * Builds a random world map from a size, a province count and a seed. One CGenerator runs fixed
 * steps: noise gives heights, heights are split into land, open sea and lakes, seed pixels are
 * scattered over these groups and flooded into provinces, and then terrain, rivers, regions, links
 * and pressure zones are derived. The steps share per-pixel arrays, indexed like the world's own,
 * and a sorted list of seeds whose order fixes the province ids. Each step relies on what earlier
 * ones left in the members, so their order matters. Randomness comes from HashPixel and ValueNoise
 * called with the seed; the class keeps no running random state.
 */
#include "tools/worldgenerator.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/provinceflood.h"
#include "tools/world.h"

namespace {

// Shares of the pixels and of the provinces.
const double kLandShare = 0.4;
// Land is aimed at 40% of the pixels but 70% of the provinces, so land provinces are smaller than
// sea ones. With the default settings that is about 3355000 / 7000 = 479 pixels against 5033000 /
// 3000 = 1678.
const double kLandProvinceShare = 0.7;
// Water pieces at least this many times a sea province are open sea.
const int kOpenSeaProvinces = 8;
const int kRegionProvinces = 10;

class CGenerator
{
public:
    explicit CGenerator(const CWorldSettings& settings) : m_settings(settings)
    {
        // A width of 64 still gives MakeElevation a first spacing of 64 / 6 = 10, so at least one
        // layer of noise is added. The upper limit leaves room in the 16-bit ids for the extra
        // seeds that AddMissingSeeds may add; PlaceSeeds checks the real number.
        if (settings.width < 64 || settings.height < 64 || settings.provinces < 16 ||
            settings.provinces > 60000)
            throw std::runtime_error("the world must be at least 64 x 64 pixels with 16 to 60000 provinces");
        m_world.Resize(settings.width, settings.height);
        // With entry 0 in place, the size of the vector before a push_back is the id of the
        // province being added.
        m_world.provinces.resize(1);
    }

    // Moves the world out at the end, so a generator is good for one call.
    CWorld Generate()
    {
        MakeElevation();
        MakeLandAndWater();
        PlaceSeeds();
        Flood();
        PaintPixels();
        DrawRivers();
        AddRegions();
        AddAdjacencies();
        AddPressureZones();
        return std::move(m_world);
    }

private:
    int GetSize() const { return m_world.width * m_world.height; }

    // Each salt selects another noise field: 0 for heights, 1 to 3 for desert, marsh and forest.
    // Salts must stay below 16, or they run into the next seed's fields: seed 1 with salt 16 gives
    // 32, the same as seed 2 with salt 0.
    double Salted(int x, int y, int spacing, std::uint32_t salt) const
    {
        return ValueNoise(x, y, std::max(2, spacing), m_settings.seed * 16 + salt);
    }

    void MakeElevation()
    {
        m_elevation.resize(GetSize());
        for (int y = 0; y < m_world.height; ++y) {
            for (int x = 0; x < m_world.width; ++x) {
                double value = 0.0;
                double amplitude = 1.0;
                // Each layer has half the spacing and half the weight of the one before, so broad
                // shapes dominate and fine ones roughen the coasts. A width of 4096 gives eight
                // layers, with spacings 682, 341, 170, 85, 42, 21, 10 and 5.
                for (int spacing = m_world.width / 6; spacing >= 4; spacing /= 2) {
                    value += Salted(x, y, spacing, 0) * amplitude;
                    amplitude *= 0.5;
                }
                m_elevation[m_world.GetIndex(x, y)] = static_cast<float>(value);
            }
        }
        std::vector<float> sample;
        // Every seventh pixel is enough to estimate the levels and keeps the selection below
        // cheap.
        for (int index = 0; index < GetSize(); index += 7)
            sample.push_back(m_elevation[index]);
        // The value at rank share * (n - 1) of the sample. nth_element only reorders the sample,
        // so the later calls still choose among the same values.
        const auto quantile = [&](double share) {
            auto position = sample.begin() + static_cast<long>(share * (sample.size() - 1));
            std::nth_element(sample.begin(), position, sample.end());
            return *position;
        };
        // The levels are the 0.6, 0.9 and 0.968 quantiles. About 40% of the pixels lie above the
        // sea level, 10% above the hill level and 3.2% above the mountain level, whatever range
        // the noise has.
        m_seaLevel = quantile(1.0 - kLandShare);
        m_hillLevel = quantile(1.0 - kLandShare * 0.25);
        m_mountainLevel = quantile(1.0 - kLandShare * 0.08);
    }

    // The comparison is strict, so a pixel set exactly to the sea level is water. MakeLandAndWater
    // sinks islands that way.
    bool IsLand(int index) const { return m_elevation[index] > m_seaLevel; }

    // The 4-connected pieces of land and of water; pieces[index] numbers the
    // piece of each pixel, sizes its pixel count.
    void FindPieces(std::vector<int>& pieces, std::vector<int>& sizes) const
    {
        pieces.assign(GetSize(), -1);
        sizes.clear();
        // An explicit stack, since a piece can hold millions of pixels and recursion could go that
        // deep. A pixel is numbered when it is pushed, not when it is popped, so it enters the
        // stack once and is counted once.
        std::vector<int> stack;
        for (int start = 0; start < GetSize(); ++start) {
            if (pieces[start] >= 0)
                continue;
            const int piece = static_cast<int>(sizes.size());
            sizes.push_back(0);
            pieces[start] = piece;
            stack.push_back(start);
            while (!stack.empty()) {
                const int index = stack.back();
                stack.pop_back();
                ++sizes[piece];
                ForEachNeighbourPixel(m_world.width, m_world.height, index, [&](int other) {
                    if (pieces[other] < 0 && IsLand(other) == IsLand(start)) {
                        pieces[other] = piece;
                        stack.push_back(other);
                    }
                });
            }
        }
    }

    // Islands too small for a province sink; water pieces become open sea,
    // lakes, or land when too small for a lake.
    void MakeLandAndWater()
    {
        // The average pixels per province, which all size limits here build on. The defaults give
        // 838: islands below 419 pixels sink, water from 6704 pixels is open sea, water from 209
        // is a lake, and smaller water is filled.
        const int provincePixels = GetSize() / m_settings.provinces;
        std::vector<int> pieces, sizes;
        FindPieces(pieces, sizes);
        for (int index = 0; index < GetSize(); ++index) {
            if (IsLand(index) && sizes[pieces[index]] < provincePixels / 2)
                m_elevation[index] = m_seaLevel;
        }
        // Sunken islands have joined the water around them, so the pieces and their sizes must be
        // found again before water is classified.
        FindPieces(pieces, sizes);
        m_groups.assign(GetSize(), 0);
        std::map<int, int> lakeGroups;
        for (int index = 0; index < GetSize(); ++index) {
            if (IsLand(index))
                continue;
            const int size = sizes[pieces[index]];
            if (size >= provincePixels * kOpenSeaProvinces) {
                m_groups[index] = 1;
            } else if (size >= provincePixels / 4) {
                // The new number is computed before the insertion, so the first lake gets group 2
                // and the next 3; a piece already in the map keeps its number. The pixel that adds
                // a lake becomes its only seed, which makes each lake one province.
                const auto [lake, added] = lakeGroups.emplace(pieces[index], 2 + static_cast<int>(lakeGroups.size()));
                m_groups[index] = lake->second;
                if (added)
                    m_lakeSeeds.push_back(index);
            } else {
                // Just above the sea level, so IsLand holds; the group stays at the 0 it was
                // assigned. The other pixels of the piece are still judged by the sizes found
                // before, so the whole piece is filled.
                m_elevation[index] = m_seaLevel + 0.001f;
            }
        }
    }

    // Seeds on a jittered grid over one group, thinned at random to count;
    // every piece of the group that the grid misses gets one more.
    void PlaceGroupSeeds(int group, int count)
    {
        int pixels = 0;
        for (int index = 0; index < GetSize(); ++index)
            pixels += m_groups[index] == group;
        // The factor 0.9 makes the cells a little smaller than needed, so that the grid tends to
        // offer more seeds than count and can be thinned. For 3355000 pixels and 7000 seeds the
        // root is 20.8, giving a spacing of 20.
        const int spacing = std::max(2, static_cast<int>(std::sqrt(0.9 * pixels / std::max(1, count))));
        std::vector<int> seeds;
        // Only cells that fit wholly on the map are used, so the jittered pixel cannot fall
        // outside it. A piece lying only in the leftover margin gets its seed from
        // AddMissingSeeds.
        for (int y = 0; y + spacing <= m_world.height; y += spacing) {
            for (int x = 0; x + spacing <= m_world.width; x += spacing) {
                // One hash serves both directions: its low bits shift x and the bits from 16 up
                // shift y.
                const std::uint32_t jitter = HashPixel(x, y, m_settings.seed);
                const int index = m_world.GetIndex(x + jitter % spacing, y + (jitter >> 16) % spacing);
                if (m_groups[index] == group)
                    seeds.push_back(index);
            }
        }
        // Ordering by hash is a repeatable shuffle. The seeds come off the grid row by row, so
        // cutting them unshuffled would empty the last rows instead of thinning the whole map.
        std::sort(seeds.begin(), seeds.end(), [&](int a, int b) {
            return HashPixel(a, 0, m_settings.seed + 7) < HashPixel(b, 0, m_settings.seed + 7);
        });
        if (static_cast<int>(seeds.size()) > count)
            seeds.resize(count);
        // Only the land call sets this spacing; the flood, the terrain noise, the regions and the
        // straits measure by it later.
        m_landSpacing = group == 0 ? spacing : m_landSpacing;
        AddMissingSeeds(group, seeds);
        m_seeds.insert(m_seeds.end(), seeds.begin(), seeds.end());
    }

    void AddMissingSeeds(int group, std::vector<int>& seeds)
    {
        // Spreads from the given seeds through the pixels of the group. Whatever stays unreached
        // belongs to a piece without a seed, so its first pixel becomes one and is spread from in
        // turn. The result can therefore exceed the count asked for.
        std::vector<bool> reached(GetSize(), false);
        std::vector<int> stack;
        const auto spread = [&](int start) {
            reached[start] = true;
            stack.push_back(start);
            while (!stack.empty()) {
                const int index = stack.back();
                stack.pop_back();
                ForEachNeighbourPixel(m_world.width, m_world.height, index, [&](int other) {
                    if (!reached[other] && m_groups[other] == group) {
                        reached[other] = true;
                        stack.push_back(other);
                    }
                });
            }
        };
        for (int seed : seeds)
            spread(seed);
        for (int index = 0; index < GetSize(); ++index) {
            if (m_groups[index] == group && !reached[index]) {
                seeds.push_back(index);
                spread(index);
            }
        }
    }

    void PlaceSeeds()
    {
        const int lakes = static_cast<int>(m_lakeSeeds.size());
        const int land = static_cast<int>(m_settings.provinces * kLandProvinceShare);
        PlaceGroupSeeds(0, land);
        // Lakes have their seeds already, so open sea gets what is left of the total, but at least
        // one.
        PlaceGroupSeeds(1, std::max(1, m_settings.provinces - land - lakes));
        m_seeds.insert(m_seeds.end(), m_lakeSeeds.begin(), m_lakeSeeds.end());
        // Sorting by pixel index fixes the ids: they rise from the southern row upwards and from
        // west to east within a row. It also mixes land, sea and lakes, so the kind is read back
        // from the group of each seed.
        std::sort(m_seeds.begin(), m_seeds.end());
        // Ids are stored per pixel in 16 bits, so the number of seeds must fit there.
        if (m_seeds.size() > 65534)
            throw std::runtime_error("too many provinces");
        for (int seed : m_seeds) {
            CWorldProvince province;
            province.kind = m_groups[seed] == 0   ? EWorldKind::kLand
                            : m_groups[seed] == 1 ? EWorldKind::kSea
                                                  : EWorldKind::kLake;
            province.name = "Province " + std::to_string(m_world.provinces.size());
            m_world.provinces.push_back(province);
        }
    }

    void Flood()
    {
        // The list starts with an unused entry for id 0, so that an index into it is a province
        // id, unlike in m_seeds.
        std::vector<int> seeds(1);
        seeds.insert(seeds.end(), m_seeds.begin(), m_seeds.end());
        // A result of zero or more is taken as a failure. The seeding put at least one seed into
        // every piece of land, sea and lake.
        if (FloodProvinces(m_world, m_groups, seeds, std::max(1, m_landSpacing / 4)) >= 0)
            throw std::runtime_error("a piece of the world has no province");
    }

    // The first matching test wins, so cold outranks height and height outranks the noise fields.
    // The latitude is 0 at the middle row and 1 at both edges; the limit 0.88 makes about 6% of
    // the rows at each edge arctic. The noise spacing is four times that of the land seeds, so
    // patches of terrain tend to span several provinces.
    std::uint8_t GetLandTerrain(int x, int y) const
    {
        const int index = m_world.GetIndex(x, y);
        const int spacing = m_landSpacing * 4;
        const double latitude = std::abs(2.0 * y / (m_world.height - 1) - 1.0);
        if (latitude > 0.88)
            return kTerrainArctic;
        if (m_elevation[index] > m_mountainLevel)
            return kTerrainMountain;
        if (m_elevation[index] > m_hillLevel)
            return kTerrainHills;
        if (latitude < 0.35 && Salted(x, y, spacing, 1) > 0.2)
            return kTerrainDesert;
        if (Salted(x, y, spacing, 2) > 0.55)
            return kTerrainMarsh;
        if (Salted(x, y, spacing, 3) > 0.15)
            return kTerrainForest;
        return kTerrainPlains;
    }

    void PaintPixels()
    {
        for (int y = 0; y < m_world.height; ++y) {
            const double latitude = std::abs(2.0 * y / (m_world.height - 1) - 1.0);
            // Runs from about 230 at the middle row down to 20 at both edges, so it fits a byte.
            const std::uint8_t climate = static_cast<std::uint8_t>(230 - 210 * latitude);
            for (int x = 0; x < m_world.width; ++x) {
                const int index = m_world.GetIndex(x, y);
                m_world.climate[index] = climate;
                const int water = m_groups[index] == 1 ? kTerrainOcean : kTerrainLake;
                m_world.terrain[index] = m_groups[index] == 0 ? GetLandTerrain(x, y)
                                                              : static_cast<std::uint8_t>(water);
            }
        }
    }

    // Rivers rise on high ground and run to the lowest neighbour until they
    // reach water or a hollow.
    void DrawRivers()
    {
        // This counts attempts, not rivers: a start on water or below the hill level is dropped.
        // 10000 provinces give 500 attempts.
        const int count = m_settings.provinces / 20;
        for (int river = 0; river < count; ++river) {
            const std::uint32_t hash = HashPixel(river, 0, m_settings.seed + 11);
            int index = static_cast<int>(hash % static_cast<std::uint32_t>(GetSize()));
            if (m_groups[index] != 0 || m_elevation[index] < m_hillLevel)
                continue;
            // Each step goes to a strictly lower pixel, so a river cannot run in a circle. The
            // loop ends before a water pixel is marked, and also after as many steps as the map is
            // wide.
            for (int step = 0; step < m_world.width && m_groups[index] == 0; ++step) {
                m_world.rivers[index] = 0;
                int lowest = index;
                ForEachNeighbourPixel(m_world.width, m_world.height, index, [&](int other) {
                    if (m_elevation[other] < m_elevation[lowest])
                        lowest = other;
                });
                // No neighbour is lower: the river ends in this hollow.
                if (lowest == index)
                    break;
                index = lowest;
            }
        }
    }

    // The grid cell of the province's seed pixel, column first. It needs an id of at least 1, as
    // m_seeds has no entry for id 0.
    std::pair<int, int> GetSeedCell(int id, int spacing) const
    {
        const int seed = m_seeds[id - 1];
        return {seed % m_world.width / spacing, seed / m_world.width / spacing};
    }

    // Regions of about ten land provinces on a coarse grid; continents on
    // a grid of three by two.
    void AddRegions()
    {
        // A cell with this side covers about ten cells of the land seed grid: a seed spacing of 20
        // gives 63, and 63 * 63 / 400 is 9.9.
        const int spacing = std::max(1, static_cast<int>(m_landSpacing * std::sqrt(kRegionProvinces)));
        std::map<std::pair<int, int>, std::string> keys;
        for (int id = 1; id < static_cast<int>(m_world.provinces.size()); ++id) {
            CWorldProvince& province = m_world.provinces[id];
            if (province.kind != EWorldKind::kLand)
                continue;
            const auto cell = GetSeedCell(id, spacing);
            // The first land province in a cell creates its region; later ones find the key and
            // only join it.
            auto [found, added] = keys.emplace(cell, "region_" + std::to_string(cell.first) + "_" +
                                                         std::to_string(cell.second));
            province.region = found->second;
            if (!added)
                continue;
            // The continent comes from the corner of the cell, not from the province, so a region
            // never spans two continents. With spacing 63 and width 4096, cell 21 gives 3969 /
            // 4096 = 0 and cell 22 gives 4158 / 4096 = 1.
            const int column = std::min(2, cell.first * spacing * 3 / m_world.width);
            const int row = std::min(1, cell.second * spacing * 2 / m_world.height);
            const std::string continent = "continent_" + std::to_string(row * 3 + column);
            m_world.regions.push_back({found->second, found->second, continent});
        }
        // All six continents get a text, including those in which no region was made.
        for (int continent = 0; continent < 6; ++continent) {
            const std::string key = "continent_" + std::to_string(continent);
            m_world.texts.emplace_back(key, key);
        }
        m_world.texts.emplace_back("lake", "Lake");
    }

    // Measured between the seed pixels, in whole pixels rounded down.
    int GetSeedDistance(int a, int b) const
    {
        const int sa = m_seeds[a - 1];
        const int sb = m_seeds[b - 1];
        return static_cast<int>(std::hypot(sa % m_world.width - sb % m_world.width,
                                           sa / m_world.width - sb / m_world.width));
    }

    // Straits between land provinces facing each other across one sea
    // province, and impassable links between neighbouring mountains.
    void AddAdjacencies()
    {
        const std::set<std::pair<int, int>> pairs = FindTouchingProvinces(m_world);
        // Applies to straits and impassable links separately: 10000 provinces allow up to 100 of
        // each.
        const int limit = std::max(1, m_settings.provinces / 100);
        // For each sea province, the land provinces that touch it.
        std::map<int, std::vector<int>> coasts;
        for (const auto& [a, b] : pairs) {
            const EWorldKind kindA = m_world.provinces[a].kind;
            const EWorldKind kindB = m_world.provinces[b].kind;
            if (kindA == EWorldKind::kLand && kindB == EWorldKind::kSea)
                coasts[b].push_back(a);
            else if (kindA == EWorldKind::kSea && kindB == EWorldKind::kLand)
                coasts[a].push_back(b);
        }
        int straits = 0;
        for (const auto& [sea, lands] : coasts) {
            for (std::size_t i = 0; i < lands.size() && straits < limit; ++i) {
                for (std::size_t j = i + 1; j < lands.size(); ++j) {
                    // The touching pairs hold the lower id first, so the lookup needs the same
                    // order.
                    const int a = std::min(lands[i], lands[j]);
                    const int b = std::max(lands[i], lands[j]);
                    // Lands that already touch need no strait, and those more than three seed
                    // spacings apart are too far: 60 pixels at a spacing of 20.
                    if (pairs.count({a, b}) || GetSeedDistance(a, b) > 3 * m_landSpacing)
                        continue;
                    m_world.adjacencies.push_back({a, b, "sea", sea});
                    ++straits;
                    // One strait for each i and sea, which is why testing the limit in the outer
                    // loop is enough.
                    break;
                }
            }
        }
        int impassable = 0;
        for (const auto& [a, b] : pairs) {
            if (impassable >= limit)
                break;
            const int seedA = m_seeds[a - 1];
            const int seedB = m_seeds[b - 1];
            // Only the terrain under the two seeds decides, not that of the whole provinces. No
            // test for land is needed, as PaintPixels gives mountains to land pixels alone.
            if (m_world.terrain[seedA] == kTerrainMountain && m_world.terrain[seedB] == kTerrainMountain) {
                m_world.adjacencies.push_back({a, b, "impassable", 0});
                ++impassable;
            }
        }
    }

    // Every fiftieth sea a high-pressure zone, every sixtieth else a
    // low-pressure one, active in some of the seasons 1 to 4 (bit 1 << season).
    void AddPressureZones()
    {
        // Counts sea provinces only. Numbers 0, 50 and 100 become high-pressure zones, 60 and 120
        // low-pressure ones; 300 fits both and is high, because that test comes first.
        int seas = 0;
        for (int id = 1; id < static_cast<int>(m_world.provinces.size()); ++id) {
            if (m_world.provinces[id].kind != EWorldKind::kSea)
                continue;
            if (seas % 50 == 0)
                m_world.highPressureZones.push_back(id);
            else if (seas % 60 == 0)
                m_world.lowPressureZones.emplace_back(id, (1 + id % 15) << 1);
            // The mask above is 1 to 15 moved up one bit, so at least one season is set and bit 0
            // never is. Id 7 gives 8 << 1 = 16, season 4 alone.
            ++seas;
        }
    }

    CWorldSettings m_settings;
    CWorld m_world;
    // Heights by pixel. MakeLandAndWater changes them along with the groups, so that IsLand and
    // group 0 agree afterwards.
    std::vector<float> m_elevation;
    float m_seaLevel = 0.0f;
    float m_hillLevel = 0.0f;
    float m_mountainLevel = 0.0f;
    // 0 land, 1 open sea, 2 on each lake.
    std::vector<int> m_groups;
    // The lowest pixel index of each lake; element i belongs to group i + 2.
    std::vector<int> m_lakeSeeds;
    // Pixel index of the seed of id i + 1.
    std::vector<int> m_seeds;
    int m_landSpacing = 1;
};

}  // namespace

CWorld GenerateWorld(const CWorldSettings& settings)
{
    return CGenerator(settings).Generate();
}

CWorldSettings ScaleWorldSettings(int provinces)
{
    CWorldSettings settings;
    // The height is half the width, so the width is the root of twice the wanted pixels. 5000
    // provinces give 2896, rounded to 45 * 64 = 2880, and a height of 1440. The leading 2.0 keeps
    // the product in floating point, where it cannot overflow an int.
    const double width = std::sqrt(2.0 * settings.width * settings.height * provinces / settings.provinces);
    settings.width = std::max(64, static_cast<int>(std::lround(width / 64.0)) * 64);
    settings.height = std::max(64, settings.width / 2);
    settings.provinces = provinces;
    return settings;
}
