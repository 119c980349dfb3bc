#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "morvanelib/graphics/3dobjecttype.h"

class CProvinceCollisionObject;
class CShaderEffect;
class CTextureHandler;

// The timed look of a decal in one frame.
struct CProjectionFrame
{
    bool finished = false;
    float size = 0.0f;
    float alpha = 1.0f;
    float angle = 0.0f;
};

// What a decal keeps between frames: when it began, when its growth last
// moved the pulse's phase, and whether it is over.
struct CProjectionTimes
{
    float start = 0.0f;
    float phase = 0.0f;
    bool finished = false;
};

// A picture laid onto a province from above ("projectionType"): it grows
// to its size, may pulse and spin, and fades out after its duration. On
// land it follows the province's mesh, on sea it lies on a flat square.
class CProjectionType : public C3dObjectType
{
public:
    static constexpr float kStartSize = 0.1f;
    static constexpr float kPi = 3.14f;
    static constexpr float kProjectorHeight = 50.0f;
    static constexpr float kNearPlane = 1.0f;
    static constexpr float kFarPlane = 70.0f;
    static constexpr float kSeaSquareHalf = 10.0f;

    void ReadField(CTokenReader& reader, int key) override;
    void Load(CGraphics& graphics) override;
    void Unload(CGraphics& graphics) override;

    // The map's animation clock in seconds (the global one without a map):
    // a stepped clock draws the same decals in every run.
    static float GetClockSeconds();
    // The size, alpha and turn at the time now (seconds); a decal still
    // growing moves its phase to now.
    CProjectionFrame ComputeFrame(float now, CProjectionTimes& times) const;
    // Maps a point of the world to the picture's texture coordinates, for
    // a decal of that size and turn centred under the point given.
    static glm::mat4 MakeProjector(const glm::vec3& centre, float size, float angle);
    // Draws the decal on its target once, or marks it finished.
    void DrawDecal(CGraphics& graphics, CProvinceCollisionObject& target, const glm::vec3& position,
                   CProjectionTimes& times);

    bool IsUsable() const { return m_usable; }
    bool IsAdditive() const { return m_additive; }
    int GetTextureSlot() const { return m_slot; }
    int GetEffectIndex() const { return m_effectIndex; }

private:
    float GetPulse(float now, float phase) const;
    // The quad world of a land province, the object's own of a sea one;
    // none when no visible quad holds the land province.
    bool FindTargetWorld(CProvinceCollisionObject& target, glm::mat4& world) const;
    void SetStates(CGraphicsDevice& device) const;
    void SetEffectValues(CGraphics& graphics, CShaderEffect& effect, const glm::mat4& world,
                         const glm::mat4& projector, float alpha) const;
    static void DrawTarget(CGraphicsDevice& device, CProvinceCollisionObject& target);

    int m_effectIndex = -1;
    int m_slot = -1;
    CString m_textureFile;
    bool m_additive = false;
    bool m_pulsating = false;
    float m_expanding = 0.0f;
    float m_size = 1.0f;
    float m_pulseLowest = 0.4f;
    float m_pulseSpeed = 3.0f;
    float m_spin = 0.0f;
    float m_duration = 0.0f;
    float m_fadeout = 0.0f;
    CTextureHandler* m_textures = nullptr;
    bool m_usable = false;
};
