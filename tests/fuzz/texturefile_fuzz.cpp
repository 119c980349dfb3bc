// Parses arbitrary bytes as a texture file: a file that parses must give
// levels whose bytes match their size and format.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "morvanelib/graphics/texturefile.h"
#include "morvanelib/graphics/textureimage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CTextureImage image;
    CString error;
    if (!ReadTextureImage(data, size, image, error))
        return 0;
    if (image.levels.empty())
        std::abort();
    for (const CTextureLevel& level : image.levels)
    {
        if (level.bytes.size() != GetLevelSize(image.format, level.width, level.height, level.depth))
            std::abort();
    }
    DecodeToRGBA(image);
    return 0;
}
