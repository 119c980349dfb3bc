#pragma once

#include <array>
#include <vector>

#include <glm/vec3.hpp>

#include "morvanelib/core/string.h"
#include "morvanelib/graphics/3dobjecttype.h"
#include "morvanelib/graphics/screenvertex.h"

class CTextureHandler;

// A demonstration effect ("particleType"): particles thrown up from the
// origin, the first hundred drawn as small turning triangles of one texture
// added to what lies behind.
class CParticleType : public C3dObjectType
{
public:
    static constexpr int kParticleCount = 10000;
    static constexpr int kSpriteCount = 100;

    struct CParticle
    {
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
    };

    struct CSprite
    {
        std::array<CScreenVertex, 3> vertices{};
        float width = 0.0f;
        float height = 0.0f;
        glm::vec3 position{0.0f};
        float growth = 0.0f;
        float lift = 1.0f;
        double angle = 0.0;
    };

    void ReadField(CTokenReader& reader, int key) override;
    // Takes the texture and throws every particle anew.
    void Load(CGraphics& graphics) override;
    void Unload(CGraphics& graphics) override;
    // Moves the first hundred particles one step and draws their sprites.
    void Draw(CGraphics& graphics, CGraphicsDevice& device, const glm::mat4& world, float time, short frame,
              int extra) override;

    const CString& GetTextureFile() const { return m_textureFile; }
    const std::vector<CParticle>& GetParticles() const { return m_particles; }
    const std::array<CSprite, kSpriteCount>& GetSprites() const { return m_sprites; }

private:
    void MoveParticles();
    static void PlaceCorners(CSprite& sprite);

    CString m_textureFile;
    CTextureHandler* m_textures = nullptr;
    int m_slot = -1;
    std::array<CSprite, kSpriteCount> m_sprites{};
    std::vector<CParticle> m_particles;
};
