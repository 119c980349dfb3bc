// Parses arbitrary bytes as the renderer's map cache file for a small map;
// a foreign or damaged file may only be refused, never crash or overflow.
// Its seed, tests/fixtures/mapcache/small.cache, is a whole cache of that
// map, which passes the format check.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "source/map/kovmapcache.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<CPoint<int>> pixels;
    std::vector<std::uint8_t> grid;
    ParseMapCache(data, size, 65 * 33, pixels, grid);
    return 0;
}
