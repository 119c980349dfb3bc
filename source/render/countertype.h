#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "morvanelib/graphics/3dobjecttype.h"
#include "morvanelib/graphics/textureimage.h"
#include "morvanelib/graphics/vertexindexbuffer.h"
#include "morvanelib/tokens/color.h"

class CFont;
class CShaderEffect;

// The selection looks of a counter: none, white, and the type's two colours.
enum ECounterSelection : short
{
    kCounterNotSelected,
    kCounterSelectedWhite,
    kCounterSelectedColor1,
    kCounterSelectedColor2,
};

// What a counter hands its type to be drawn.
struct CCounterLook
{
    int sizeFrame = 0;
    int picture = -1;
    CColor countryColor;
    short selection = kCounterNotSelected;
};

// The look of a unit counter ("CounterType"): a camera-facing plate of a
// background, a mask and a size strip, drawn by an effect with the unit's
// picture, colour and selection; a shield and two texts beside it.
class CCounterType : public C3dObjectType
{
public:
    static constexpr int kTextureCount = 4;

    void ReadField(CTokenReader& reader, int key) override;
    void Load(CGraphics& graphics) override;
    void Unload(CGraphics& graphics) override;
    void OnLostDevice() override;
    void OnResetDevice() override;
    C3dObject* CreateInstance(CGraphics& graphics) override;

    void DrawCounter(CGraphics& graphics, CGraphicsDevice& device, const glm::mat4& world, const CCounterLook& look);
    // Whether the screen point (pixels from the top left) falls on an
    // opaque texel of the mask of the plate seen from the camera.
    bool HitTest(float x, float y, const glm::mat4& world, const glm::mat4& view, const glm::mat4& projection,
                 std::pair<int, int> screenSize) const;

    float GetScale() const { return m_scale; }
    float GetHalfWidth() const { return m_halfWidth; }
    float GetHalfHeight() const { return m_halfHeight; }
    float GetMaxU() const { return m_maxU; }
    float GetMaxV() const { return m_maxV; }
    float GetSizeOffset() const { return m_sizeOffset; }
    int GetTextureSlot(int index) const { return m_slots[index]; }
    int GetEffectIndex() const { return m_effectIndex; }
    const CString& GetEffectName() const { return m_effect; }
    bool HasShield() const { return m_shieldShown; }
    float GetShieldWidth() const { return m_shieldWidth; }
    float GetShieldHeight() const { return m_shieldHeight; }
    const glm::vec3& GetShieldOffset() const { return m_offsets[0]; }
    const glm::vec3& GetStrengthOffset() const { return m_offsets[1]; }
    const glm::vec3& GetNameOffset() const { return m_offsets[2]; }
    float GetTextSize() const { return m_textSize; }
    CFont* GetFont() const { return m_font; }
    // True the first time only: a missing arrow type is logged once for the type's counters.
    bool TakeMissingArrowReport() { return !std::exchange(m_missingArrowReported, true); }

private:
    void ReleaseDeviceObjects();
    void BuildPlate(CGraphicsDevice* device);
    void KeepMask();
    void SetEffectValues(CGraphics& graphics, CShaderEffect& effect, const glm::mat4& world,
                         const CCounterLook& look) const;

    float m_scale = 12.0f;
    std::array<CString, kTextureCount> m_textureFiles;
    int m_frameCount = 1;
    CString m_effect;
    CString m_effectFile;
    CString m_fontName;
    float m_textSize = 3.5f;
    std::array<glm::vec3, 3> m_offsets{};
    bool m_shieldShown = false;
    float m_shieldWidth = 0.3f;
    float m_shieldHeight = 0.21f;
    CColor m_color1;
    CColor m_color2;

    CGraphics* m_graphics = nullptr;
    std::array<int, kTextureCount> m_slots{-1, -1, -1, -1};
    int m_effectIndex = 0;
    CVertexIndexBuffer m_plate;
    float m_halfWidth = 0.0f;
    float m_halfHeight = 0.0f;
    float m_maxU = 0.0f;
    float m_maxV = 0.0f;
    float m_sizeOffset = 0.0f;
    CFont* m_font = nullptr;
    // The mask's first level as RGBA, for picking.
    CTextureLevel m_mask;
    bool m_missingArrowReported = false;
};

