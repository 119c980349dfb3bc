// Parses arbitrary bytes as a decompressed quad cache and as a corner cache:
// a foreign or damaged file may only be refused, never crash or overflow.
// A quad cache that passes is put on the null device.

#include <cstddef>
#include <cstdint>
#include <string>

#include "morvanelib/graphics/nullgraphicsdevice.h"
#include "source/render/terraincache.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static CNullGraphicsDevice device{CPresentParameters{}};
    CQuadCacheContent content;
    std::string reason;
    if (ParseQuadCache(data, size, {3, 4, 16}, content, reason))
    {
        CTerrainQuad quad;
        ApplyQuadCache(content, device, quad);
    }
    CCornerCache corners;
    ParseCornerCache(data, size, 5, corners);
    return 0;
}
