#pragma once

#include "morvanelib/graphics/2dobject.h"
#include "morvanelib/graphics/objecttype.h"

class CShaderEffect;

// A 2D picture: a texture of one or more frames side by side, drawn as a
// quad of one frame's size, through an effect when the type names one.
class CSpriteType : public CObjectType
{
public:
    void ReadField(CTokenReader& reader, int key) override;
    C2dObject* CreateInstance(CGraphics& graphics, std::pair<int, int> screenSize) override;

    const CString& GetTextureFile() const { return m_textureFile; }
    const CString& GetEffectFile() const { return m_effectFile; }
    int GetFrameCount() const { return m_frameCount; }
    // -1 and 0 while not loaded.
    int GetTextureSlot() const { return m_textureSlot; }
    int GetEffectHandle() const { return m_effectHandle; }

protected:
    void LoadResources(CGraphics& graphics) override;
    void UnloadResources(CGraphics& graphics) override;

private:
    CString m_textureFile;
    CString m_effectFile;
    int m_frameCount = 1;
    int m_textureSlot = -1;
    int m_effectHandle = 0;
};

// One sprite on the screen; its position is its top left corner.
class CSpriteObject : public C2dTextObject
{
public:
    CSpriteObject(CSpriteType& type, CGraphics& graphics, std::pair<int, int> screenSize);

    void Draw(CGraphicsDevice& device, const glm::mat4& world, int frame) override;
    CShaderEffect* GetEffect() const override;
    CString GetTechnique() const override;
    int GetCurrentFrame() const override { return m_frame; }
    void SetFrame(int frame) { m_frame = frame; }
    float HitTest(float x, float y) const override;
    // One frame's size in pixels.
    std::pair<int, int> GetSize() const;
    CSpriteType& GetType() const { return *m_type; }

private:
    CSpriteType* m_type;
    CGraphics* m_graphics;
    int m_frame = 0;
};
