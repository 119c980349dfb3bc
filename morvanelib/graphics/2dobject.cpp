/*
 * Converts between screen positions and matrix translations, whose origin is the screen's centre
 * with y up. The object's height enters each conversion because the translation marks its bottom
 * edge while a screen position marks its top. Setters write either the local or the world matrix,
 * and the getters read one of the two, so a value set in one shows in the other only after the 2D
 * walk.
 */
#include "morvanelib/graphics/2dobject.h"

#include "morvanelib/graphics/matrixoperations.h"

namespace
{
constexpr float k2dDepth = -1.0f;
} // namespace

C2dObject::C2dObject(std::pair<int, int> screenSize)
    : m_screenWidth(static_cast<std::uint16_t>(screenSize.first)),
      m_screenHeight(static_cast<std::uint16_t>(screenSize.second))
{
}

glm::mat4 C2dObject::ScreenTranslation(CPoint<int> position) const
{
    // On an 800 by 600 screen an object 50 high at (100, 20) gets x = 100 - 400 = -300 and y = 300
    // - 50 - 20 = 230.
    const float height = static_cast<float>(GetSize().y);
    return MatrixTranslation(static_cast<float>(position.x) - m_screenWidth * 0.5f,
                             m_screenHeight * 0.5f - height - static_cast<float>(position.y), k2dDepth);
}

void C2dObject::SetScreenPosition(CPoint<int> position)
{
    // GetPosition reads the local matrix and so does not see this move; GetStoredPosition does.
    m_position = {static_cast<float>(position.x), static_cast<float>(position.y)};
    SetWorldMatrix(ScreenTranslation(position));
}

void C2dObject::SetLocalPosition(CPoint<int> position)
{
    m_position = {static_cast<float>(position.x), static_cast<float>(position.y)};
    LocalMatrix() = ScreenTranslation(position);
}

CPoint<int> C2dObject::GetPosition() const
{
    // Inverts ScreenTranslation: with its example, 400 - 300 = 100 and -(50 + (230 - 300)) = 20.
    // The casts cut fractions toward zero.
    const glm::mat4& local = GetLocalMatrix();
    const float height = static_cast<float>(GetSize().y);
    return {static_cast<int>(m_screenWidth * 0.5f + local[3][0]),
            static_cast<int>(-(height + (local[3][1] - m_screenHeight * 0.5f)))};
}

CPoint<float> C2dObject::ScreenPositionFrom(float height) const
{
    const glm::mat4& world = GetWorldMatrix();
    return {m_screenWidth * 0.5f + world[3][0], -(world[3][1] - m_screenHeight * 0.5f + height)};
}

CPoint<float> C2dObject::GetScreenPosition() const
{
    // An object whose GetSize is zero in both directions is measured by its own size instead.
    CPoint<short> size = GetSize();
    if (size.x == 0 && size.y == 0)
        size = m_size;
    return ScreenPositionFrom(static_cast<float>(size.y));
}

CPoint<float> C2dObject::GetScreenPositionForSize(CPoint<short> size) const
{
    return ScreenPositionFrom(static_cast<float>(size.y));
}

void C2dObject::Offset(CPoint<int> offset)
{
    // The translation is applied after the local matrix, so the offset is not turned or scaled by
    // it. A positive y moves the object up, and m_position keeps its old value.
    LocalMatrix() = MatrixTranslation(static_cast<float>(offset.x), static_cast<float>(offset.y), 0.0f) * LocalMatrix();
}

float C2dObject::HitTest(float x, float y, const glm::mat4&, const glm::vec3&, void*, bool) const
{
    // The point counts from the screen's centre with y down, hence the negated y.
    const glm::mat4& world = GetWorldMatrix();
    const auto left = static_cast<float>(static_cast<short>(world[3][0]));
    const auto top = static_cast<float>(static_cast<short>(-world[3][1]));
    const bool inside = left <= x && x <= left + m_size.x && top <= y && y <= top + m_size.y;
    return inside ? 1.0f : 0.0f;
}

bool C2dObject::SetText(const CString& text)
{
    m_text = text;
    return true;
}

void C2dObject::SetPosition(float x, float y)
{
    LocalMatrix()[3][0] = x;
    LocalMatrix()[3][1] = y;
}
