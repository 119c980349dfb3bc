/*
 * Reads sprite types from tokens and draws their sprites as textured quads through an effect. Load
 * fetches the effect; the texture comes either then or with the first shown sprite, as Show and
 * Hide pair AddRef with Release. Rotation, crops, alpha and colour live in the type, which its
 * sprites share, so CSprite::Draw hands over its own rotation, alpha and colour first, and
 * ApplySettings its crops. DrawSprite then rebuilds the quad if the scale changed and picks the
 * frame by a shift in u.
 */
#include "morvanelib/graphics/spritetype.h"

#include <algorithm>
#include <tuple>

#include "morvanelib/graphics/deviceresources.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/graphics/matrixoperations.h"
#include "morvanelib/graphics/shadereffect.h"
#include "morvanelib/graphics/texturedquads.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"

namespace
{
const char* const kDefaultEffectFile = "gfx\\FX\\buttonstate.fx";
const char* const kButtonEffect = "ButtonEffect";

// Texture coordinates of the corners V0 to V3 for a quarter-turn rotation.
void RotateTextureCoordinates(std::array<CTexturedVertex, 4>& quad, float rotation)
{
    const float u0 = quad[0].u;
    const float u1 = quad[2].u;
    const float vTop = quad[1].v;
    const float vBottom = quad[0].v;
    const float corners[4][4][2] = {
        {{u0, vBottom}, {u0, vTop}, {u1, vTop}, {u1, vBottom}},
        {{u0, vTop}, {u1, vTop}, {u1, vBottom}, {u0, vBottom}},
        {{u1, vTop}, {u1, vBottom}, {u0, vBottom}, {u0, vTop}},
        {{u1, vBottom}, {u0, vBottom}, {u0, vTop}, {u1, vTop}},
    };
    // Each turn gives a corner the coordinates of the next one: at turn 1, V0 takes those of V1
    // and V3 those of V0. A rotation that is not exactly 0, 1, 2 or 3 matches no row and leaves
    // the quad as it is.
    for (int turn = 0; turn < 4; ++turn)
    {
        if (rotation != static_cast<float>(turn))
            continue;
        for (int corner = 0; corner < 4; ++corner)
        {
            quad[corner].u = corners[turn][corner][0];
            quad[corner].v = corners[turn][corner][1];
        }
    }
}
} // namespace

CSpriteType::CSpriteType() = default;

bool CSpriteFileKeys::Read(CTokenReader& reader, int key)
{
    switch (key)
    {
    case kKeywordNoOfFrames:
        reader.ReadUnsigned(frameCount);
        // The count is a divisor in the hit test, the quad and the frame choice, so a 0 in the
        // file becomes 1.
        frameCount = std::max(frameCount, 1u);
        return true;
    case kKeywordTextureFile:
        reader.ReadString(textureFile);
        return true;
    case kKeywordDefaultAnimationTime:
        reader.ReadFloat(defaultAnimationTime);
        return true;
    case kKeywordEffectFile:
        reader.ReadString(effectFile);
        return true;
    case kKeywordClicksound:
        reader.ReadString(clickSound);
        return true;
    default:
        return false;
    }
}

void CSpriteType::ReadField(CTokenReader& reader, int key)
{
    // The shared keys come first, then the type's own, and what is left goes to the base class.
    if (m_keys.Read(reader, key))
        return;
    switch (key)
    {
    case kKeywordTransparencecheck:
        reader.ReadBool(m_transparenceCheck);
        // Remembers that the file decided, which makes SetTransparenceCheck keep the file's value.
        m_transparenceCheckRead = true;
        return;
    case kKeywordAllwaystransparent:
        reader.ReadBool(m_alwaysTransparent);
        return;
    default:
        ReadCommonField(reader, key);
    }
}

void CSpriteType::LoadEffect(CGraphics& graphics)
{
    m_graphics = &graphics;
    // The default is stored in the keys, so GetEffectFile names it too.
    if (m_keys.effectFile.IsEmpty())
        m_keys.effectFile = kDefaultEffectFile;
    m_effectHandle = graphics.GetEffectHandler().LoadEffect(m_keys.effectFile, kButtonEffect, graphics.GetDevice());
}

CShaderEffect* CSpriteType::GetEffect() const
{
    return m_graphics ? m_graphics->GetEffectHandler().GetEffect(m_effectHandle) : nullptr;
}

void CSpriteType::Load(CGraphics& graphics)
{
    LoadEffect(graphics);
    // Other types wait for AddRef, when their first sprite is shown.
    if (IsNoRefCount())
        LoadTexture();
}

void CSpriteType::Unload(CGraphics&)
{
    // The slot is -1 when no texture is held, so a second Unload releases nothing.
    if (IsNoRefCount() && m_textureSlot >= 0)
        ReleaseTexture();
}

void CSpriteType::LoadTexture()
{
    if (!m_graphics)
        return;
    CTextureHandler& textures = m_graphics->GetTextureHandler();
    m_textureSlot = textures.LoadTexture(m_keys.textureFile, true);
    m_texture = textures.GetTexture(m_textureSlot);
    std::tie(m_textureWidth, m_textureHeight) = textures.GetTextureSize(m_textureSlot);
    // The texture's size may differ from the last one, so the next draw has to build the quad
    // anew.
    CreateQuadBuffer();
}

void CSpriteType::ReleaseTexture()
{
    if (m_graphics)
        m_graphics->GetTextureHandler().ReleaseTexture(m_textureSlot);
    m_textureSlot = -1;
    m_texture = nullptr;
    m_textureWidth = 0;
    m_textureHeight = 0;
}

void CSpriteType::AddRef()
{
    if (IsNoRefCount() || !m_graphics)
        return;
    // Each counted sprite makes one load at the handler, and Release gives one back. With three
    // sprites shown there are three loads; the first also fills the type's texture fields, and the
    // last Release clears them.
    if (m_sprites++ == 0)
        LoadTexture();
    else
        m_graphics->GetTextureHandler().LoadTexture(m_keys.textureFile, true);
}

void CSpriteType::Release()
{
    // A count of 0 also covers an AddRef that returned early for want of graphics.
    if (IsNoRefCount() || m_sprites == 0)
        return;
    if (--m_sprites == 0)
        ReleaseTexture();
    else if (m_graphics)
        m_graphics->GetTextureHandler().ReleaseTexture(m_textureSlot);
}

bool CSpriteType::IsInside(CPoint<int> point, CPoint<int> origin, float scale) const
{
    const auto frames = static_cast<float>(m_keys.frameCount);
    const auto x = static_cast<float>(point.x);
    const auto y = static_cast<float>(point.y);
    // The texture's width spans all frames, hence the division: 256 pixels, 4 frames, scale 0.5
    // and origin 10 make x from 10 to 41 inside.
    return origin.x <= point.x && x < static_cast<float>(origin.x) + m_textureWidth * scale / frames &&
           origin.y <= point.y && y < static_cast<float>(origin.y) + m_textureHeight * scale;
}

CPoint<short> CSpriteType::GetSize() const
{
    // The whole texture with all its frames; CSprite::GetSize divides by their number.
    return {static_cast<short>(m_textureWidth), static_cast<short>(m_textureHeight)};
}

bool CSpriteType::IsTransparentAt(CPoint<int> point, int frame) const
{
    if (m_alwaysTransparent || !m_texture)
        return true;
    // With the check off the whole rectangle counts as solid, whatever the texels hold.
    if (!m_transparenceCheck || !m_graphics)
        return false;
    const CTexturePixels* pixels = m_graphics->GetTextureHandler().GetPixels(m_textureSlot);
    if (!pixels)
        return true;
    const auto frames = static_cast<int>(m_keys.frameCount);
    // Frame 0 is taken as the first, and a number past the end as the last.
    const int chosen = frame == 0 ? 1 : std::min(frame, frames);
    // Frame 3 of 4 in a texture 256 wide starts at column 128, so point.x 10 reads column 138.
    const int column = (chosen - 1) * m_textureWidth / frames + point.x;
    return GetTexelAlpha(*pixels, column, point.y) == 0;
}

void CSpriteType::SetTransparenceCheck(int check)
{
    if (!m_transparenceCheckRead)
        m_transparenceCheck = check != 0;
}

C2dObject* CSpriteType::CreateInstance(CGraphics& graphics, std::pair<int, int> screenSize)
{
    // AddRef does nothing without graphics, so it is set before the sprite can be shown.
    m_graphics = &graphics;
    return new CSprite(*this, screenSize);
}

void CSpriteType::SetRotation(float rotation)
{
    if (rotation == m_rotation)
        return;
    m_rotation = rotation;
    // Before the first draw the scale is still -1, so BuildFrameQuad refuses and the quad stays;
    // the draw then builds it.
    RebuildQuad();
}

void CSpriteType::SetCrop(int right, int bottom)
{
    // Stored without a rebuild: the quad takes the crop in when the rotation or scale next
    // changes, or after CreateQuadBuffer.
    m_crop.right = static_cast<std::int16_t>(right);
    m_crop.bottom = static_cast<std::int16_t>(bottom);
}

void CSpriteType::SetCropOrigin(int left, int top)
{
    m_crop.left = static_cast<std::int16_t>(left);
    m_crop.top = static_cast<std::int16_t>(top);
}

bool BuildFrameQuad(const CFrameQuadSource& source, float scale, float rotation,
                    std::array<CTexturedVertex, 4>& quad, float& frameUWidth)
{
    const int frames = source.frames;
    const CSpriteCrop& crop = source.crop;
    const auto [sampledWidth, sampledHeight] = SampledSize(source.texture, source.size.x, source.size.y);
    const auto width = static_cast<float>(source.size.x);
    const auto height = static_cast<float>(source.size.y);
    const float u0 = crop.left / sampledWidth;
    // Uncropped, with 256 of 256 sampled pixels and 4 frames, this is 0.25. It is written even
    // when the function goes on to return false.
    frameUWidth = ((width - crop.right) / sampledWidth - u0) / static_cast<float>(frames);
    const float u1 = u0 + frameUWidth;
    const float vTop = crop.top / sampledHeight;
    const float vBottom = (height - crop.bottom) / sampledHeight;
    const float quadHeight = scale * (height - crop.top);
    if (quadHeight <= 0.0f)
        return false;
    const float quadWidth = scale * static_cast<float>(source.size.x / frames - crop.right);
    if (quadWidth < 0.0f || crop.left == source.size.x / frames)
        return false;
    const auto bottom = static_cast<float>(crop.bottom);
    // The corners run round the edge from bottom left, the order RotateTextureCoordinates relies
    // on, so the swap for the strip has to follow the rotation.
    std::array<CTexturedVertex, 4> corners{{{0.0f, bottom, 1.0f, u0, vBottom},
                                            {0.0f, quadHeight, 1.0f, u0, vTop},
                                            {quadWidth, quadHeight, 1.0f, u1, vTop},
                                            {quadWidth, bottom, 1.0f, u1, vBottom}}};
    // No half-texel shift: the device samples texel centres at pixel centres.
    RotateTextureCoordinates(corners, rotation);
    // A triangle strip takes the corners in the order 0, 1, 3, 2.
    quad = {corners[0], corners[1], corners[3], corners[2]};
    return true;
}

void DrawFrameQuad(const CFrameQuadDraw& draw, CGraphicsDevice& device, const glm::mat4& world)
{
    if (draw.effect && draw.effect->IsActive())
    {
        // The scale travelled in (3, 3); the position must not be divided by it.
        glm::mat4 placed = world;
        placed[3][3] = 1.0f;
        glm::mat4 matrix;
        MatrixMultiply(placed, matrix,
                       MatrixOrthoRH(static_cast<float>(draw.screenSize.first),
                                     static_cast<float>(draw.screenSize.second), 0.0f, 1.0f));
        draw.effect->SetMatrix("WorldViewProjectionMatrix", matrix);
        draw.effect->SetTexture("tex0", draw.texture);
        draw.effect->SetVector("Color", draw.color);
        draw.effect->SetFloat("vXOffset", draw.xOffset);
        // The pass has already begun, so values set now reach the shaders through this call.
        draw.effect->CommitChanges();
    }
    else
    {
        device.SetTransform(kTransformWorld, world);
    }
    device.SetTexture(0, draw.texture);
    device.DrawPrimitiveUP(EPrimitiveType::kTriangleStrip, 2, draw.quad->data(), kTexturedVertexLayout);
    device.SetTexture(0, nullptr);
    // A hidden sprite's texture may go before the next pass begins: the
    // effect must not keep it to bind then.
    if (draw.effect)
        draw.effect->SetTexture("tex0", nullptr);
}

CString TechniqueForState(std::uint32_t state)
{
    switch (state)
    {
    case 2:
        return CString("down");
    case 3:
        return CString("over");
    case 4:
        return CString("disable");
    default:
        return CString("up");
    }
}

void CSpriteType::RebuildQuad()
{
    const CFrameQuadSource source{{m_textureWidth, m_textureHeight},
                                  m_texture,
                                  static_cast<int>(m_keys.frameCount),
                                  m_crop};
    // An empty frame leaves the earlier quad in place, so the result needs no test here.
    BuildFrameQuad(source, m_lastScale, m_rotation, m_quad, m_frameUWidth);
}

void CSpriteType::DrawSprite(CGraphicsDevice& device, const glm::mat4& world, short frame, CTexture* texture,
                             int frameSelector)
{
    // CreateQuadBuffer sets the last scale to -1, which makes this test succeed for any real
    // scale.
    if (world[3][3] != m_lastScale)
    {
        m_lastScale = world[3][3];
        RebuildQuad();
    }
    const unsigned int frames = m_keys.frameCount;
    // Frames count from 1 and wrap: with 4 frames, frame 3 gives index 2 and frame 5 gives index
    // 0.
    unsigned int index = (static_cast<std::uint16_t>(frame) - 1u) % frames;
    if (frameSelector == 0)
        index = 0;
    else if (frameSelector > 0)
        index = static_cast<unsigned int>(frameSelector - 1);
    // The quad covers the first frame; the shift moves it on. With a frame width of 0.25, index 2
    // gives 0.5.
    m_lastXOffset = m_frameUWidth * static_cast<float>(index);

    glm::vec4 color(1.0f, 1.0f, 1.0f, m_alpha);
    // A tint other than white brings its own alpha, and m_alpha then has no effect.
    if (!m_color.IsWhite())
        color = {m_color.GetRed(), m_color.GetGreen(), m_color.GetBlue(), m_color.GetAlpha()};
    const CFrameQuadDraw draw{GetEffect(), m_graphics ? m_graphics->GetScreenSize() : std::pair<int, int>{}, texture ? texture : m_texture, color,
                              m_lastXOffset, &m_quad};
    DrawFrameQuad(draw, device, world);
}

CSprite::CSprite(CSpriteType& type, std::pair<int, int> screenSize) : C2dVisibleObject(screenSize), m_type(&type)
{
    SetObjectType(&type);
    SetTechniqueName(CString("up"));
}

CSprite::~CSprite()
{
    // Gives back the reference Show took; a hidden sprite holds none.
    if (IsShown())
        m_type->Release();
}

void CSprite::PrepareDraw()
{
    SetTechniqueName(TechniqueForState(m_state));
}

void CSprite::Draw(CGraphics&, CGraphicsDevice& device, const glm::mat4& world, float, short frame, int extra)
{
    Update();
    // Another sprite of the type may have left its own values there, so they are set before each
    // draw. Sprites that differ in rotation rebuild the shared quad in turn.
    m_type->SetRotation(m_textureRotation);
    m_type->SetAlpha(m_alpha);
    m_type->SetColor(GetColor());
    glm::mat4 scaled = world;
    // Carries the scale to DrawSprite, which reads it from this element.
    scaled[3][3] = GetScale();
    // The layer serves as the frame selector: 0 or more overrides the frame, a negative one lets
    // it count.
    m_type->DrawSprite(device, scaled, frame, GetTextureOverride(extra), GetLayer());
    m_type->SetAlpha(1.0f);
}

void CSprite::Show()
{
    // Keeps it to one reference per sprite however often Show is called, as the test in Hide does
    // for the release.
    if (IsShown())
        return;
    m_type->AddRef();
    const CPoint<int> position = GetStoredPosition();
    SetLocalPosition(position);
    C2dVisibleObject::Show();
}

void CSprite::Hide()
{
    if (!IsShown())
        return;
    m_type->Release();
    C2dVisibleObject::Hide();
}

CPoint<short> CSprite::GetSize() const
{
    const CPoint<short> size = m_type->GetSize();
    const float scale = GetScale();
    // One frame, scaled and cut to whole pixels: a 256 by 64 texture with 4 frames at scale 0.5
    // gives 32 by 32.
    return {static_cast<short>(scale * size.x / m_type->GetFrameCount()), static_cast<short>(scale * size.y)};
}

void CSprite::SetCrop(int right, int bottom)
{
    // The sprite keeps a copy because the type holds one set of crops for all its sprites;
    // ApplySettings puts this sprite's set back.
    m_crop.right = static_cast<std::int16_t>(right);
    m_crop.bottom = static_cast<std::int16_t>(bottom);
    m_type->SetCrop(right, bottom);
}

void CSprite::SetCropOrigin(int left, int top)
{
    m_crop.left = static_cast<std::int16_t>(left);
    m_crop.top = static_cast<std::int16_t>(top);
    m_type->SetCropOrigin(left, top);
}

void CSprite::ApplySettings()
{
    m_type->SetRotation(m_textureRotation);
    m_type->SetCrop(m_crop.right, m_crop.bottom);
    m_type->SetCropOrigin(m_crop.left, m_crop.top);
}
