// Parses arbitrary bytes as a cursor file: a file that parses must give a
// picture of a sane size whose hot spot lies on it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "morvanelib/input/cursorfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CCursorImage image;
    if (!ParseCursorFile(data, size, image))
        return 0;
    if (image.width < 1 || image.width > 256 || image.height < 1 || image.height > 256 || image.hotX < 0 ||
        image.hotX >= image.width || image.hotY < 0 || image.hotY >= image.height ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height))
        std::abort();
    return 0;
}
