/*
 * Draws progress bars of two kinds, one flat on the screen and one standing in the world, by
 * giving a shader effect a quad, two colours and the filled fraction. A type reads its keys, then
 * Load fetches the effect and builds the quads, so the size and file keys have to be read before
 * Load. Objects hold what differs from bar to bar, such as the progress, and their Draw passes it
 * to the DrawBar of the type they point to. That type therefore has to outlive its objects.
 */
#include "morvanelib/graphics/progressbartype.h"

#include <algorithm>
#include <cmath>

#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/graphics/matrixoperations.h"
#include "morvanelib/graphics/shadereffect.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"

namespace
{
constexpr int kFullProgress = 100;

// World units of the 3D bar's size, and its frame's margin in those units.
constexpr float kWorldUnitsPerSizeUnit = 1.0f / 50.0f;
constexpr float kFrameMargin = 3.0f;
// Keeps the frame off the bar's plane at z 0, since the two quads overlap and equal depths would
// compete in a depth test.
constexpr float kFrameDepth = 0.01f;

glm::vec4 ToVector(const CColor& color)
{
    return {color.GetRed(), color.GetGreen(), color.GetBlue(), color.GetAlpha()};
}

std::uint16_t ClampProgress(short frame)
{
    // The cast comes first, so a negative frame turns into a large value and ends at full: -1
    // becomes 65535 and then 100, while 40 stays 40.
    return std::min<std::uint16_t>(static_cast<std::uint16_t>(frame), kFullProgress);
}
} // namespace

bool CProgressbarKeys::Read(CTokenReader& reader, int key)
{
    switch (key)
    {
    case kKeywordEffectFile:
        reader.ReadString(effectFile);
        return true;
    case kKeywordColor:
        reader.ReadObject(&firstColor);
        return true;
    case kKeywordColortwo:
        reader.ReadObject(&secondColor);
        return true;
    default:
        return false;
    }
}

CProgressbarType::~CProgressbarType()
{
    // The pointer is set by Load or CreateInstance, so a type that saw neither has nothing to
    // release. The graphics object has to be alive still when the type is destroyed.
    if (m_graphics)
        Unload(*m_graphics);
}

void CProgressbarType::ReadField(CTokenReader& reader, int key)
{
    // The shared keys are tried first; a false result means the key was not consumed and may be
    // one of the type's own.
    if (m_keys.Read(reader, key))
        return;
    switch (key)
    {
    case kKeywordTextureFile1:
        reader.ReadString(m_fillFile);
        return;
    case kKeywordTextureFile2:
        reader.ReadString(m_backgroundFile);
        return;
    case kKeywordSize:
        reader.ReadPoint(m_size.x, m_size.y);
        return;
    case kKeywordHorizontal:
        reader.ReadBool(m_horizontal);
        return;
    case kKeywordAllwaystransparent:
        reader.ReadBool(m_alwaysTransparent);
        return;
    default:
        ReadCommonField(reader, key);
    }
}

void CProgressbarType::Load(CGraphics& graphics)
{
    m_graphics = &graphics;
    m_effectHandle =
        graphics.GetEffectHandler().LoadEffect(m_keys.effectFile, m_keys.effectFile, graphics.GetDevice());
    // Back to 1 first, so that a reload without a background picture does not keep the shares of
    // an earlier one.
    m_uScale = 1.0f;
    m_vScale = 1.0f;
    CTextureHandler& textures = graphics.GetTextureHandler();
    if (!m_fillFile.IsEmpty())
        m_fillSlot = textures.LoadTexture(m_fillFile, true);
    if (!m_backgroundFile.IsEmpty())
    {
        m_backgroundSlot = textures.LoadTexture(m_backgroundFile, true);
        const auto [width, height] = textures.GetTextureSize(m_backgroundSlot);
        // The shares come from the background picture alone. A picture of 200 by 30 fills 200/256
        // = 0.78125 of the width and 30/32 = 0.9375 of the height of its power-of-two texture; an
        // empty size leaves both at 1.
        if (width > 0 && height > 0)
        {
            m_uScale = static_cast<float>(width) / static_cast<float>(NextPowerOfTwo(width));
            m_vScale = static_cast<float>(height) / static_cast<float>(NextPowerOfTwo(height));
        }
    }
    BuildQuad();
}

void CProgressbarType::Unload(CGraphics& graphics)
{
    graphics.GetTextureHandler().ReleaseTexture(m_fillSlot);
    graphics.GetTextureHandler().ReleaseTexture(m_backgroundSlot);
    // With the slots back at -1, a later Unload, such as the destructor's, does not release the
    // same textures twice.
    m_fillSlot = -1;
    m_backgroundSlot = -1;
}

void CProgressbarType::BuildQuad()
{
    const auto width = static_cast<float>(m_size.x);
    const auto height = static_cast<float>(m_size.y);
    const float u = m_uScale;
    const float v = m_vScale;
    // The corners are in triangle strip order, starting at the bar's origin. In a horizontal bar u
    // grows with x and v with y; otherwise they swap, so u, the axis whose share also scales the
    // state in DrawBar, runs along the height.
    m_quad = {{{0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
               {0.0f, height, 0.0f, m_horizontal ? 0.0f : u, m_horizontal ? v : 0.0f},
               {width, 0.0f, 0.0f, m_horizontal ? u : 0.0f, m_horizontal ? 0.0f : v},
               {width, height, 0.0f, u, v}}};
}

bool CProgressbarType::IsInside(CPoint<int> point, CPoint<int> origin, float) const
{
    // A width of 100 at origin 0 accepts x from 1 to 99. The scale plays no part.
    return origin.x < point.x && point.x < origin.x + m_size.x && origin.y < point.y && point.y < origin.y + m_size.y;
}

C2dObject* CProgressbarType::CreateInstance(CGraphics& graphics, std::pair<int, int> screenSize)
{
    m_graphics = &graphics;
    return new CProgressbarObject(*this, screenSize);
}

void CProgressbarType::DrawBar(CGraphicsDevice& device, const glm::mat4& world, int progress, const CColor& first,
                               const CColor& second, float rotation)
{
    CShaderEffect* effect = m_graphics ? m_graphics->GetEffectHandler().GetEffect(m_effectHandle) : nullptr;
    CTextureHandler& textures = m_graphics->GetTextureHandler();
    CTexture* fill = textures.GetTexture(m_fillSlot);
    CTexture* background = textures.GetTexture(m_backgroundSlot);
    m_lastTechnique = fill && background ? "ColorProgress" : "tec0";
    // Scaled by the same share as the quad's u, so that full progress matches its far edge:
    // progress 50 with a share of 0.78125 gives 0.390625. It is stored before the effect is
    // checked, so the getters report it even when nothing is drawn.
    m_lastState = static_cast<float>(progress) / static_cast<float>(kFullProgress) * m_uScale;
    if (!effect)
        return;
    glm::mat4 turned = world;
    const float cosine = std::cos(rotation);
    const float sine = std::sin(rotation);
    const glm::vec4 xRow = world[0];
    const glm::vec4 yRow = world[1];
    // Only the x and y axes are mixed; the position in world[3] stays, so the bar turns about its
    // origin corner and not its middle. A quarter turn puts the old y axis in turned[0] and the
    // negated x axis in turned[1].
    turned[0] = xRow * cosine + yRow * sine;
    turned[1] = -xRow * sine + yRow * cosine;
    const auto [screenWidth, screenHeight] = m_graphics->GetScreenSize();
    glm::mat4 matrix;
    MatrixMultiply(turned, matrix,
                   MatrixOrthoRH(static_cast<float>(screenWidth), static_cast<float>(screenHeight), 0.0f, 1.0f));
    // The technique has to be chosen before BeginPass, which binds the program of the current one.
    effect->SetTechnique(m_lastTechnique);
    if (m_lastTechnique == "ColorProgress")
    {
        effect->SetTexture("tex0", fill);
        effect->SetTexture("tex1", background);
    }
    effect->SetMatrix("WorldViewProjectionMatrix", matrix);
    effect->SetVector("vFirstColor", ToVector(first));
    effect->SetVector("vSecondColor", ToVector(second));
    effect->SetFloat("CurrentState", m_lastState);
    effect->Begin(0);
    effect->BeginPass(0);
    effect->CommitChanges();
    device.DrawPrimitiveUP(EPrimitiveType::kTriangleStrip, 2, m_quad.data(), kTexturedVertexLayout);
    effect->EndPass();
    effect->End();
}

// The colours are copied from the type, so SetColors changes this bar and leaves the others of the
// type as they are.
CProgressbarObject::CProgressbarObject(CProgressbarType& type, std::pair<int, int> screenSize)
    : C2dVisibleObject(screenSize), m_type(&type), m_firstColor(type.GetFirstColor()),
      m_secondColor(type.GetSecondColor())
{
    SetObjectType(&type);
}

void CProgressbarObject::SetFrame(short frame)
{
    m_progress = ClampProgress(frame);
}

void CProgressbarObject::SetColors(const CColor& first, const CColor& second)
{
    m_firstColor = first;
    m_secondColor = second;
}

void CProgressbarObject::Draw(CGraphics&, CGraphicsDevice& device, const glm::mat4& world, float, short, int)
{
    m_type->DrawBar(device, world, m_progress, m_firstColor, m_secondColor, m_rotation);
}

float CProgressbarObject::HitTest(float x, float y, const glm::mat4&, const glm::vec3&, void*, bool) const
{
    const auto [screenWidth, screenHeight] = GetScreenSize();
    const CPoint<float> screen = GetScreenPosition();
    // Adding half the screen moves the point from centre-based to corner-based coordinates before
    // the bar's position is taken off. On a screen 800 wide with the bar at 100, x = -250 gives
    // -250 + 400 - 100 = 50.
    const float relativeX = x + static_cast<float>(screenWidth / 2) - screen.x;
    const float relativeY = y + static_cast<float>(screenHeight / 2) - screen.y;
    // The negative angle undoes the turn made in drawing, so the test can use the unturned
    // rectangle with its origin at 0.
    const float cosine = std::cos(-m_rotation);
    const float sine = std::sin(-m_rotation);
    const CPoint<int> turned{static_cast<int>(std::floor(cosine * relativeX - sine * relativeY)),
                             static_cast<int>(std::floor(sine * relativeX + cosine * relativeY))};
    if (!m_type->IsInside(turned, {0, 0}, GetScale()))
        return 0.0f;
    return m_type->IsTransparentAt(turned, 0) ? 0.0f : 1.0f;
}

void CProgressbar3dType::ReadField(CTokenReader& reader, int key)
{
    if (m_keys.Read(reader, key))
        return;
    if (key == kKeywordSize)
        reader.ReadFloatPoint(m_size.x, m_size.y);
    else
        ReadCommonField(reader, key);
}

void CProgressbar3dType::Load(CGraphics& graphics)
{
    m_graphics = &graphics;
    m_effectHandle =
        graphics.GetEffectHandler().LoadEffect(m_keys.effectFile, m_keys.effectFile, graphics.GetDevice());
    BuildQuads();
}

void CProgressbar3dType::BuildQuads()
{
    const float halfWidth = m_size.x / 2.0f;
    const float halfHeight = m_size.y / 2.0f;
    const float left = -halfWidth * kWorldUnitsPerSizeUnit;
    const float right = halfWidth * kWorldUnitsPerSizeUnit;
    const float bottom = -halfHeight * kWorldUnitsPerSizeUnit;
    const float top = halfHeight * kWorldUnitsPerSizeUnit;
    // Centred on the origin, unlike the flat bar's quad. A width of 100 runs from -1 to 1, and its
    // frame from -53/50 = -1.06 to 1.06.
    m_bar = {{{left, bottom, 0.0f, 0.0f, 0.0f},
              {left, top, 0.0f, 0.0f, 1.0f},
              {right, bottom, 0.0f, 1.0f, 0.0f},
              {right, top, 0.0f, 1.0f, 1.0f}}};
    const float frameLeft = (-halfWidth - kFrameMargin) * kWorldUnitsPerSizeUnit;
    const float frameRight = (halfWidth + kFrameMargin) * kWorldUnitsPerSizeUnit;
    const float frameBottom = (-halfHeight - kFrameMargin) * kWorldUnitsPerSizeUnit;
    const float frameTop = (halfHeight + kFrameMargin) * kWorldUnitsPerSizeUnit;
    m_frame = {{{frameLeft, frameBottom, kFrameDepth, 0.0f, 0.0f},
                {frameLeft, frameTop, kFrameDepth, 0.0f, 0.0f},
                {frameRight, frameBottom, kFrameDepth, 0.0f, 0.0f},
                {frameRight, frameTop, kFrameDepth, 0.0f, 0.0f}}};
}

C3dObject* CProgressbar3dType::CreateInstance(CGraphics& graphics)
{
    m_graphics = &graphics;
    return new CProgressbar3dObject(*this);
}

// The bar in its colours, then the frame in black behind it.
void CProgressbar3dType::DrawBar(CGraphicsDevice& device, const glm::mat4& world, int progress)
{
    // No texture share is needed here, as the bar's u runs from 0 to 1.
    m_lastState = static_cast<float>(progress) / static_cast<float>(kFullProgress);
    CShaderEffect* effect = m_graphics ? m_graphics->GetEffectHandler().GetEffect(m_effectHandle) : nullptr;
    if (!effect)
        return;
    const CDeviceStates& states = device.GetStates();
    glm::mat4 worldView;
    // View and projection are read from the device at each draw, so they have to be set there
    // beforehand.
    MatrixMultiply(world, worldView, states.transforms[kTransformView]);
    glm::mat4 matrix;
    MatrixMultiply(worldView, matrix, states.transforms[kTransformProjection]);
    effect->SetTechnique("tec0");
    effect->SetMatrix("WorldViewProjectionMatrix", matrix);
    effect->SetVector("vFirstColor", ToVector(m_keys.firstColor));
    effect->SetVector("vSecondColor", ToVector(m_keys.secondColor));
    effect->SetFloat("CurrentState", m_lastState);
    effect->Begin(0);
    effect->BeginPass(0);
    effect->CommitChanges();
    device.DrawPrimitiveUP(EPrimitiveType::kTriangleStrip, 2, m_bar.data(), kTexturedVertexLayout);
    const glm::vec4 black(0.0f, 0.0f, 0.0f, 1.0f);
    // Both colours are replaced, so the frame does not depend on which one the effect picks. The
    // black stays stored in the effect, which is why each draw sets the two colours again.
    effect->SetVector("vFirstColor", black);
    effect->SetVector("vSecondColor", black);
    effect->CommitChanges();
    device.DrawPrimitiveUP(EPrimitiveType::kTriangleStrip, 2, m_frame.data(), kTexturedVertexLayout);
    effect->EndPass();
    effect->End();
}

CProgressbar3dObject::CProgressbar3dObject(CProgressbar3dType& type) : C3dVisibleObject(&type), m_type(&type) {}

void CProgressbar3dObject::SetFrame(short frame)
{
    m_progress = ClampProgress(frame);
}

void CProgressbar3dObject::Draw(CGraphics&, CGraphicsDevice& device, const glm::mat4& world, float, short, int)
{
    m_type->DrawBar(device, world, m_progress);
}
