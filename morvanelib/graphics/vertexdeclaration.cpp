/*
 * Turns a vertex declaration into the stride and flag code the device draws with, and refuses what
 * that code cannot express. ToVertexLayout gathers one flag per element, settles where the colour
 * stands, then has the offsets checked against the order those flags imply. The caller's layout is
 * written only after the last check has passed.
 */
#include "morvanelib/graphics/vertexdeclaration.h"

#include <array>

#include "morvanelib/graphics/devicetypes.h"

namespace
{
// Our own bits for the second pair of texture coordinates, which the format
// flags count as "two pairs" rather than name.
constexpr unsigned int kSecondPair = 0x10000;
constexpr unsigned int kAnyPosition = kVertexPosition | kVertexPositionXY;

// Zero means the element has no place in the device's layout, and it makes ToVertexLayout refuse
// the whole declaration. Types must match exactly: a normal of two floats gives zero.
unsigned int FlagOf(const CVertexElement& element)
{
    using namespace VertexDeclaration;
    if (element.stream != 0 || element.usageIndex > 1)
        return 0;
    if (element.usage == kPosition && element.usageIndex == 0)
        return element.type == kFloat3 ? kVertexPosition : element.type == kFloat2 ? kVertexPositionXY : 0;
    if (element.usage == kNormal && element.usageIndex == 0 && element.type == kFloat3)
        return kVertexNormal;
    if (element.usage == kDiffuse && element.usageIndex == 0 && element.type == kColor)
        return kVertexDiffuse;
    if (element.usage == kTexCoord && element.type == kFloat2)
        return element.usageIndex == 0 ? kVertexTexture1 : kSecondPair;
    return 0;
}

struct CPlacedPart
{
    unsigned int flag;
    int bytes;
};

// Where the device reads each part, in order: the colour moves behind the
// first texture coordinates when the declaration puts it there.
std::array<CPlacedPart, 5> PartsInOrder(unsigned int flags, bool colourLate)
{
    // The mask leaves the one position flag the declaration has, so that it compares equal to what
    // FlagOf returns for the element.
    const CPlacedPart position{flags & kAnyPosition, flags & kVertexPositionXY ? 8 : 12};
    const CPlacedPart normal{kVertexNormal, 12};
    const CPlacedPart colour{kVertexDiffuse, 4};
    const CPlacedPart first{kVertexTexture1, 8};
    const CPlacedPart second{kSecondPair, 8};
    if (colourLate)
        return {position, normal, first, colour, second};
    return {position, normal, colour, first, second};
}

bool PlacedAsTheDeviceReadsThem(const std::vector<CVertexElement>& elements, unsigned int flags, bool colourLate)
{
    int offset = 0;
    for (const CPlacedPart& part : PartsInOrder(flags, colourLate))
    {
        // An absent part takes no room: a position of three floats, a colour and one texture pair
        // must stand at 0, 12 and 16.
        if (!(flags & part.flag))
            continue;
        for (const CVertexElement& element : elements)
        {
            if (FlagOf(element) == part.flag && element.offset != offset)
                return false;
        }
        offset += part.bytes;
    }
    return true;
}
} // namespace

bool ToVertexLayout(const std::vector<CVertexElement>& declaration, int stride, CVertexLayout& layout)
{
    std::vector<CVertexElement> elements;
    unsigned int flags = 0;
    int colourOffset = 0;
    int firstPairOffset = 0;
    for (const CVertexElement& element : declaration)
    {
        if (element == VertexDeclaration::kEnd)
            break;
        const unsigned int flag = FlagOf(element);
        // The two kinds of position have different flags, so the test for a repeated flag would
        // let one of each through.
        const bool secondPosition = (flag & kAnyPosition) && (flags & kAnyPosition);
        if (flag == 0 || (flags & flag) || secondPosition)
            return false;
        flags |= flag;
        colourOffset = flag == kVertexDiffuse ? element.offset : colourOffset;
        firstPairOffset = flag == kVertexTexture1 ? element.offset : firstPairOffset;
        elements.push_back(element);
    }
    const bool positioned = flags & kAnyPosition;
    const bool pairsInOrder = !(flags & kSecondPair) || (flags & kVertexTexture1);
    // Compared only when both are present, since an absent one leaves its offset at the starting
    // zero.
    const bool colourLate = (flags & kVertexDiffuse) && (flags & kVertexTexture1) && colourOffset > firstPairOffset;
    if (!positioned || !pairsInOrder || !PlacedAsTheDeviceReadsThem(elements, flags, colourLate))
        return false;
    // The second-pair bit is private to this file and must not reach the format. Two pairs are
    // told by kVertexTexture2 alone, without kVertexTexture1.
    unsigned int format = flags & ~(kSecondPair | kVertexTexture1);
    if (flags & kSecondPair)
        format |= kVertexTexture2;
    else if (flags & kVertexTexture1)
        format |= kVertexTexture1;
    if (colourLate)
        format |= kVertexDiffuseAfterTexture1;
    layout = CVertexLayout{stride, format};
    return true;
}
