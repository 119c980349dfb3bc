/*
 * Runs a table of vertex declarations through ToVertexLayout and checks the format flags of those
 * it accepts and the refusal of the others. An accepted declaration starts with the position and
 * packs its elements in stream 0 without gaps; what follows kEnd is ignored.
 */
#include "morvanelib/graphics/vertexdeclaration.h"

#include <vector>

#include <gtest/gtest.h>

#include "morvanelib/graphics/devicetypes.h"

namespace
{
using namespace VertexDeclaration;

struct CLayoutCase
{
    const char* name;
    // An element lists stream, byte offset, type, method, usage and usage index.
    std::vector<CVertexElement> elements;
    bool drawable;
    // Counts only for a drawable case; the refused ones put 0 here, and it is never compared.
    unsigned int format;
};

TEST(VertexDeclarationLayout, ElementsPlacedAsTheDeviceReadsThemGiveTheirFlags)
{
    // Each offset has to be the sum of the sizes before it: three floats take 12 bytes and a
    // colour 4, so the screen vertex has its pair at 16. A colour at 16 straight after a 12-byte
    // position leaves a gap and is refused.
    const CLayoutCase cases[] = {
        {"screen vertex",
         {{0, 0, kFloat3, 0, kPosition, 0}, {0, 12, kColor, 0, kDiffuse, 0}, {0, 16, kFloat2, 0, kTexCoord, 0}, kEnd},
         true,
         kVertexPosition | kVertexDiffuse | kVertexTexture1},
        {"province", {{0, 0, kFloat2, 0, kPosition, 0}, {0, 8, kColor, 0, kDiffuse, 0}, kEnd}, true,
         kVertexPositionXY | kVertexDiffuse},
        {"lit, two pairs",
         {{0, 0, kFloat3, 0, kPosition, 0},
          {0, 12, kFloat3, 0, kNormal, 0},
          {0, 24, kFloat2, 0, kTexCoord, 0},
          {0, 32, kFloat2, 0, kTexCoord, 1},
          kEnd},
         true,
         kVertexPosition | kVertexNormal | kVertexTexture2},
        {"colour after the first pair",
         {{0, 0, kFloat2, 0, kPosition, 0}, {0, 8, kFloat2, 0, kTexCoord, 0}, {0, 16, kColor, 0, kDiffuse, 0}, kEnd},
         true,
         kVertexPositionXY | kVertexDiffuse | kVertexTexture1 | kVertexDiffuseAfterTexture1},
        {"nothing after the end", {{0, 0, kFloat3, 0, kPosition, 0}, kEnd, {0, 12, kColor, 0, kDiffuse, 0}}, true,
         kVertexPosition},
        {"gap before the colour", {{0, 0, kFloat3, 0, kPosition, 0}, {0, 16, kColor, 0, kDiffuse, 0}, kEnd}, false, 0},
        {"colour first", {{0, 0, kColor, 0, kDiffuse, 0}, {0, 4, kFloat3, 0, kPosition, 0}, kEnd}, false, 0},
        {"no position", {{0, 0, kFloat2, 0, kTexCoord, 0}, kEnd}, false, 0},
        {"second pair alone", {{0, 0, kFloat3, 0, kPosition, 0}, {0, 12, kFloat2, 0, kTexCoord, 1}, kEnd}, false, 0},
        {"second stream", {{0, 0, kFloat3, 0, kPosition, 0}, {1, 0, kColor, 0, kDiffuse, 0}, kEnd}, false, 0},
        {"colour as floats", {{0, 0, kFloat3, 0, kPosition, 0}, {0, 12, kFloat3, 0, kDiffuse, 0}, kEnd}, false, 0},
        {"two positions",
         {{0, 0, kFloat3, 0, kPosition, 0}, {0, 12, kFloat2, 0, kPosition, 0}, kEnd},
         false,
         0},
    };
    for (const CLayoutCase& item : cases)
    {
        // Stride 5 and format 77 are marks: a refused declaration has to leave both as they were.
        CVertexLayout layout{5, 77};
        // 40 is just the size of the longest case, 32 + 8 bytes; shorter vertices are accepted
        // with it too, so spare bytes at the end are no gap.
        EXPECT_EQ(ToVertexLayout(item.elements, 40, layout), item.drawable) << item.name;
        EXPECT_EQ(layout.format, item.drawable ? item.format : 77u) << item.name;
        EXPECT_EQ(layout.stride, item.drawable ? 40 : 5) << item.name;
    }
}
} // namespace
