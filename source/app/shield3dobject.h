#pragma once

#include <glm/vec3.hpp>

#include "source/country/countrytag.h"

// The shield marker of one unit on the map. Stands for the renderer's
// shield until it comes: it records how it would be drawn.
class CShield3dObject
{
public:
    static constexpr int kLookNormal = 1;
    static constexpr int kLookRetreating = 2;

    CShield3dObject(float scale, float heightScale) : m_scale(scale), m_heightScale(heightScale) {}

    void Show() { m_shown = true; }
    void Hide() { m_shown = false; }
    bool IsShown() const { return m_shown; }
    // The country whose colours the shield shows.
    void SetOwner(const CCountryTag& owner) { m_owner = owner; }
    const CCountryTag& GetOwner() const { return m_owner; }
    void SetLook(int look) { m_look = look; }
    int GetLook() const { return m_look; }
    void SetPosition(float x, float height, float z) { m_position = glm::vec3(x, height, z); }
    const glm::vec3& GetPosition() const { return m_position; }
    float GetScale() const { return m_scale; }
    float GetHeightScale() const { return m_heightScale; }

private:
    CCountryTag m_owner;
    glm::vec3 m_position{0.0f};
    float m_scale;
    float m_heightScale;
    int m_look = kLookNormal;
    bool m_shown = false;
};
