/*
 * Draws a shield's picture through a CMaskedSpriteType that other shields may use too. Effect
 * values and pairs are therefore kept per shield and written into the type right before each draw.
 * The picture's texture slot follows the device through OnDeviceLost() and OnDeviceReset(), while
 * the type is referenced from Show() to Hide().
 */
#include "morvanelib/graphics/animatedshieldobject.h"

#include "morvanelib/graphics/graphics.h"

namespace
{
// Left in the type after a draw; equal to the effect value a new shield starts with.
constexpr float kNeutralEffect = 1.0f;
}

CAnimatedShieldObject::CAnimatedShieldObject(std::pair<int, int> screenSize, const CString& textureFile,
                                             CMaskedSpriteType& type, CGraphics& graphics)
    : C2dObject(screenSize), m_type(&type), m_graphics(&graphics), m_textureFile(textureFile),
      m_typeName(type.GetName())
{
    graphics.RegisterLostDeviceObject(this);
    SetObjectType(&type);
    LoadTexture();
}

CAnimatedShieldObject::~CAnimatedShieldObject()
{
    // The reference taken by Show() is still held just when the shield is shown.
    if (IsShown())
        m_type->Release();
    // Unregistering comes first, so no device notice can reach a shield being destroyed.
    // OnDeviceLost() then serves as the texture's release.
    m_graphics->UnregisterLostDeviceObject(this);
    OnDeviceLost();
}

void CAnimatedShieldObject::LoadTexture()
{
    m_textureSlot = m_graphics->GetTextureHandler().LoadTexture(m_textureFile, true);
}

void CAnimatedShieldObject::OnDeviceLost()
{
    if (m_textureSlot >= 0)
        m_graphics->GetTextureHandler().ReleaseTexture(m_textureSlot);
    // With -1 a second loss, or destruction after a loss, does not release the slot twice.
    m_textureSlot = -1;
}

void CAnimatedShieldObject::OnDeviceReset()
{
    // A reset without a loss before it keeps the slot that is already loaded.
    if (m_textureSlot < 0)
        LoadTexture();
}

void CAnimatedShieldObject::PrepareDraw()
{
    switch (m_frame)
    {
    case 2:
        m_stateName = CString("down");
        break;
    case 3:
        m_stateName = CString("over");
        break;
    case 4:
        m_stateName = CString("disable");
        break;
    // Frames 0 and 1, and numbers outside the list, count as "up".
    default:
        m_stateName = CString("up");
        break;
    }
}

// A shield shown again goes back to its place.
void CAnimatedShieldObject::Show()
{
    if (!IsShown())
    {
        m_type->AddRef();
        const CPoint<int> position = GetPosition();
        SetLocalPosition(position);
    }
    C2dObject::Show();
}

void CAnimatedShieldObject::Hide()
{
    if (IsShown())
        m_type->Release();
    C2dObject::Hide();
}

void CAnimatedShieldObject::SetFirstPair(std::int16_t first, std::int16_t second)
{
    m_firstPair = {first, second};
    // The type gets the pair now, but another shield may overwrite it, so Draw() sends the stored
    // copy again.
    m_type->SetFirstPair(first, second);
}

void CAnimatedShieldObject::SetSecondPair(std::int16_t first, std::int16_t second)
{
    m_secondPair = {first, second};
    m_type->SetSecondPair(first, second);
}

void CAnimatedShieldObject::Draw(CGraphics&, CGraphicsDevice& device, const glm::mat4& world, float, short frame,
                                 int)
{
    m_type->SetEffectFloat(m_firstEffectFloat);
    m_type->SetFirstPair(m_firstPair.first, m_firstPair.second);
    m_type->SetSecondPair(m_secondPair.first, m_secondPair.second);
    m_type->SetEffectValue(m_effectValue);
    CTexture* picture = m_graphics->GetTextureHandler().GetTexture(m_textureSlot);
    // A type with a mask cuts the whole picture to the shield's shape.
    if (m_type->IsMasked())
        m_type->DrawMasked(device, world, {picture}, static_cast<std::uint16_t>(frame));
    else
        m_type->DrawSprite(device, world, frame, picture, GetLayer());
    // The effect value is put back so that a later user of the type does not inherit this
    // shield's. The pairs and the effect float stay as set.
    m_type->SetEffectValue(kNeutralEffect);
}

CPoint<short> CAnimatedShieldObject::GetSize() const
{
    const CPoint<short> size = m_type->GetSize();
    // The type's width covers all frames side by side, so it is divided before scaling: 128 wide
    // with 4 frames at scale 1.5 gives 32 * 1.5 = 48.
    return {static_cast<short>(static_cast<float>(size.x / m_type->GetFrameCount()) * GetScale()),
            static_cast<short>(static_cast<float>(size.y) * GetScale())};
}
