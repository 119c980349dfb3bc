/*
 * Draws a sprite type with a texture from a separate file and can put such a sprite on an icon.
 * The texture slot is -1 while none is held, and the device callbacks release and reload the
 * texture by that mark.
 */
#include "source/views/skinsprite.h"

#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/texturehandler.h"
#include "morvanelib/gui/gui.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/platform/systeminterface.h"

CSkinSprite::CSkinSprite(CSpriteType& type, const CString& textureFile, CGraphics& graphics)
    : CSprite(type, graphics.GetScreenSize()), m_graphics(&graphics), m_textureFile(textureFile)
{
    graphics.RegisterLostDeviceObject(this);
    LoadTexture();
}

CSkinSprite::~CSkinSprite()
{
    // Unregistered first, so no device callback can reach a sprite that is being destroyed.
    m_graphics->UnregisterLostDeviceObject(this);
    OnDeviceLost();
}

void CSkinSprite::LoadTexture()
{
    m_textureSlot = m_graphics->GetTextureHandler().LoadTexture(m_textureFile, true);
}

void CSkinSprite::OnDeviceLost()
{
    // Slot 0 is a valid one. The reset to -1 below makes a second call release nothing.
    if (m_textureSlot >= 0)
        m_graphics->GetTextureHandler().ReleaseTexture(m_textureSlot);
    m_textureSlot = -1;
}

void CSkinSprite::OnDeviceReset()
{
    if (m_textureSlot < 0)
        LoadTexture();
}

CTexture* CSkinSprite::GetTextureOverride(int) const
{
    return m_textureSlot < 0 ? nullptr : m_graphics->GetTextureHandler().GetTexture(m_textureSlot);
}

bool ApplySkin(CIcon* icon, const CString& textureFile, const CString& spriteType, bool windowVisible)
{
    if (icon == nullptr || GetSystemInterface() == nullptr || !GetSystemInterface()->FileExists(textureFile))
        return false;
    CGraphics* graphics = icon->GetGui()->GetGraphics();
    // The cast gives null for an unknown name and for a type of another class alike.
    auto* type = graphics ? dynamic_cast<CSpriteType*>(graphics->FindSpriteType(spriteType)) : nullptr;
    if (type == nullptr)
        return false;
    icon->SetGraphicalObject(new CSkinSprite(*type, textureFile, *graphics));
    if (windowVisible)
        icon->Show();
    return true;
}
