// The quad caches of a full-land quad as the quad builder leaves it, two
// triangles a pixel over 50 x 50 pixels: reading one into buffers on the
// null device and writing one. Goals: a read under 0.3 ms, a write under
// 3 ms.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "morvanelib/graphics/nullgraphicsdevice.h"
#include "source/render/terraincache.h"

namespace
{
// A quad is this many pixels a side, which gives 51 corners a side and 2601 vertices.
constexpr int kPixels = 50;
constexpr int kTerrainCount = 8;

// Holds the device, the quad and the cache path for one benchmark run. The benchmarks write the
// files; the destructor removes them.
struct CFullLandQuad
{
    CFullLandQuad()
    {
        std::vector<CProvinceVertex> vertices;
        std::vector<std::uint16_t> indices;
        // Both loops include kPixels, since the last pixel needs a corner on its far side.
        // Subtracting 25 centres the quad on the origin.
        for (int y = 0; y <= kPixels; ++y)
        {
            for (int x = 0; x <= kPixels; ++x)
                vertices.push_back({static_cast<float>(x - 25), static_cast<float>(y - 25), 0x00010000u});
        }
        for (int y = 0; y < kPixels; ++y)
        {
            for (int x = 0; x < kPixels; ++x)
            {
                // Rows are kPixels + 1 corners long, so corner(0, 1) is 51. Pixel (0, 0) gives the
                // triangles 0, 51, 52 and 52, 1, 0, which share a diagonal. The highest index,
                // 2600, fits in 16 bits.
                const auto corner = [](int cx, int cy) { return static_cast<std::uint16_t>(cy * (kPixels + 1) + cx); };
                for (std::uint16_t index : {corner(x, y), corner(x, y + 1), corner(x + 1, y + 1), corner(x + 1, y + 1),
                                            corner(x + 1, y), corner(x, y)})
                    indices.push_back(index);
            }
        }
        quad.provinceMesh.CreateVertexBuffer(device, vertices.data(), static_cast<int>(vertices.size()),
                                             GetProvinceLayout());
        // Only the first terrain list gets indices; the other seven stay empty. The single
        // province list covers the same triangles.
        quad.terrainIndexLists.resize(kTerrainCount);
        quad.terrainIndexLists[0].CreateIndices(device, indices);
        quad.provinceIndexLists.resize(1);
        quad.provinceIndexLists[0].CreateIndices(device, indices);
        quad.provinces.resize(1);
        path = (std::filesystem::temp_directory_path() / "quadcache_bench_quad_0.bin").string().c_str();
    }
    ~CFullLandQuad()
    {
        // Removing a file that does not exist is no error here, so the order and number of earlier
        // writes do not matter.
        std::filesystem::remove(path.GetCharPtr());
        std::filesystem::remove((path + ".gz").GetCharPtr());
    }

    // Declared before the quad so that it is destroyed after it: the quad's buffers are created on
    // this device.
    CNullGraphicsDevice device{CPresentParameters{}};
    CTerrainQuad quad;
    CString path;
};

void BM_QuadCacheRead(benchmark::State& state)
{
    CFullLandQuad full;
    WriteQuadCacheFiles(full.path, SerializeQuadCache(full.quad, {}, kTerrainCount));
    // Kept outside the loop so that its storage can serve every round.
    std::vector<std::uint8_t> buffer;
    const CQuadCacheLimits limits{kTerrainCount, 1, 0};
    for (auto _ : state)
    {
        // Content and quad are new each round, so no round applies a cache to a quad that is
        // already filled.
        CQuadCacheContent content;
        CTerrainQuad read;
        read.provinces.resize(1);
        if (!ReadQuadCacheFile(full.path + ".gz", buffer, limits, content))
            state.SkipWithError("the cache was not read");
        ApplyQuadCache(content, full.device, read);
        benchmark::DoNotOptimize(read.provinceMesh.m_vertexCount);
    }
}
BENCHMARK(BM_QuadCacheRead)->Unit(benchmark::kMicrosecond);

void BM_QuadCacheWrite(benchmark::State& state)
{
    CFullLandQuad full;
    // Serialising is timed together with writing, and each round writes to the same path.
    for (auto _ : state)
        WriteQuadCacheFiles(full.path, SerializeQuadCache(full.quad, {}, kTerrainCount));
}
BENCHMARK(BM_QuadCacheWrite)->Unit(benchmark::kMicrosecond);
} // namespace
