/*
 * Draws a counter in a fixed order: plate, shield, texts, arrow. The shield and arrow belong to
 * each counter, while scale, offsets and font come from the shared counter type. Draw stores the
 * world matrix that HitTest later projects, so a hit is judged against the stored place, not the
 * matrix passed to HitTest. The picture is held by reference count and changes only through
 * SetPicture.
 */
#include "source/render/counterobject.h"

#include <glm/geometric.hpp>

#include "morvanelib/graphics/cameraview.h"
#include "morvanelib/graphics/font.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/graphics/spritetype.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "source/render/shield3dobject.h"

namespace
{
constexpr const char* kArrowType = "counter_arrow";
// Offsets and text sizes are in tenths of the counter's scale.
constexpr float kOffsetUnit = 0.1f;
constexpr float kNameSize = 3.5f;
constexpr int kTextWidth = 320;
constexpr int kAlignLeft = 0;
constexpr float kHitBase = 1.0f;
constexpr float kHitStep = 0.1f;

std::unique_ptr<C3dObject> CreateArrow(CGraphics& graphics, CCounterType& counterType)
{
    // The cast yields null for an unknown name as well as for a type of another class, so in both
    // cases the counter simply has no arrow.
    auto* type = dynamic_cast<C3dObjectType*>(graphics.FindObjectType(kArrowType));
    if (type)
        return std::unique_ptr<C3dObject>(type->CreateInstance(graphics));
    if (counterType.TakeMissingArrowReport())
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << "No object type " << kArrowType << ": counters show no arrow\n";
    return nullptr;
}
} // namespace

CCounterObject::CCounterObject(CCounterType& type, CGraphics& graphics, const CFlagTextureMap* flags)
    : C3dVisibleObject(&type), m_type(type), m_graphics(graphics),
      m_shield(std::make_unique<CShield3dObject>(&graphics, flags, nullptr, true,
                                                 type.GetScale() * type.GetShieldWidth(),
                                                 type.GetScale() * type.GetShieldHeight())),
      m_arrow(CreateArrow(graphics, type))
{
}

CCounterObject::~CCounterObject()
{
    // Gives back the reference held on the last picture.
    SetPicture(nullptr);
}

void CCounterObject::SetPicture(CSpriteType* picture)
{
    // Setting the same picture again leaves its reference count alone.
    if (picture == m_picture)
        return;
    // The new picture is referenced before the old one is released and the pointer moves last, so
    // m_picture holds a counted reference throughout.
    if (picture)
        picture->AddRef();
    if (m_picture)
        m_picture->Release();
    m_picture = picture;
}

void CCounterObject::SetShieldCountry(const CCountryTag& tag)
{
    if (m_shield)
        m_shield->SetCountry(tag);
}

void CCounterObject::Draw(CGraphics& graphics, CGraphicsDevice& device, const glm::mat4& world, float time,
                          short frame, int extra)
{
    SetWorldMatrix(world);
    // The slot is read anew at each draw, and -1 stands for no picture.
    m_look.picture = m_picture ? m_picture->GetTextureSlot() : -1;
    m_type.DrawCounter(graphics, device, world, m_look);
    const float unit = m_type.GetScale() * kOffsetUnit;
    if (m_type.HasShield() && m_shield)
    {
        glm::mat4 moved = world;
        // Adds to the translation only, so the offset follows the world axes and ignores any turn
        // in the matrix. With a scale of 2 the unit is 0.2, and an offset of 5 moves the shield by
        // 1.
        moved[3] += glm::vec4(m_type.GetShieldOffset() * unit, 0.0f);
        m_shield->Draw(graphics, device, moved, time, frame, extra);
    }
    // The shield was drawn with a shifted matrix, and DrawTexts passes only offsets from the
    // counter, so the counter's own matrix must be set before it.
    device.SetTransform(kTransformWorld, world);
    DrawTexts(graphics);
    if (m_showArrow && m_arrow)
        m_arrow->Draw(graphics, device, world, time, frame, extra);
}

// The name runs up the plate: its right axis is the camera's up.
void CCounterObject::DrawTexts(CGraphics& graphics) const
{
    CFont* font = m_type.GetFont();
    const CCameraView* view = graphics.GetCurrentCameraView();
    if (!font || !view)
        return;
    const glm::mat4& viewMatrix = *view->camera.GetViewMatrix();
    // The first two rows of the view matrix are the camera's right and up axes in world space;
    // normalizing removes any scale.
    const glm::vec3 right = glm::normalize(glm::vec3(viewMatrix[0][0], viewMatrix[1][0], viewMatrix[2][0]));
    const glm::vec3 up = glm::normalize(glm::vec3(viewMatrix[0][1], viewMatrix[1][1], viewMatrix[2][1]));
    const float unit = m_type.GetScale() * kOffsetUnit;
    font->DrawText3d(m_strengthText, kAlignLeft, kTextWidth, m_type.GetStrengthOffset() * unit, up, right,
                     m_type.GetTextSize() * unit, 1.0f);
    font->DrawText3d(m_nameText, kAlignLeft, kTextWidth, m_type.GetNameOffset() * unit, right, -up,
                     kNameSize * unit, 1.0f);
}

float CCounterObject::HitTest(float x, float y, const glm::mat4&, const glm::vec3&, void*, bool) const
{
    const CCameraView* view = m_graphics.GetCurrentCameraView();
    if (!view || !m_type.HitTest(x, y, GetWorldMatrix(), *view->camera.GetViewMatrix(),
                                 *view->camera.GetProjectionMatrix(), m_graphics.GetScreenSize()))
        return -1.0f;
    // A hit's value depends on the order key, not on distance: key 0 gives 1.1 and key 4 gives
    // 1.5. A miss, or having no camera view, gives -1.
    return kHitBase + kHitStep * static_cast<float>(m_orderKey + 1);
}
