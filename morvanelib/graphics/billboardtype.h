#pragma once

#include <utility>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "morvanelib/graphics/3dobjecttype.h"
#include "morvanelib/graphics/vertexindexbuffer.h"

class CFont;
class CShaderEffect;
class CTextureHandler;

// What a billboard object hands its type to be drawn. The state's low 16
// bits 1 draw it selected; a stacked type shows its layer over the base.
struct CBillboardLook
{
    int state = 0;
    int frame = 0;
    bool flip = false;
    float angle = 0.0f;
    bool turn = false;
    int layer = 0;
    float time = 0.0f;
};

// A textured square that always faces the camera ("billboardType"), its
// texture a strip of frames side by side, turned in its plane by the
// object's angle and shifted along its own x axis by the offset. Its
// objects read the font and the caption's offset.
class CBillboardType : public C3dObjectType
{
public:
    static constexpr int kStandardState = 0;
    static constexpr int kSelectedState = 1;

    void ReadField(CTokenReader& reader, int key) override;
    void Load(CGraphics& graphics) override;
    void Unload(CGraphics& graphics) override;
    C3dObject* CreateInstance(CGraphics& graphics) override;

    virtual void DrawBillboard(CGraphics& graphics, CGraphicsDevice& device, const glm::mat4& world,
                               const CBillboardLook& look);
    // Whether the screen point (pixels from the top left) falls on an
    // opaque texel of the frame drawn for the object at that world matrix.
    virtual bool HitTest(CGraphics& graphics, float x, float y, const glm::mat4& world, int frame) const;
    // The texel counts from the frame's left edge.
    virtual bool IsTransparentAt(int texelX, int texelY, int frame) const;
    // The textures a stacked type draws over each other; 0 for this one.
    virtual int GetTextureCount() const { return 0; }

    float GetScale() const { return m_scale; }
    float GetOffset() const { return m_offset; }
    int GetFrameCount() const { return m_frameCount; }
    float GetFrameWidth() const { return m_frameWidth; }
    const CString& GetEffectName() const { return m_effect; }
    const CString& GetEffectFile() const { return m_effectFile; }
    int GetEffectIndex() const { return m_effectIndex; }
    int GetTextureSlot() const { return m_slot; }
    const CVertexIndexBuffer& GetQuad() const { return m_quad; }
    CFont* GetFont() const { return m_font; }
    float GetFontSize() const { return m_fontSize; }
    const glm::vec3& GetCaptionOffset() const { return m_offset2; }

protected:
    // The effect of the file under the type's effect name, kept by index.
    void LoadEffect(CGraphics& graphics);
    CShaderEffect* GetLoadedEffect(CGraphics& graphics) const;
    // The world matrix of the square facing the camera of the current view.
    static glm::mat4 FaceCamera(CGraphics& graphics, const glm::mat4& world);
    static void SetFrameValues(CShaderEffect& effect, float frameWidth, const CBillboardLook& look);

    CTextureHandler* m_textures = nullptr;

private:
    int GetFrameTexels(std::pair<int, int> size) const;

    float m_scale = 1.0f;
    CString m_textureFile;
    CString m_effect = CString("Billboard");
    CString m_effectFile = CString("gfx/FX/billboard.fx");
    int m_frameCount = 1;
    float m_frameWidth = 0.0f;
    float m_offset = 0.0f;
    CVertexIndexBuffer m_quad;
    int m_slot = -1;
    float m_fontSize = 1.0f;
    glm::vec3 m_offset2{0.0f};
    CString m_fontName;
    CFont* m_font = nullptr;
    int m_effectIndex = 0;
};
