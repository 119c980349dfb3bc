#pragma once

#include "morvanelib/graphics/3dobjecttype.h"
#include "morvanelib/tokens/color.h"

class CShaderEffect;

// The look of the movement and attack arrows on the map ("arrowType"): the
// head and body textures, two colours, sizes and the arrow effect, which is
// registered as "ArrowEffect". It draws nothing itself: the unit arrows read
// it.
class CArrowType : public C3dObjectType
{
public:
    ~CArrowType() override;

    void ReadField(CTokenReader& reader, int key) override;
    void Load(CGraphics& graphics) override;
    // Each texture is released once, however often this runs.
    void Unload(CGraphics& graphics) override;

    float GetSize() const { return m_size; }
    float GetEndAt() const { return m_endAt; }
    float GetHeight() const { return m_height; }
    int GetArrowType() const { return m_type; }
    float GetHeading() const { return m_heading; }
    const CString& GetTextureFile() const { return m_textureFile; }
    const CString& GetBodyTexture() const { return m_bodyTexture; }
    const CString& GetEffectFile() const { return m_effect; }
    const CColor& GetColor() const { return m_color; }
    const CColor& GetColorTwo() const { return m_colorTwo; }
    int GetTextureSlot() const { return m_textureSlot; }
    int GetBodyTextureSlot() const { return m_bodySlot; }
    CShaderEffect* GetArrowEffect() const { return m_effectObject; }
    int GetEffectIndex() const { return m_effectIndex; }

private:
    void ReleaseTextures();

    float m_size = 0.0f;
    float m_endAt = 1.0f;
    CString m_textureFile;
    int m_textureSlot = -1;
    CColor m_color;
    CColor m_colorTwo;
    CGraphics* m_graphics = nullptr;
    float m_height = 0.0f;
    int m_type = 0;
    float m_heading = 0.2f;
    CString m_bodyTexture;
    int m_bodySlot = -1;
    CString m_effect;
    CShaderEffect* m_effectObject = nullptr;
    int m_effectIndex = -1;
};
