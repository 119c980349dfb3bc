/*
 * Keeps a text rendered into a texture and draws it as a quad. Changes of text, layout or
 * background go through RenderText, which asks the font for a texture and its box. Draw rebuilds
 * the quad only when the scale differs from the last one, so whatever else alters the quad sets
 * that last scale to -1. The graphics object must outlive the sprite, as the destructor still
 * calls it.
 */
#include "morvanelib/graphics/textsprite.h"

#include "morvanelib/graphics/deviceresources.h"
#include "morvanelib/graphics/font.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/textspritetype.h"

namespace
{
// Indices into m_values; SetLayout copies its array as it stands, so callers must keep this order.
enum ELayoutValue
{
    kMaxWidth,
    kMaxHeight,
    kBorderX,
    kBorderY,
    kAlignment,
    kFixedSize
};
} // namespace

CTextSprite::CTextSprite(CTextSpriteType& type, CGraphics& graphics, std::pair<int, int> screenSize)
    : C2dVisibleObject(screenSize), m_type(&type), m_graphics(&graphics)
{
    SetObjectType(&type);
    SetTechniqueName(CString("up"));
    graphics.RegisterLostDeviceObject(this);
}

CTextSprite::~CTextSprite()
{
    m_graphics->UnregisterLostDeviceObject(this);
    DropTexture();
}

void CTextSprite::SetLayout(const CString& font, const CString& format, const int values[6])
{
    m_fontName = font;
    m_format = format;
    std::copy(values, values + 6, m_values);
    RenderText();
}

void CTextSprite::SetBackground(const CString& textureFile)
{
    m_backgroundFile = textureFile;
    RenderText();
}

bool CTextSprite::SetText(const CString& text)
{
    // An equal text keeps its texture, so setting the same text repeatedly costs no rendering.
    if (text == GetText())
        return true;
    C2dVisibleObject::SetText(text);
    RenderText();
    return true;
}

const CString& CTextSprite::GetClickSound() const
{
    return m_type->GetClickSound();
}

void CTextSprite::RenderText()
{
    auto* font = dynamic_cast<CFont*>(m_graphics->GetFont(m_fontName));
    // Without a usable font the old picture goes too, so no outdated text stays on the screen.
    if (!font)
    {
        DropTexture();
        return;
    }
    CTextTextureRequest request;
    request.text = GetText();
    CTextureHandler& textures = m_graphics->GetTextureHandler();
    if (!m_backgroundFile.IsEmpty() && m_backgroundSlot < 0)
        m_backgroundSlot = textures.LoadTexture(m_backgroundFile, true);
    if (m_backgroundSlot >= 0)
    {
        request.background = textures.GetTexture(m_backgroundSlot);
        const auto [width, height] = textures.GetTextureSize(m_backgroundSlot);
        request.backgroundSize = {width, height};
    }
    request.maxWidth = m_values[kMaxWidth];
    request.boxHeight = m_values[kMaxHeight];
    request.border = {m_values[kBorderX], m_values[kBorderY]};
    request.alignment = m_values[kAlignment];
    request.fixedSize = m_values[kFixedSize] != 0;
    CTextTextureResult result;
    // The old texture is handed over to the font and the returned one takes its place; a null
    // result also clears the box.
    m_texture = font->RenderTextToTexture(std::move(m_texture), request, result);
    m_box = m_texture ? result.boxSize : CPoint<int>{};
    // The quad depends on the box and texture just replaced, so the next Draw has to build it
    // again.
    m_lastScale = -1.0f;
    // Places the sprite again with its new box, but only once SetLocalPosition has given it a
    // place.
    if (m_placed)
        C2dVisibleObject::SetLocalPosition(GetStoredPosition());
}

void CTextSprite::DropTexture()
{
    m_texture.reset();
    m_box = {};
    if (m_backgroundSlot >= 0)
        m_graphics->GetTextureHandler().ReleaseTexture(m_backgroundSlot);
    m_backgroundSlot = -1;
}

void CTextSprite::Draw(CGraphics&, CGraphicsDevice& device, const glm::mat4& world, float, short, int)
{
    Update();
    if (!m_texture)
        return;
    const float scale = GetScale();
    const int frames = m_type->GetFrameCount();
    if (scale != m_lastScale)
    {
        m_lastScale = scale;
        const CFrameQuadSource source{m_box, m_texture.get(), frames, m_crop};
        BuildFrameQuad(source, scale, 0.0f, m_quad, m_frameUWidth);
    }
    // States count from 1 and wrap: with 4 frames, state 1 gives index 0, state 4 gives 3 and
    // state 5 gives 0 again. The index then shifts u by whole frame widths.
    const unsigned int index = (static_cast<std::uint16_t>(m_state) - 1u) % static_cast<unsigned int>(frames);
    const CFrameQuadDraw draw{GetEffect(), m_graphics->GetScreenSize(), m_texture.get(), glm::vec4(1.0f),
                              m_frameUWidth * static_cast<float>(index), &m_quad};
    DrawFrameQuad(draw, device, world);
}

void CTextSprite::Show()
{
    if (!m_texture)
        RenderText();
    C2dVisibleObject::Show();
}

void CTextSprite::Hide()
{
    DropTexture();
    C2dVisibleObject::Hide();
}

float CTextSprite::HitTest(float x, float y, const glm::mat4&, const glm::vec3&, void*, bool) const
{
    const CPoint<int> origin = GetHitOrigin();
    const CPoint<short> size = GetSize();
    // The left and top edges belong to the box, the right and bottom ones don't: from x 10 with
    // width 20, 10 hits and 30 misses.
    const bool inside = origin.x <= x && x < origin.x + size.x && origin.y <= y && y < origin.y + size.y;
    return inside ? 1.0f : 0.0f;
}

CPoint<short> CTextSprite::GetSize() const
{
    if (!m_texture)
        return GetOwnSize();
    // The frames share the box's width, so a box of 120 by 30 with 4 frames gives 30 by 30.
    return {static_cast<short>(m_box.x / m_type->GetFrameCount()), static_cast<short>(m_box.y)};
}

void CTextSprite::SetCrop(int right, int bottom)
{
    m_crop.right = static_cast<std::int16_t>(right);
    m_crop.bottom = static_cast<std::int16_t>(bottom);
    m_lastScale = -1.0f;
}

void CTextSprite::SetCropOrigin(int left, int top)
{
    m_crop.left = static_cast<std::int16_t>(left);
    m_crop.top = static_cast<std::int16_t>(top);
    m_lastScale = -1.0f;
}

void CTextSprite::SetLocalPosition(CPoint<int> position)
{
    m_placed = true;
    C2dVisibleObject::SetLocalPosition(position);
}

C2dObjectType* CTextSprite::GetType() const
{
    return m_type;
}

void CTextSprite::OnDeviceLost()
{
    // The background slot stays held, and the next RenderText uses it again.
    m_texture.reset();
}

void CTextSprite::OnDeviceReset()
{
    // A hidden sprite needs nothing here, since Show renders when the texture is missing.
    if (IsShown())
        RenderText();
}
