#pragma once

#include "morvanelib/graphics/2dobject.h"
#include "morvanelib/graphics/2dobjecttype.h"

class CGraphicsDevice;
class CShaderEffect;
class CTexture;

// A 2D picture: a texture of one or more frames side by side, drawn as a
// quad of one frame's size, through an effect when the type names one.
class CSpriteType : public C2dObjectType
{
public:
    void ReadField(CTokenReader& reader, int key) override;
    C2dObject* CreateInstance(CGraphics& graphics, std::pair<int, int> screenSize) override;

    void Load(CGraphics& graphics) override;
    void Unload(CGraphics& graphics) override;
    // Asked of the effect handler each time: a reload replaces the effect.
    CShaderEffect* GetEffect() const override;
    CString GetTechniqueName() const override;

    const CString& GetTextureFile() const { return m_textureFile; }
    const CString& GetEffectFile() const { return m_effectFile; }
    int GetFrameCount() const { return m_frameCount; }
    // -1 and 0 while not loaded.
    int GetTextureSlot() const { return m_textureSlot; }
    int GetEffectHandle() const { return m_effectHandle; }
    // One frame's size in pixels; 0 while not loaded.
    std::pair<int, int> GetFrameSize() const;
    // One frame of the texture as a quad from the transform's point, the
    // frame counted from 1.
    void DrawSprite(CGraphicsDevice& device, const glm::mat4& world, short frame, CTexture* texture,
                    CShaderEffect* effect) const;

private:
    CString m_textureFile;
    CString m_effectFile;
    int m_frameCount = 1;
    int m_textureSlot = -1;
    int m_effectHandle = 0;
    CGraphics* m_graphics = nullptr;
};

// One sprite on the screen; its position is its top left corner.
class CSpriteObject : public C2dObject
{
public:
    CSpriteObject(CSpriteType& type, CGraphics& graphics, std::pair<int, int> screenSize);

    void Draw(CGraphics& graphics, CGraphicsDevice& device, const glm::mat4& world, float time, short frame,
              int extra) override;
    short GetFrame() const override { return m_frame; }
    void SetFrame(short frame) override { m_frame = frame; }
    // The point is in screen pixels from the screen's centre, y down.
    float HitTest(float x, float y, const glm::mat4& pick = glm::mat4(1.0f),
                  const glm::vec3& vector = glm::vec3(0.0f), void* passed = nullptr,
                  bool flag = false) const override;
    // One frame's size in pixels.
    std::pair<int, int> GetFrameSize() const;
    CSpriteType& GetType() const { return *m_type; }

private:
    CSpriteType* m_type;
    CGraphics* m_graphics;
    short m_frame = 0;
};
