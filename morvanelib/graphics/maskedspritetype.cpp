/*
 * Keeps the pictures, effect and hit test of a sprite type that shows a flag through a mask.
 * ReadField gathers the file names; a non-empty mask name makes the type masked, and without one
 * the overrides hand over to CSpriteType. Load turns the names into texture slots and sizes, which
 * the hit tests and DrawMasked rely on, so it has to come first. DrawMasked rebuilds the quad on
 * each call and draws only the flag and mask; the frame picture is offered through
 * GetFrameTexture.
 */
#include "morvanelib/graphics/maskedspritetype.h"

#include <cmath>

#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/graphics/matrixoperations.h"
#include "morvanelib/graphics/shadereffect.h"
#include "morvanelib/graphics/texturedquads.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"

namespace
{
// Position and two sets of texture coordinates, in the member order of CMaskedVertex.
constexpr CVertexLayout kMaskedVertexLayout{sizeof(CMaskedVertex), kVertexPosition | kVertexTexture2};

// The button looks, but the shield's effect calls "up" "tec0".
CString MaskedTechnique(std::uint16_t state)
{
    const CString look = TechniqueForState(state);
    return look == "up" ? CString("tec0") : look;
}
} // namespace

CMaskedSpriteType::CMaskedSpriteType(CInstanceMaker makeInstance) : m_makeInstance(std::move(makeInstance)) {}

CMaskedSpriteType::~CMaskedSpriteType()
{
    // Gives back slots still held at destruction; once they are -1 this does nothing.
    ReleasePictures();
}

void CMaskedSpriteType::ReadField(CTokenReader& reader, int key)
{
    switch (key)
    {
    case kKeywordTextureFile1:
        reader.ReadString(m_frameFile);
        return;
    case kKeywordTextureFile2:
        reader.ReadString(m_maskFile);
        return;
    case kKeywordEffectFile:
        reader.ReadString(m_maskEffectFile);
        return;
    default:
        CSpriteType::ReadField(reader, key);
    }
}

void CMaskedSpriteType::Load(CGraphics& graphics)
{
    CSpriteType::Load(graphics);
    if (!IsMasked())
        return;
    // A second Load would otherwise overwrite the slots and lose the textures they hold.
    ReleasePictures();
    CTextureHandler& textures = graphics.GetTextureHandler();
    m_maskSlot = textures.LoadTexture(m_maskFile, true);
    m_frameSlot = textures.LoadTexture(m_frameFile, true);
    const auto [maskWidth, maskHeight] = textures.GetTextureSize(m_maskSlot);
    const auto [frameWidth, frameHeight] = textures.GetTextureSize(m_frameSlot);
    m_maskSize = {maskWidth, maskHeight};
    m_frameSize = {frameWidth, frameHeight};
    // Points are tested before the first draw too.
    UpdateMaskOffset();
    // The file names the effect, so that each masked look is loaded once.
    m_maskEffect = graphics.GetEffectHandler().LoadEffect(m_maskEffectFile, m_maskEffectFile, graphics.GetDevice());
}

void CMaskedSpriteType::Unload(CGraphics& graphics)
{
    CSpriteType::Unload(graphics);
    ReleasePictures();
}

void CMaskedSpriteType::ReleasePictures()
{
    CGraphics* graphics = GetGraphics();
    for (int* slot : {&m_maskSlot, &m_frameSlot})
    {
        // Setting each slot to -1 afterwards makes a repeated call harmless. Without a graphics
        // object the slots are only forgotten.
        if (graphics && *slot >= 0)
            graphics->GetTextureHandler().ReleaseTexture(*slot);
        *slot = -1;
    }
}

void CMaskedSpriteType::AddRef()
{
    if (!IsMasked())
        return CSpriteType::AddRef();
    // A masked type keeps its own count, apart from the base class's; reaching 0 in Release does
    // not unload anything here.
    ++m_references;
}

void CMaskedSpriteType::Release()
{
    if (!IsMasked())
        return CSpriteType::Release();
    if (m_references > 0)
        --m_references;
}

CShaderEffect* CMaskedSpriteType::GetEffect() const
{
    return IsMasked() ? nullptr : CSpriteType::GetEffect();
}

bool CMaskedSpriteType::IsInside(CPoint<int> point, CPoint<int> origin, float scale) const
{
    if (!IsMasked())
        return CSpriteType::IsInside(point, origin, scale);
    // Strict comparisons: with the origin at 10 and a frame 20 wide, x from 11 to 29 is inside.
    // The scale is not used for a masked type.
    return origin.x < point.x && point.x < origin.x + m_frameSize.x && origin.y < point.y &&
           point.y < origin.y + m_frameSize.y;
}

CPoint<short> CMaskedSpriteType::GetSize() const
{
    if (!IsMasked())
        return CSpriteType::GetSize();
    return {static_cast<short>(m_frameSize.x), static_cast<short>(m_frameSize.y)};
}

bool CMaskedSpriteType::IsAlphaZero(int slot, CPoint<int> texel) const
{
    // Missing pixels count as transparent, so a picture that cannot be read never catches the
    // point.
    const CTexturePixels* pixels = GetGraphics() ? GetGraphics()->GetTextureHandler().GetPixels(slot) : nullptr;
    return !pixels || GetTexelAlpha(*pixels, texel.x, texel.y) == 0;
}

bool CMaskedSpriteType::IsTransparentAt(CPoint<int> point, int frame) const
{
    if (!IsMasked())
        return CSpriteType::IsTransparentAt(point, frame);
    if (IsAlwaysTransparent())
        return true;
    // Moves the point from the frame's space into the mask's. With an offset of 7, x = 12 becomes
    // 5, while x = 3 lies before the mask and is clamped to its first column, 0.
    const CPoint<int> inMask{point.x > m_maskOffset.x ? point.x - m_maskOffset.x : 0,
                             point.y > m_maskOffset.y ? point.y - m_maskOffset.y : 0};
    if (inMask.x >= m_maskSize.x || inMask.y >= m_maskSize.y)
        return true;
    // An opaque mask texel settles it. Only where the mask is clear is the frame asked, and with
    // the unshifted point, as the frame starts at the origin.
    if (!IsAlphaZero(m_maskSlot, inMask))
        return false;
    return IsAlphaZero(m_frameSlot, point);
}

C2dObject* CMaskedSpriteType::CreateInstance(CGraphics& graphics, std::pair<int, int> screenSize)
{
    if (!m_makeInstance || !IsMasked())
        return CSpriteType::CreateInstance(graphics, screenSize);
    return m_makeInstance(*this, graphics, screenSize);
}

CTexture* CMaskedSpriteType::GetFrameTexture() const
{
    return GetGraphics() ? GetGraphics()->GetTextureHandler().GetTexture(m_frameSlot) : nullptr;
}

CTexture* CMaskedSpriteType::GetMaskTexture() const
{
    return GetGraphics() ? GetGraphics()->GetTextureHandler().GetTexture(m_maskSlot) : nullptr;
}

void CMaskedSpriteType::UpdateMaskOffset()
{
    // A frame 64 wide and a mask 50 wide give 7. The offset is negative when the mask is the
    // larger picture.
    m_maskOffset = {(m_frameSize.x - m_maskSize.x) / 2, (m_frameSize.y - m_maskSize.y) / 2};
}

// The mask centred in the frame and turned about the frame's middle, so
// that it stays inside the frame whatever the angle.
void CMaskedSpriteType::BuildMaskedQuad()
{
    UpdateMaskOffset();
    const float halfWidth = static_cast<float>(m_maskSize.x) / 2.0f;
    const float halfHeight = static_cast<float>(m_maskSize.y) / 2.0f;
    const float middleX = static_cast<float>(m_frameSize.x) / 2.0f;
    const float middleY = static_cast<float>(m_frameSize.y) / 2.0f;
    // The mask coordinates end where the picture ends in the sampled texture: a 50 pixel mask in a
    // sampled width of 64 stops at 0.78125 instead of 1.
    const auto [sampledWidth, sampledHeight] = SampledSize(GetMaskTexture(), m_maskSize.x, m_maskSize.y);
    const float maskU = static_cast<float>(m_maskSize.x) / sampledWidth;
    const float maskV = static_cast<float>(m_maskSize.y) / sampledHeight;
    // The corners go round the edge in order, as the triangle fan needs; the two coordinate tables
    // below must keep the same order. V falls as y rises, because pictures run downwards and this
    // space upwards.
    const float corners[4][2] = {
        {-halfWidth, -halfHeight}, {-halfWidth, halfHeight}, {halfWidth, halfHeight}, {halfWidth, -halfHeight}};
    const float flagCoords[4][2] = {{0.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}};
    const float maskCoords[4][2] = {{0.0f, maskV}, {0.0f, 0.0f}, {maskU, 0.0f}, {maskU, maskV}};
    const float cosine = std::cos(GetRotation());
    const float sine = std::sin(GetRotation());
    for (int corner = 0; corner < 4; ++corner)
    {
        const float x = corners[corner][0];
        const float y = corners[corner][1];
        // Turn about the mask's own centre first, then shift to the frame's middle. With a 50 by
        // 50 mask in a 64 by 64 frame, a quarter turn takes the corner (-25, -25) to (25, -25) and
        // then to (57, 7).
        m_maskedQuad[corner] = {cosine * x - sine * y + middleX,
                                cosine * y + sine * x + middleY,
                                1.0f,
                                flagCoords[corner][0],
                                flagCoords[corner][1],
                                maskCoords[corner][0],
                                maskCoords[corner][1]};
    }
}

void CMaskedSpriteType::DrawMasked(CGraphicsDevice& device, const glm::mat4& world, const CShieldFlag& flag,
                                   std::uint16_t state)
{
    // The quad and the technique name are set before the effect is looked up, so their getters are
    // current even when there is no effect and nothing is drawn.
    BuildMaskedQuad();
    m_lastTechnique = MaskedTechnique(state);
    CGraphics* graphics = GetGraphics();
    CShaderEffect* effect = graphics ? graphics->GetEffectHandler().GetEffect(m_maskEffect) : nullptr;
    if (!effect)
        return;
    const auto [width, height] = graphics->GetScreenSize();
    glm::mat4 matrix;
    // World first, then projection: MatrixMultiply takes its output as the second argument,
    // between the two factors.
    MatrixMultiply(world, matrix, MatrixOrthoRH(static_cast<float>(width), static_cast<float>(height), 0.0f, 1.0f));
    effect->SetTechnique(m_lastTechnique);
    effect->SetMatrix("WorldViewProjectionMatrix", matrix);
    effect->SetTexture("tex0", flag.texture);
    effect->SetTexture("tex1", GetMaskTexture());
    effect->SetVector("FlagCoords", flag.coords);
    effect->Begin(0);
    effect->BeginPass(0);
    effect->CommitChanges();
    // Two triangles from four vertices: 0-1-2 and 0-2-3.
    device.DrawPrimitiveUP(EPrimitiveType::kTriangleFan, 2, m_maskedQuad.data(), kMaskedVertexLayout);
    effect->EndPass();
    effect->End();
    // The textures may go before the next draw binds the effect again.
    effect->SetTexture("tex0", nullptr);
    effect->SetTexture("tex1", nullptr);
}
