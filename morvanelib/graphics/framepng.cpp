/*
 * Passes a frame to stb as four-channel rows, width * 4 bytes apart, after refusing empty sizes.
 */
#include "morvanelib/graphics/framepng.h"

#include <stb/stb_image_write.h>

#include "morvanelib/graphics/frameimage.h"

bool WriteFramePng(const CFrameImage& frame, const char* path)
{
    if (frame.width <= 0 || frame.height <= 0)
        return false;
    return stbi_write_png(path, frame.width, frame.height, 4, frame.pixels.data(), frame.width * 4) != 0;
}
