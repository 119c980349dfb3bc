#pragma once

#include "morvanelib/graphics/spritetype.h"

// A sprite type whose quad covers "size" with whole repeats of its texture.
class CTileSpriteType : public CSpriteType
{
public:
    void ReadField(CTokenReader& reader, int key) override;
    void RebuildQuad() override;

    const CPoint<int>& GetTiledSize() const { return m_size; }

private:
    CPoint<int> m_size;
};
