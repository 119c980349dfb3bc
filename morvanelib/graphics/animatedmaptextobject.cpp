#include "morvanelib/graphics/animatedmaptextobject.h"

#include <glm/geometric.hpp>

#include "morvanelib/graphics/cameraview.h"
#include "morvanelib/graphics/font.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/graphicsdevice.h"

CAnimatedMapTextObject::CAnimatedMapTextObject(const CString& text, float startHeight, float maximum, float speed)
    : C3dVisibleObject(nullptr), m_speed(speed), m_maximum(maximum)
{
    C3dVisibleObject::SetText(text);
    SetAnimationTime(startHeight / (maximum * speed));
}

void CAnimatedMapTextObject::SetAnimationTime(float time)
{
    m_elapsed = time;
    m_height = time * m_speed * m_maximum;
    if (m_maximum < m_height)
    {
        m_finished = true;
        m_height = m_maximum;
    }
}

float CAnimatedMapTextObject::GetAlpha() const
{
    if (m_follow || m_height <= 0.75f * m_maximum)
        return 1.0f;
    return (m_maximum - m_height) / (0.25f * m_maximum);
}

float CAnimatedMapTextObject::GetTextSize() const
{
    return m_follow ? m_follow->size : m_maximum - 0.5f * m_maximum * GetAlpha();
}

glm::vec3 CAnimatedMapTextObject::GetOffset() const
{
    return m_follow ? m_follow->offset : glm::vec3(0.0f, 3.0f * m_height, 0.0f);
}

int CAnimatedMapTextObject::GetAlignment() const
{
    return m_follow ? m_follow->alignment : kAlignCentre;
}

void CAnimatedMapTextObject::Draw(CGraphics& graphics, CGraphicsDevice& device, const glm::mat4& world, float,
                                  short, int)
{
    SetWorldMatrix(world);
    auto* font = dynamic_cast<CFont*>(graphics.GetFont(m_fontName));
    const CCameraView* view = graphics.GetCurrentCameraView();
    if (!font || !view)
        return;
    const glm::mat4& viewMatrix = *view->camera.GetViewMatrix();
    const glm::vec3 right = glm::normalize(glm::vec3(viewMatrix[0][0], viewMatrix[1][0], viewMatrix[2][0]));
    const glm::vec3 up = glm::normalize(glm::vec3(viewMatrix[0][1], viewMatrix[1][1], viewMatrix[2][1]));
    device.SetTransform(kTransformWorld, world);
    font->DrawText3d(GetText(), GetAlignment(), kTextWidth, GetOffset(), up, right, GetTextSize(), GetAlpha());
}
