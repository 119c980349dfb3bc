#pragma once

#include "morvanelib/graphics/2dobject.h"
#include "morvanelib/graphics/2dobjecttype.h"
#include "morvanelib/graphics/spritetype.h"

// A type of screen texts: the effect and the background texture its texts
// are drawn with. Its objects are text sprites.
class CTextSpriteType : public C2dObjectType
{
public:
    CTextSpriteType() = default;
    // A type made on first use, with its four values.
    CTextSpriteType(const CString& name, int first, int second, int third, int fourth);
    ~CTextSpriteType() override;

    void ReadField(CTokenReader& reader, int key) override;
    C2dObject* CreateInstance(CGraphics& graphics, std::pair<int, int> screenSize) override;
    // The effect only when the file names one; the texture only with
    // "norefcount".
    void Load(CGraphics& graphics) override;
    void Unload(CGraphics& graphics) override;
    // The effect's handle, 0 for none.
    int GetButtonEffect() const override { return m_effectHandle; }
    CShaderEffect* GetEffect() const override;
    // The button effect when the file named no effect.
    void UseDefaultEffect(CGraphics& graphics);
    const int* GetValues() const { return m_values; }
    const CString& GetClickSound() const { return m_keys.clickSound; }
    int GetFrameCount() const { return static_cast<int>(m_keys.frameCount); }
    float GetDefaultAnimationTime() const { return m_keys.defaultAnimationTime; }
    int GetTextureSlot() const { return m_textureSlot; }

private:
    int m_values[4] = {};
    CSpriteFileKeys m_keys;
    CGraphics* m_graphics = nullptr;
    int m_effectHandle = 0;
    int m_textureSlot = -1;
};
