#pragma once

#include "morvanelib/core/string.h"
#include "morvanelib/graphics/lostdeviceinterface.h"
#include "morvanelib/graphics/spritetype.h"

class CGraphics;
class CIcon;

// A sprite of its type drawn with a picture of its own, loaded from a file:
// a country's skin over the default background. The picture goes with the
// device and comes back with it.
class CSkinSprite : public CSprite, public CLostDeviceInterface
{
public:
    CSkinSprite(CSpriteType& type, const CString& textureFile, CGraphics& graphics);
    ~CSkinSprite() override;

    void OnDeviceLost() override;
    void OnDeviceReset() override;
    bool HasTexture() const { return m_textureSlot >= 0; }

protected:
    CTexture* GetTextureOverride(int) const override;

private:
    void LoadTexture();

    CGraphics* m_graphics;
    CString m_textureFile;
    int m_textureSlot = -1;
};

// Puts the picture file on the icon, drawn with the sprite type, when the
// file exists and the type is known; otherwise the icon keeps its picture.
// The icon is shown when its window is. True when the picture was put on.
bool ApplySkin(CIcon* icon, const CString& textureFile, const CString& spriteType, bool windowVisible);
