// Parses arbitrary bytes as an animation cache: one that parses must give
// frames of one vertex count, each of whole vertices' floats or not, whose
// bytes written again read back.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "morvanelib/graphics/animationcache.h"
#include "morvanelib/graphics/animationdata.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CAnimationData animation;
    if (!DecodeAnimationCache({data, size}, animation))
        return 0;
    for (const auto& frame : animation.GetFrames())
    {
        if (frame->GetVertices().GetSize() != animation.GetFrames().front()->GetVertices().GetSize())
            std::abort();
    }
    std::vector<std::uint8_t> bytes;
    CAnimationData again;
    if (!EncodeAnimationCache(animation, bytes) || !DecodeAnimationCache(bytes, again))
        std::abort();
    return 0;
}
