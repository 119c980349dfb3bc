/*
 * Draws billboards as one camera-facing quad whose texture holds the frames side by side, and
 * tells whether a screen point hits an opaque texel. Load fetches the texture, effect, quad and
 * font, and has to run before drawing or hit testing. The objects made by CreateInstance share all
 * of this and bring only their own CBillboardLook. Drawing and hit testing both need a current
 * camera view and do nothing without one.
 */
#include "morvanelib/graphics/billboardtype.h"

#include <algorithm>
#include <optional>

#include "morvanelib/graphics/billboardobject.h"
#include "morvanelib/graphics/camerafacing.h"
#include "morvanelib/graphics/cameraview.h"
#include "morvanelib/graphics/effectpasses.h"
#include "morvanelib/graphics/font.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/matrixoperations.h"
#include "morvanelib/graphics/screenvertex.h"
#include "morvanelib/graphics/shadereffect.h"
#include "morvanelib/graphics/textureimage.h"
#include "morvanelib/graphics/uprightquad.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"

namespace
{
constexpr int kStateMask = 0xFFFF;
} // namespace

void CBillboardType::ReadField(CTokenReader& reader, int key)
{
    switch (key)
    {
    case kKeywordNoOfFrames:
        reader.ReadInt(m_frameCount);
        return;
    case kKeywordFont:
        reader.ReadString(m_fontName);
        return;
    case kKeywordTextureFile:
        reader.ReadString(m_textureFile);
        return;
    case kKeywordEffect:
        reader.ReadString(m_effect);
        return;
    case kKeywordEffectFile:
        reader.ReadString(m_effectFile);
        return;
    case kKeywordScale:
        reader.ReadFloat(m_scale);
        return;
    case kKeywordOffset:
        reader.ReadFloat(m_offset);
        return;
    case kKeywordOffset2:
        reader.ReadFloat3(m_offset2.x, m_offset2.y, m_offset2.z);
        return;
    case kKeywordFontSize:
        reader.ReadFloat(m_fontSize);
        return;
    default:
        C3dObjectType::ReadField(reader, key);
    }
}

void CBillboardType::Load(CGraphics& graphics)
{
    m_textures = &graphics.GetTextureHandler();
    m_slot = m_textures->LoadTexture(m_textureFile, true);
    LoadEffect(graphics);
    // The texture comes first because its width goes into the frame width, which in turn goes into
    // the quad. A frame count of 0 is taken as 1.
    m_frameWidth = GetFilledShare(m_textures->GetTextureSize(m_slot).first) / static_cast<float>(std::max(m_frameCount, 1));
    // Released even when there is no device, so a reload does not keep a quad of the old size.
    m_quad.Release();
    if (CGraphicsDevice* device = graphics.GetDevice())
        FillUprightQuad(m_quad, *device, {m_scale, -m_scale, m_scale, m_frameWidth, 1.0f});
    // Null stands for no font name as well as for a font that is not a CFont.
    m_font = m_fontName.IsEmpty() ? nullptr : dynamic_cast<CFont*>(graphics.GetFont(m_fontName));
}

void CBillboardType::Unload(CGraphics& graphics)
{
    // The slot is reset below, so a second Unload releases nothing. The quad and the effect are
    // left alone.
    if (m_slot != -1)
        graphics.GetTextureHandler().ReleaseTexture(m_slot);
    m_slot = -1;
}

C3dObject* CBillboardType::CreateInstance(CGraphics& graphics)
{
    // The object refers to this type, which must outlive it; nothing here keeps the pointer, so
    // the caller owns the object.
    return new CBillboardObject(*this, graphics);
}

void CBillboardType::LoadEffect(CGraphics& graphics)
{
    m_effectIndex = graphics.GetEffectHandler().LoadEffect(m_effectFile, m_effect, graphics.GetDevice());
}

CShaderEffect* CBillboardType::GetLoadedEffect(CGraphics& graphics) const
{
    // Looked up by index at each call instead of keeping a pointer; callers check for null.
    return graphics.GetEffectHandler().GetEffect(m_effectIndex);
}

glm::mat4 CBillboardType::FaceCamera(CGraphics& graphics, const glm::mat4& world)
{
    const CCameraView* view = graphics.GetCurrentCameraView();
    // Only the position in the fourth column is used, so a rotation or scale in the world matrix
    // has no effect on the billboard. Without a view the matrix comes back unchanged.
    return view ? MakeCameraFacingMatrix(*view->camera.GetViewMatrix(), glm::vec3(world[3])) : world;
}

void CBillboardType::SetFrameValues(CShaderEffect& effect, float frameWidth, const CBillboardLook& look)
{
    // Moves the texture window to the frame: width 0.25 and frame 2 give 0.5. A negative frame
    // counts as 0, as it does in IsTransparentAt.
    effect.SetFloat("vXOffset", frameWidth * static_cast<float>(std::max(look.frame, 0)));
    effect.SetFloat("vFlip", look.flip ? -1.0f : 1.0f);
}

void CBillboardType::DrawBillboard(CGraphics& graphics, CGraphicsDevice& device, const glm::mat4& world,
                                   const CBillboardLook& look)
{
    CShaderEffect* effect = GetLoadedEffect(graphics);
    const CCameraView* view = graphics.GetCurrentCameraView();
    if (!effect || !view || !m_quad.HasContent())
        return;
    // Only the low 16 bits of the state are compared, so 0x20003 counts as 3.
    effect->SetTechnique((look.state & kStateMask) == kSelectedState ? CString("selected") : CString("standard"));
    effect->SetTexture("tex0", m_textures->GetTexture(m_slot));
    // Matrices act on column vectors, so the rightmost applies first: view, then projection.
    effect->SetMatrix("ViewProjectionMatrix", *view->camera.GetProjectionMatrix() * *view->camera.GetViewMatrix());
    glm::mat4 rotation;
    MatrixRotationZ(rotation, look.angle);
    // The shift comes first, then the turn, then the facing.
    effect->SetMatrix("WorldMatrix", FaceCamera(graphics, world) * rotation * MatrixTranslation(m_offset, 0.0f, 0.0f));
    SetFrameValues(*effect, m_frameWidth, look);
    DrawEachPass(*effect, [&] { m_quad.Draw(device); });
}

int CBillboardType::GetFrameTexels(std::pair<int, int> size) const
{
    // Whole texels only: 256 over 4 frames gives 64, while 100 over 3 gives 33 and leaves the last
    // column out of every frame.
    return size.first / std::max(m_frameCount, 1);
}

bool CBillboardType::HitTest(CGraphics& graphics, float x, float y, const glm::mat4& world, int frame) const
{
    const CCameraView* view = graphics.GetCurrentCameraView();
    if (!view || !m_textures)
        return false;
    const std::pair<int, int> size = m_textures->GetTextureSize(m_slot);
    // Also keeps the division by the height below from dividing by 0.
    if (size.second <= 0)
        return false;
    const int frameTexels = GetFrameTexels(size);
    // The plate takes the shape of one frame, not of the whole texture: 256 by 128 with 4 frames
    // gives 64 / 128 = 0.5, so it is half as wide as high.
    const float aspect = static_cast<float>(frameTexels) / static_cast<float>(size.second);
    const std::optional<CScreenRect> square =
        ProjectCameraFacingPlate(*view->camera.GetViewMatrix(), *view->camera.GetProjectionMatrix(),
                                 glm::vec3(world[3]), m_scale * aspect, m_scale, graphics.GetScreenSize());
    // Tested before the texels are worked out, so that the shares stay within the square.
    if (!square || !square->ContainsInside(x, y))
        return false;
    // The share across the square picks the texel inside one frame: 0.5 of 64 gives 32.
    // IsTransparentAt adds the frame's own start.
    const auto texelX = static_cast<int>(square->GetShareX(x) * static_cast<float>(frameTexels));
    const auto texelY = static_cast<int>(square->GetShareY(y) * static_cast<float>(size.second));
    return !IsTransparentAt(texelX, texelY, frame);
}

bool CBillboardType::IsTransparentAt(int texelX, int texelY, int frame) const
{
    const CTexturePixels* pixels = m_textures ? m_textures->GetPixels(m_slot) : nullptr;
    // Without pixels everything counts as transparent, so HitTest reports a miss.
    if (!pixels)
        return true;
    const int frameTexels = GetFrameTexels({pixels->level.width, pixels->level.height});
    // Frame 2 of 64 texels and texelX 10 read column 138. Only alpha 0 is transparent; the
    // faintest other value is a hit.
    return GetTexelAlpha(*pixels, std::max(frame, 0) * frameTexels + texelX, texelY) == 0;
}
