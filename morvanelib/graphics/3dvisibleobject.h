#pragma once

#include "morvanelib/graphics/3dobject.h"

class C3dObjectType;

// A 3D object drawn, tested against rays and against the view through its
// visual type.
class C3dVisibleObject : public C3dObject
{
public:
    // The type is not owned and may be null.
    explicit C3dVisibleObject(C3dObjectType* type);

    void Draw(CGraphics& graphics, CGraphicsDevice& device, const glm::mat4& world, float time, short frame,
              int extra) override;
    void DrawAlternate(CGraphics& graphics, int value) override;
    std::vector<CMeshPart>* GetParts() const override;
    // The distance at which the pick ray meets the type; 0 without a type.
    float HitTest(float x, float y, const glm::mat4& pick = glm::mat4(1.0f),
                  const glm::vec3& vector = glm::vec3(0.0f), void* passed = nullptr,
                  bool flag = false) const override;
    bool SetText(const CString& text) override;
    const CString& GetText() const override { return m_text; }
    // Hands the colour to every part of the type.
    void SetTintColor(std::uint32_t color) override;
    glm::vec4 GetBoxMax() const override;
    glm::vec4 GetBoxMin() const override;
    bool IsTransparent() const override { return m_transparent; }
    void SetTransparent(bool transparent) override { m_transparent = transparent; }
    void SetFlag2(bool flag) override { m_flag2 = flag; }
    bool GetFlag2() const override { return m_flag2; }
    bool IsInView(const CCamera* camera) const override;
    virtual int GetType() const { return 0; }
    virtual void Respawn() {}

    C3dObjectType* GetVisualType() const { return m_visualType; }

private:
    C3dObjectType* m_visualType;
    CString m_text;
    CString m_secondText;
    bool m_transparent = false;
    bool m_flag2 = false;
};
