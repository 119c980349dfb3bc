#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "morvanelib/graphics/3dvisibleobject.h"
#include "morvanelib/tokens/color.h"

class CActorInstance;
class CCamera;
class CEMFXActorType;
class CGraphics;

// The render object of one actor instance: it plays the type's motions by
// name, hands its world transform to the instance and draws the type's parts
// posed by the instance when the kit's render call-back asks.
class CEMFXActorObject : public C3dVisibleObject
{
public:
    CEMFXActorObject(CGraphics& graphics, CEMFXActorType& type, std::unique_ptr<CActorInstance> instance);
    ~CEMFXActorObject() override;

    // Only asks for a draw: the kit's render call-back draws.
    void Draw(CGraphics& graphics, CGraphicsDevice& device, const glm::mat4& world, float time, short frame,
              int extra) override;
    void Show() override;
    void Hide() override;
    void ApplySettings() override;

    // False, with the motion playing left alone, for a name the type lacks.
    virtual bool PlayMotion(const CString& name);
    virtual void DrawActor();
    // The instance's box is not outside the camera's view volume.
    virtual bool IsInFrustum(const CCamera& camera) const;

    void BuildBonePalettes();
    // False when this actor has no node of the name.
    bool AttachToNode(CEMFXActorObject& child, const CString& node);
    void SetModelColor(int index, const CColor& color);
    // 1 when the ray passes the instance's box grown by a quarter of its
    // diagonal on every side, else -1.
    float HitTestRay(const glm::vec3& origin, const glm::vec3& direction) const;

    void SetScaleOverride(float scale) { m_scaleOverride = scale; }
    void SetTextureOffset(const glm::vec4& offset);
    // None until an offset is set.
    std::optional<glm::vec4> GetTextureOffset() const;
    bool IsDrawRequested() const { return m_drawRequested; }
    void ClearDrawRequest() { m_drawRequested = false; }
    bool IsAttached() const { return m_attached; }
    float GetTimeFactor() const { return m_timeFactor; }
    CActorInstance& GetInstance() const { return *m_instance; }
    CEMFXActorType& GetActorType() const { return m_type; }
    const std::vector<std::vector<glm::mat4>>& GetBonePalettes() const { return m_palettes; }
    // The scale ApplySettings hands the instance.
    glm::vec3 GetAppliedScale() const;

private:
    void DrawPart(int index, const glm::vec3* lightDirection);

    bool m_attached = false;
    CGraphics& m_graphics;
    CEMFXActorType& m_type;
    std::unique_ptr<CActorInstance> m_instance;
    std::vector<std::vector<glm::mat4>> m_palettes;
    float m_scaleOverride = -1.0f;
    std::vector<CColor> m_modelColors;
    bool m_textureOffsetEnabled = false;
    glm::vec4 m_textureOffset{0.0f};
    bool m_drawRequested = false;
    float m_timeFactor = 1.0f;
};
