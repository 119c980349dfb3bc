#pragma once

#include <array>

#include <glm/vec3.hpp>

#include "morvanelib/graphics/3dvisibleobject.h"
#include "source/country/countrytag.h"

class CFlagTextureMap;
class CGraphics;

// A corner of a shield: its position, its place in the flag atlas and its
// place in the retreat picture.
struct CShieldVertex
{
    float x;
    float y;
    float z;
    float u;
    float v;
    float u2;
    float v2;
};

// A country's flag cut from the flag atlas, standing on the map: flat on the
// ground, or upright and facing the camera with a border, where a unit in
// retreat (frame 2) shows the flag only through the retreat picture.
class CShield3dObject : public C3dVisibleObject
{
public:
    static constexpr short kRetreatFrame = 2;
    using CQuad = std::array<CShieldVertex, 4>;

    // Without graphics nothing is loaded; without an atlas every country
    // shows the whole atlas.
    CShield3dObject(CGraphics* graphics, const CFlagTextureMap* flags, C3dObjectType* type, bool upright, float width,
                    float height);
    ~CShield3dObject() override;

    void SetCountry(const CCountryTag& tag);
    const CCountryTag& GetCountryTag() const { return m_tag; }
    void Draw(CGraphics& graphics, CGraphicsDevice& device, const glm::mat4& world, float time, short frame,
              int extra) override;
    void SetFrame(short frame) override { m_frame = frame; }
    short GetFrame() const override { return m_frame; }

    glm::vec3 GetPosition3d() const { return glm::vec3(GetLocalMatrix()[3]); }
    bool IsUpright() const { return m_upright; }
    float GetWidth() const { return m_width; }
    float GetHeight() const { return m_height; }
    int GetRetreatTexture() const { return m_retreatTexture; }
    const CQuad& GetShieldQuad() const { return m_shield; }
    const CQuad& GetBorderQuad() const { return m_border; }

private:
    glm::mat4 FaceCamera(CGraphics& graphics, CGraphicsDevice& device, const glm::mat4& world) const;
    bool ShowsRetreat() const;
    void BindRetreatPicture(CGraphics& graphics, CGraphicsDevice& device) const;

    CGraphics* m_graphics;
    const CFlagTextureMap* m_flags;
    CCountryTag m_tag;
    bool m_upright;
    int m_retreatTexture = -1;
    CQuad m_shield{};
    CQuad m_border{};
    float m_width;
    float m_height;
    short m_frame = 0;
};
