/*
 * Draws a textured unit square over a white, tintable backdrop, both turned towards the camera,
 * and tests rays against that square. The type reads the texture's name, loads and releases the
 * texture, and makes the objects, each of which builds its own geometry. Draw works out
 * m_billboard from the device's current view, and the hit tests reuse it, so they answer for the
 * place where the panel was last drawn. The backdrop is drawn first so that it shows through where
 * the square's texture is transparent.
 */
#include "morvanelib/graphics/paneltype.h"

#include <glm/matrix.hpp>

#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/graphics/primitiverecords.h"
#include "morvanelib/graphics/trianglehit.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"

namespace
{
const char* const kBackdropTexture = "gfx/white.tga";

// The square's corners: the first triangle, then the other half joining
// vertex 5 to the corners (1, 0) and (0, 1).
const std::vector<glm::vec3> kSquarePoints = {{0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f},
                                              {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 0.0f}};
// The second coordinate runs against y: the corners at y = 0 take 1 and those at y = 1 take 0.
const std::vector<glm::vec2> kSquareCoordinates = {{0.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 1.0f},
                                                   {1.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}};
// The backdrop strip takes vertices 0, 1, 2 and 5.
constexpr int kStripCorners[] = {0, 1, 2, 5};

// Corners 0, 1, 2 and 5 in this order make the strip's triangles 0-1-2 and 1-2-5, which cover the
// same square. The vertices are opaque white, so they add no colour of their own to a tint.
std::unique_ptr<CStripRecord> MakeBackdrop(CGraphics& graphics)
{
    CStripRequest request;
    for (int corner : kStripCorners)
    {
        request.points.push_back(kSquarePoints[corner]);
        request.textureCoordinates.push_back(kSquareCoordinates[corner]);
        request.colors.push_back(0xFFFFFFFFu);
    }
    return graphics.CreateStripFromPoints(request);
}

// The camera-facing turn: the view's rotation undone, without its move.
glm::mat4 FacingTurn(const glm::mat4& view)
{
    // Transposing inverts a pure rotation, so the view must not scale. It also carries the view's
    // move into the fourth component of the first three columns: a move of 5 along z lands in
    // turn[2][3], and is cleared below.
    glm::mat4 turn = glm::transpose(view);
    turn[0][3] = 0.0f;
    turn[1][3] = 0.0f;
    turn[2][3] = 0.0f;
    turn[3] = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    return turn;
}

// DrawSquare ends with this, so its blending and its texture-only colour do not carry over into
// what is drawn next.
void ResetTextureStages(CGraphicsDevice& device)
{
    device.SetTexture(0, nullptr);
    device.SetTextureStageState(0, kStageColorOp, kStageOpModulate);
    device.SetTextureStageState(0, kStageColorArg1, kStageArgTexture);
    device.SetTextureStageState(0, kStageColorArg2, kStageArgCurrent);
    device.SetTextureStageState(1, kStageColorOp, kStageOpDisable);
    device.SetTextureStageState(1, kStageAlphaOp, kStageOpDisable);
    device.SetRenderState(kStateAlphaBlendEnable, 0);
}
} // namespace

void CPanelType::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordTextureFile)
        reader.ReadString(m_textureFile);
    else
        ReadCommonField(reader, key);
}

void CPanelType::Load(CGraphics& graphics)
{
    m_graphics = &graphics;
    graphics.GetTextureHandler().LoadTexture(m_textureFile, true);
}

// Releases by name, so m_textureFile must still be what it was at Load.
void CPanelType::Unload(CGraphics& graphics)
{
    graphics.GetTextureHandler().ReleaseTextureByName(m_textureFile);
}

C3dObject* CPanelType::CreateInstance(CGraphics& graphics)
{
    return new CPanelObject(this, graphics, m_textureFile);
}

// The square's texture slot comes back in m_square->firstTexture, while the white texture is
// loaded here by hand. The destructor gives both back through m_graphics, which therefore has to
// outlive the object. A negative slot means there is nothing to release.
CPanelObject::CPanelObject(C3dObjectType* type, CGraphics& graphics, const CString& textureFile)
    : C3dVisibleObject(type), m_graphics(graphics)
{
    CPrimitiveRequest square;
    square.points = kSquarePoints;
    square.textureCoordinates = kSquareCoordinates;
    square.firstTexture = textureFile;
    m_square = graphics.CreatePrimitive(square);
    m_backdrop = MakeBackdrop(graphics);
    m_whiteSlot = graphics.GetTextureHandler().LoadTexture(CString(kBackdropTexture), true);
}

CPanelObject::~CPanelObject()
{
    CTextureHandler& textures = m_graphics.GetTextureHandler();
    if (m_whiteSlot >= 0)
        textures.ReleaseTexture(m_whiteSlot);
    if (m_square->firstTexture >= 0)
        textures.ReleaseTexture(m_square->firstTexture);
}

void CPanelObject::SetBillboardMatrix(const glm::mat4& placement)
{
    MatrixMultiply(FacingTurn(m_view), m_billboard, placement);
}

void CPanelObject::Draw(CGraphics& graphics, CGraphicsDevice& device, const glm::mat4& world, float, short, int)
{
    // The view has to be stored before SetBillboardMatrix, which reads m_view.
    m_view = device.GetStates().transforms[kTransformView];
    SetBillboardMatrix(world);
    device.SetTransform(kTransformWorld, m_billboard);
    // The tint's pass states surround the backdrop alone and are restored before the square, whose
    // texture keeps its own colours. A white panel skips them altogether.
    const bool tinted = !GetColor().IsWhite();
    if (tinted)
        graphics.SetPassStates(GetColor().ToARGB(), true, true, false);
    DrawBackdrop(device);
    if (tinted)
        graphics.RestorePassStates();
    DrawSquare(device);
}

void CPanelObject::DrawBackdrop(CGraphicsDevice& device)
{
    if (!m_backdrop->vertexBuffer)
        return;
    device.SetTexture(0, m_graphics.GetTextureHandler().GetTexture(m_whiteSlot));
    // A strip of n vertices makes n - 2 triangles, so the four corners give 2.
    device.DrawPrimitive(EPrimitiveType::kTriangleStrip, *m_backdrop->vertexBuffer, m_backdrop->layout, 0,
                         m_backdrop->vertexCount - 2);
    device.SetTexture(0, nullptr);
}

void CPanelObject::DrawSquare(CGraphicsDevice& device)
{
    if (m_square->firstTexture >= 0)
    {
        device.SetRenderState(kStateAlphaBlendEnable, 1);
        device.SetTexture(0, m_graphics.GetTextureHandler().GetTexture(m_square->firstTexture));
        // Colour is taken from the texture alone, while alpha is the texture's times the current
        // one: 0.5 with 1.0 gives 0.5.
        device.SetTextureStageState(0, kStageColorOp, kStageOpSelectArg1);
        device.SetTextureStageState(0, kStageColorArg1, kStageArgTexture);
        device.SetTextureStageState(0, kStageAlphaOp, kStageOpModulate);
        device.SetTextureStageState(0, kStageAlphaArg1, kStageArgTexture);
        device.SetTextureStageState(0, kStageAlphaArg2, kStageArgCurrent);
    }
    else
    {
        device.SetTexture(0, nullptr);
    }
    // The square is drawn even without a texture. Its list takes three vertices a triangle, so 6
    // make 2.
    if (m_square->vertexBuffer)
        device.DrawPrimitive(EPrimitiveType::kTriangleList, *m_square->vertexBuffer, m_square->layout, 0,
                             m_square->vertexCount / 3);
    ResetTextureStages(device);
}

float CPanelObject::HitTestRay(const CRay& ray) const
{
    // Bringing the ray into the panel's own space lets it be tested against the plain unit
    // corners.
    const glm::mat4 inverse = glm::inverse(m_billboard);
    glm::vec3 origin = ray.origin;
    TransformPointNoDivide(origin, inverse);
    glm::vec3 direction = ray.direction;
    Vector3Transform(direction, glm::mat3(inverse));
    const float first = IntersectTriangle(origin, direction, kSquarePoints[0], kSquarePoints[1], kSquarePoints[2]);
    // A negative result is a miss, and only then is the other half tried. A ray through (0.25,
    // 0.25) meets the first triangle, where x + y is at most 1; one through (0.75, 0.75) needs the
    // second.
    if (first >= 0.0f)
        return first;
    return IntersectTriangle(origin, direction, kSquarePoints[1], kSquarePoints[5], kSquarePoints[3]);
}

// The ray starts at the eye of the pick matrix, along the direction turned
// out of its space.
float CPanelObject::HitTest(float, float, const glm::mat4& pick, const glm::vec3& vector, void*, bool) const
{
    // The inverse's fourth column is where the pick space's origin lands, which gives the eye. The
    // direction goes through the 3x3 part only, so that it is turned but not moved.
    const glm::mat4 inverse = glm::inverse(pick);
    glm::vec3 direction = vector;
    Vector3Transform(direction, glm::mat3(inverse));
    return HitTestRay({glm::vec3(inverse[3]), direction});
}
