#pragma once

#include <cstdint>

#include "morvanelib/graphics/2dvisibleobject.h"

// The size a packed parameter gives: low 16 bits the width, high the height.
CPoint<short> UnpackSizeParameter(int value);

// A 2D object of a type that draws at any size: it keeps its own size and
// button state and is hit by its type's rule over its own size.
template <class TType>
class CSizedSpriteObject : public C2dVisibleObject
{
public:
    CSizedSpriteObject(TType& type, std::pair<int, int> screenSize)
        : C2dVisibleObject(screenSize), m_type(&type),
          m_size{static_cast<short>(type.GetDrawnSize().x), static_cast<short>(type.GetDrawnSize().y)}
    {
        SetObjectType(&type);
        SetOwnSize(m_size);
    }

    void SetFrame(short frame) override { m_state = static_cast<std::uint16_t>(frame); }
    short GetFrame() const override { return static_cast<short>(m_state); }
    CPoint<short> GetSize() const override { return m_size; }
    // The low 16 bits are the width, the high ones the height.
    void SetParameter(int value) override
    {
        m_size = UnpackSizeParameter(value);
        SetOwnSize(m_size);
    }
    float HitTest(float x, float y, const glm::mat4& = glm::mat4(1.0f), const glm::vec3& = glm::vec3(0.0f),
                  void* = nullptr, bool = false) const override
    {
        const CPoint<int> point{static_cast<int>(x), static_cast<int>(y)};
        return TType::IsInsideRectangle(point, GetHitOrigin(), {m_size.x, m_size.y}) ? 1.0f : 0.0f;
    }
    TType* GetType() const override { return m_type; }

protected:
    // Tells the type the size before a draw.
    void TellSize() const { m_type->SetSize(m_size.x, m_size.y); }

private:
    TType* m_type;
    std::uint16_t m_state = 0;
    CPoint<short> m_size;
};
