/*
 * Draws a country's flag as a textured quad, lying flat or standing upright before a slightly
 * larger border quad. SetCountry works out both quads in memory from the size and the flag's cell
 * in the atlas, and Draw hands them to the device as they are, so a new country shows at the next
 * draw. In retreat an upright shield adds a second texture stage and an alpha test that cut flag
 * and border by the retreat picture. Draw changes shared device states and sets several of them
 * again at its end.
 */
#include "source/render/shield3dobject.h"

#include <optional>
#include <tuple>

#include "morvanelib/graphics/alphatestscope.h"
#include "morvanelib/graphics/camerafacing.h"
#include "morvanelib/graphics/cameraview.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/settings/graphicssettings.h"
#include "source/app/flagtexturemap.h"

namespace
{
constexpr const char* kRetreatPicture = "gfx/interface/flag_retreat.tga";
// The stride is seven floats, 28 bytes, in the field order of CShieldVertex: position, atlas
// place, retreat picture place.
constexpr CVertexLayout kShieldLayout{sizeof(CShieldVertex), kVertexPosition | kVertexTexture2};
// Keeps the neighbouring flags of the atlas out of the shield.
constexpr float kInset = 0.001f;
// A shield 10 wide has a border 11.2 wide, which leaves a rim of 0.6 on either side.
constexpr float kBorderScale = 1.12f;
// All four border corners use this one point of the atlas, so the border takes a single colour
// from it.
constexpr float kBorderU = 0.001f;
constexpr float kBorderV = 0.005f;
constexpr float kDepth = 0.05f;
// Opaque enough in the retreat picture to show the flag.
constexpr std::uint32_t kRetreatAlphaReference = 0x80;
// The retreat picture's corners, in the shield's vertex order.
constexpr float kRetreatCorners[4][2] = {{0.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}};
} // namespace

CShield3dObject::CShield3dObject(CGraphics* graphics, const CFlagTextureMap* flags, C3dObjectType* type, bool upright,
                                 float width, float height)
    : C3dVisibleObject(type), m_graphics(graphics), m_flags(flags), m_upright(upright), m_width(width),
      m_height(height)
{
    // A flat shield loads no picture and keeps -1, which also rules out the retreat look and the
    // release in the destructor.
    if (upright && graphics)
        m_retreatTexture = graphics->GetTextureHandler().LoadTexture(kRetreatPicture, true);
    // Fills both quads for the default tag, so that they can be drawn before a country is set. It
    // reads the size and the atlas, which the initialiser list has already stored.
    SetCountry(m_tag);
}

CShield3dObject::~CShield3dObject()
{
    if (m_graphics && m_retreatTexture != -1)
        m_graphics->GetTextureHandler().ReleaseTexture(m_retreatTexture);
}

void CShield3dObject::SetCountry(const CCountryTag& tag)
{
    m_tag = tag;
    float cellU = 0.0f;
    float cellV = 0.0f;
    // One column and one row stand for a missing atlas: u and v then run from 0.001 to 0.999.
    float columns = 1.0f;
    float rows = 1.0f;
    if (m_flags)
    {
        std::tie(cellU, cellV) = m_flags->GetFlagCoords(tag.GetIndex());
        columns = static_cast<float>(m_flags->GetGridSize().x);
        rows = static_cast<float>(m_flags->GetGridSize().y);
    }
    const float left = cellU + kInset;
    // The inset is taken off twice because left already contains it once. With 16 columns and a
    // cell at 0.25, left is 0.251 and right is 0.251 + 0.0625 - 0.002 = 0.3115, just short of the
    // cell's end at 0.3125.
    const float right = left + 1.0f / columns - 2.0f * kInset;
    const float top = cellV + kInset;
    const float bottom = top + 1.0f / rows - 2.0f * kInset;
    // Corners run bottom left, top left, top right, bottom right, the same order as the positions
    // below and kRetreatCorners. The triangle fan in Draw relies on it to make two triangles that
    // fill the quad.
    const float atlas[4][2] = {{left, bottom}, {left, top}, {right, top}, {right, bottom}};
    const float halfWidth = m_width / 2.0f;
    const float halfHeight = m_height / 2.0f;
    const float corners[4][2] = {{-halfWidth, -halfHeight}, {-halfWidth, halfHeight}, {halfWidth, halfHeight},
                                 {halfWidth, -halfHeight}};
    for (int corner = 0; corner < 4; ++corner)
    {
        const float cornerX = corners[corner][0];
        const float cornerY = corners[corner][1];
        const float u2 = kRetreatCorners[corner][0];
        const float v2 = kRetreatCorners[corner][1];
        // Upright, the quad spans x and y and is set off from the border's plane at z 0; flat, its
        // height runs along z instead.
        m_shield[corner] = m_upright ? CShieldVertex{cornerX, cornerY, -kDepth, atlas[corner][0], atlas[corner][1], u2, v2}
                                     : CShieldVertex{cornerX, -kDepth, cornerY, atlas[corner][0], atlas[corner][1], u2, v2};
        // Built for flat shields too, though Draw uses it only for upright ones.
        m_border[corner] = {cornerX * kBorderScale, cornerY * kBorderScale, 0.0f, kBorderU, kBorderV, u2, v2};
    }
}

// The view and projection are those of the scene's camera, set again since
// a pass before may have left others.
glm::mat4 CShield3dObject::FaceCamera(CGraphics& graphics, CGraphicsDevice& device, const glm::mat4& world) const
{
    const CCameraView* view = graphics.GetCurrentCameraView();
    // Without a current view the shield keeps the turn of its own matrix, and the device's view
    // and projection stay as they are.
    if (!view)
        return world;
    device.SetTransform(kTransformView, *view->camera.GetViewMatrix());
    device.SetTransform(kTransformProjection, *view->camera.GetProjectionMatrix());
    // Only the translation, the fourth column, is taken from the world matrix; its rotation and
    // scale are dropped.
    return MakeCameraFacingMatrix(*view->camera.GetViewMatrix(), glm::vec3(world[3]));
}

bool CShield3dObject::ShowsRetreat() const
{
    // The frame is the one stored by SetFrame, not the one passed to Draw.
    return m_upright && m_frame == kRetreatFrame && m_retreatTexture != -1;
}

// Stage 1 keeps the flag's colour and takes the retreat picture's alpha,
// which the alpha test then cuts by.
void CShield3dObject::BindRetreatPicture(CGraphics& graphics, CGraphicsDevice& device) const
{
    device.SetTexture(1, graphics.GetTextureHandler().GetTexture(m_retreatTexture));
    device.SetTextureStageState(1, kStageColorOp, kStageOpSelectArg1);
    device.SetTextureStageState(1, kStageColorArg1, kStageArgCurrent);
    // The picture's alpha is multiplied by what stage 0 passes on; a full alpha there leaves the
    // picture's value unchanged for the test.
    device.SetTextureStageState(1, kStageAlphaOp, kStageOpModulate);
    device.SetTextureStageState(1, kStageAlphaArg1, kStageArgTexture);
    device.SetTextureStageState(1, kStageAlphaArg2, kStageArgCurrent);
}

void CShield3dObject::Draw(CGraphics& graphics, CGraphicsDevice& device, const glm::mat4& world, float, short, int)
{
    const glm::mat4 placed = m_upright ? FaceCamera(graphics, device, world) : world;
    device.SetTransform(kTransformWorld, placed);
    device.SetTextureStageState(0, kStageColorOp, kStageOpSelectArg1);
    device.SetTextureStageState(0, kStageColorArg1, kStageArgTexture);
    // Alpha is not read from the atlas, so the flag's own alpha has no part in the result.
    device.SetTextureStageState(0, kStageAlphaOp, kStageOpSelectArg1);
    device.SetTextureStageState(0, kStageAlphaArg1, kStageArgCurrent);
    if (graphics.GetSettings().m_anisotropicFiltering > 0)
    {
        device.SetTextureStageState(0, kStageMagFilter, kFilterLinear);
        device.SetTextureStageState(0, kStageMinFilter, kFilterAnisotropic);
    }
    device.SetRenderState(kStateAlphaBlendEnable, 0);
    // The test the retreat cuts by is given back afterwards, so that no
    // later draw is cut by its reference.
    std::optional<CAlphaTestScope> retreatTest;
    // Asked once and kept, so that the clean-up below matches what was set up here.
    const bool retreat = ShowsRetreat();
    if (retreat)
    {
        // The optional is declared outside this block so that the test lasts through both draws
        // and ends when the function returns.
        retreatTest.emplace(device, kRetreatAlphaReference);
        BindRetreatPicture(graphics, device);
    }
    device.SetTexture(0, m_flags ? m_flags->GetTexture() : nullptr);
    // The border goes first and the shield over its middle. Both pass through the same stages, so
    // in retreat the picture cuts them alike, stretched over each quad's full size.
    if (m_upright)
        device.DrawPrimitiveUP(EPrimitiveType::kTriangleFan, 2, m_border.data(), kShieldLayout);
    device.DrawPrimitiveUP(EPrimitiveType::kTriangleFan, 2, m_shield.data(), kShieldLayout);
    device.SetTexture(0, nullptr);
    device.SetTexture(1, nullptr);
    graphics.RestorePassStates();
    // Stage 1 would otherwise go on multiplying alpha in later draws.
    if (retreat)
        device.SetTextureStageState(1, kStageAlphaOp, kStageOpDisable);
    // Comes after RestorePassStates, so blending is off on return whatever that call sets.
    device.SetRenderState(kStateAlphaBlendEnable, 0);
    // The filters go back to linear whether or not anisotropic filtering was chosen above.
    device.SetTextureStageState(0, kStageMinFilter, kFilterLinear);
    device.SetTextureStageState(0, kStageMagFilter, kFilterLinear);
}
