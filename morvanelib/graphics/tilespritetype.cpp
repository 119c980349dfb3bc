/*
 * Reads the tiled size from the tokens, leaving other keys to CSpriteType, and builds a single
 * quad that repeats the texture through its coordinates.
 */
#include "morvanelib/graphics/tilespritetype.h"

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"

void CTileSpriteType::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordSize)
        reader.ReadPoint(m_size.x, m_size.y);
    else
        CSpriteType::ReadField(reader, key);
}

void CTileSpriteType::RebuildQuad()
{
    const CPoint<short> texture = CSpriteType::GetSize();
    // Without a texture size the divisions below would divide by zero; the quad stays as it was.
    if (texture.x <= 0 || texture.y <= 0)
        return;
    // Integer division drops the remainder: a size of 100 over a 32-wide texture gives 3 repeats.
    const auto repeatsAcross = static_cast<float>(m_size.x / texture.x);
    const auto repeatsDown = static_cast<float>(m_size.y / texture.y);
    const auto height = static_cast<float>(texture.y);
    const auto width = static_cast<float>(m_size.x);
    const auto covered = static_cast<float>(m_size.y);
    // Coordinates past 1 repeat the texture.
    const CTexturedVertex a{0.0f, height, 1.0f, 0.0f, repeatsDown};
    const CTexturedVertex b{0.0f, covered, 1.0f, 0.0f, 0.0f};
    const CTexturedVertex c{width, covered, 1.0f, repeatsAcross, 0.0f};
    const CTexturedVertex d{width, height, 1.0f, repeatsAcross, repeatsDown};
    SetQuad({a, b, d, c});
}
