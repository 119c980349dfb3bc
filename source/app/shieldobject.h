#pragma once

#include <array>

#include "morvanelib/graphics/maskedspritetype.h"
#include "source/country/countrytag.h"

class CFlagTextureMap;

// A country's shield in the interface: the country's flag from the atlas,
// or a picture of its own, cut by the masked type's mask and covered by the
// type's frame; turned by its rotation about the frame's middle.
class CShieldObject : public CSprite
{
public:
    CShieldObject(CGraphics& graphics, CMaskedSpriteType& type, const CFlagTextureMap& flags,
                  std::pair<int, int> screenSize);

    void Draw(CGraphics& graphics, CGraphicsDevice& device, const glm::mat4& world, float time, short frame,
              int extra) override;
    // An index the country database does not hold shows the null tag's cell.
    void SetCountry(int index) override;
    int GetCountry() const override { return m_countryIndex; }
    const CCountryTag& GetTag() const { return m_tag; }
    // Shown instead of the flag until the next SetCountry.
    void SetPicture(CTexture* picture) { m_picture = picture; }
    CMaskedSpriteType* GetMaskedType() const { return m_type; }
    // The flag the next draw hands the type.
    CShieldFlag GetFlag() const;
    const std::array<CTexturedVertex, 4>& GetFrameQuad() const { return m_frameQuad; }

private:
    void BuildFrameQuad();

    CMaskedSpriteType* m_type;
    CGraphics* m_graphics;
    const CFlagTextureMap* m_flags;
    CCountryTag m_tag;
    int m_countryIndex = 0;
    CPoint<int> m_frameSize;
    CTexture* m_picture = nullptr;
    std::array<CTexturedVertex, 4> m_frameQuad{};
};
