/*
 * Reads a tree's density and texture, passing over the values of unknown keys.
 */
#include "source/map/tree.h"

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"

void CTree::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordTreeDensity: {
        CFixedPoint density(m_density);
        reader.ReadFixedPoint(density);
        // The raw value counts thousandths, so a raw 1500 becomes a density of 1.5.
        m_density = static_cast<float>(density.GetRaw()) / 1000.0f;
        break;
    }
    case kKeywordTexture:
        reader.ReadString(m_texture);
        break;
    default:
        reader.SkipValue();
        break;
    }
}
