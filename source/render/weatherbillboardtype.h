#pragma once

#include <memory>
#include <vector>

#include "morvanelib/graphics/billboardtype.h"

// One texture a weather symbol draws, in drawing order: on the lower quad
// or the upper one, with the time its layer moves by.
struct CWeatherLayer
{
    int texture;
    float time;
    bool lower;

    bool operator==(const CWeatherLayer&) const = default;
};

// A camera-facing billboard of stacked textures ("weatherBillboardType"):
// the weather symbols of the map. The first texture is the symbol on the
// upper quad; with two textures the second hangs below it, moving with the
// time; with more, the flashing layer's texture shows there instead. Weather
// symbols are never picked.
class CWeatherBillboardType : public CBillboardType
{
public:
    // How much the lower quad overlaps the upper one.
    static constexpr float kQuadOverlap = 0.3f;

    ~CWeatherBillboardType() override;

    void ReadField(CTokenReader& reader, int key) override;
    void Load(CGraphics& graphics) override;
    void Unload(CGraphics& graphics) override;
    void DrawBillboard(CGraphics& graphics, CGraphicsDevice& device, const glm::mat4& world,
                       const CBillboardLook& look) override;
    bool HitTest(CGraphics&, float, float, const glm::mat4&, int) const override { return false; }
    bool IsTransparentAt(int, int, int) const override { return false; }
    int GetTextureCount() const override { return static_cast<int>(m_slots.size()); }
    // Two textures: the second moving below the first; more: the flashing
    // layer's (1 or more) below the first; the first always last, on top.
    static std::vector<CWeatherLayer> ChooseLayers(int textureCount, int layer, float time);
    // The effect again by its name and every texture again from its file.
    void Reload(CGraphics& graphics);

    const std::vector<CString>& GetTextureFiles() const { return m_textureFiles; }
    int GetTextureSlot(int index) const { return m_slots[index]; }
    float GetAnimation() const { return m_animation; }
    bool IsSimple() const { return m_simple; }
    const CVertexIndexBuffer* GetUpperQuad() const { return m_upperQuad.get(); }
    const CVertexIndexBuffer* GetLowerQuad() const { return m_lowerQuad.get(); }

private:
    void ReleaseAll();
    void LoadTexture(CGraphics& graphics, int index);

    std::vector<CString> m_textureFiles;
    std::vector<int> m_slots;
    float m_animation = 1.0f;
    bool m_simple = false;
    float m_frameWidth = 0.0f;
    std::unique_ptr<CVertexIndexBuffer> m_upperQuad;
    std::unique_ptr<CVertexIndexBuffer> m_lowerQuad;
};
