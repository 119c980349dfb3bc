/*
 * Grows provinces outward from their seed pixels, using a priority queue that hands out pixels by
 * straight-line distance to the seed, not by length of path. FloodProvinces writes its result
 * straight into world.ids, and it claims only pixels whose id is still zero, so the ids must be
 * cleared beforehand. ValueNoise blends hashed grid corners to bend those distances, and as
 * nothing here is random, equal input gives equal borders.
 */
#include "tools/provinceflood.h"

#include <cmath>
#include <functional>
#include <queue>
#include <tuple>

#include "tools/world.h"

std::uint32_t HashPixel(std::uint32_t x, std::uint32_t y, std::uint32_t salt)
{
    std::uint32_t h = x * 0x8DA6B343u ^ y * 0xD8163841u ^ salt * 0xCB1AB31Fu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    return h ^ (h >> 15);
}

double ValueNoise(int x, int y, int spacing, std::uint32_t salt)
{
    const int cx = x / spacing;
    const int cy = y / spacing;
    const double fx = static_cast<double>(x % spacing) / spacing;
    const double fy = static_cast<double>(y % spacing) / spacing;
    const auto corner = [&](int dx, int dy) {
        // Dividing the 32-bit hash by half its largest value gives 0 to 2, so each corner lies in
        // -1 to 1.
        return HashPixel(cx + dx, cy + dy, salt) / 2147483647.5 - 1.0;
    };
    // This curve is flat at both cell edges, so neighbouring cells join without a crease: fx 0.25
    // gives 0.0625 * 2.5 = 0.15625.
    const double sx = fx * fx * (3 - 2 * fx);
    const double sy = fy * fy * (3 - 2 * fy);
    const double bottom = corner(0, 0) + (corner(1, 0) - corner(0, 0)) * sx;
    const double top = corner(0, 1) + (corner(1, 1) - corner(0, 1)) * sx;
    return bottom + (top - bottom) * sy;
}

int FloodProvinces(CWorld& world, const std::vector<int>& groups, const std::vector<int>& seeds,
                   int wobble)
{
    using CEntry = std::tuple<float, int, int>;
    // Smallest distance first; ties go to the lower pixel index, then to the lower id.
    std::priority_queue<CEntry, std::vector<CEntry>, std::greater<CEntry>> queue;
    const int width = world.width;
    const auto distance = [&](int seed, int index) {
        const double dx = seed % width - index % width;
        const double dy = seed / width - index / width;
        const double bend = wobble > 0 ? ValueNoise(index % width, index / width, wobble * 3, 3) * wobble : 0.0;
        return static_cast<float>(std::sqrt(dx * dx + dy * dy) + bend);
    };
    for (int id = 1; id < static_cast<int>(seeds.size()); ++id) {
        world.ids[seeds[id]] = static_cast<std::uint16_t>(id);
        queue.emplace(0.0f, seeds[id], id);
    }
    std::vector<bool> done(groups.size(), false);
    while (!queue.empty()) {
        const auto [ignored, index, id] = queue.top();
        queue.pop();
        // Several neighbours can queue the same pixel; the first entry popped claims it and later
        // ones are dropped here.
        if (done[index] || (world.ids[index] != 0 && world.ids[index] != id))
            continue;
        done[index] = true;
        world.ids[index] = static_cast<std::uint16_t>(id);
        ForEachNeighbourPixel(width, world.height, index, [&](int other) {
            if (!done[other] && world.ids[other] == 0 && groups[other] == groups[index])
                queue.emplace(distance(seeds[id], other), other, id);
        });
    }
    for (std::size_t index = 0; index < groups.size(); ++index) {
        if (groups[index] >= 0 && world.ids[index] == 0)
            return static_cast<int>(index);
    }
    return -1;
}
