/*
 * Steps particles away from the origin and draws the first hundred as textured triangles added to
 * the picture. Load takes the texture slot and gives the particles their speeds; each Draw then
 * moves them, copies their places to the sprites, works out each sprite's corners and sends one
 * triangle at a time. Steps are counted in draws, not in time, so the motion follows the frame
 * rate.
 */
#include "morvanelib/graphics/particletype.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "morvanelib/graphics/additivedraw.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/graphics/texturehandler.h"
#include "morvanelib/graphics/visualrandom.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"

namespace
{
constexpr float kSpriteSize = 10.0f;
constexpr float kLiftLimit = 40.0f;
// Squared, so the test needs no square root: a particle restarts once it is more than 10 units
// from the origin.
constexpr float kResetDistanceSquared = 100.0f;
constexpr double kTurnPerDraw = 0.01;
// The corners' places on the texture's circle, a third of a turn apart.
constexpr double kCornerAngles[3] = {1.5707964, 3.6651926, 5.7595888};
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
} // namespace

void CParticleType::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordTextureFile)
        reader.ReadString(m_textureFile);
    else
        C3dObjectType::ReadField(reader, key);
}

void CParticleType::Load(CGraphics& graphics)
{
    // Gives back the slot of an earlier Load, so loading again does not hold two.
    Unload(graphics);
    m_textures = &graphics.GetTextureHandler();
    m_slot = m_textures->LoadTexture(m_textureFile, true);
    m_particles.assign(kParticleCount, CParticle());
    for (CParticle& particle : m_particles)
    {
        particle.velocity.x = DrawVisualShare() * 0.1f - 0.05f;
        particle.velocity.y = DrawVisualShare() * 0.1f;
        particle.velocity.z = DrawVisualShare() * 0.1f - 0.05f;
    }
}

void CParticleType::Unload(CGraphics& graphics)
{
    if (m_slot != -1)
        graphics.GetTextureHandler().ReleaseTexture(m_slot);
    m_slot = -1;
}

void CParticleType::MoveParticles()
{
    for (CSprite& sprite : m_sprites)
    {
        sprite.width = kSpriteSize;
        sprite.height = kSpriteSize;
        if (sprite.lift > kLiftLimit)
            sprite.growth = sprite.lift = 0.0f;
    }
    // Before the first Load there are no particles, so the count is 0 and the sprites stay where
    // they are.
    const int moved = std::min(kSpriteCount, static_cast<int>(m_particles.size()));
    for (int index = 0; index < moved; ++index)
    {
        CParticle& particle = m_particles[index];
        particle.position += particle.velocity;
        // The sprite takes the place before the check, so it is shown once beyond the limit; the
        // particle then starts again from the origin with its old velocity, on the same path.
        m_sprites[index].position = particle.position;
        if (glm::dot(particle.position, particle.position) > kResetDistanceSquared)
            particle.position = glm::vec3(0.0f);
    }
}

void CParticleType::PlaceCorners(CSprite& sprite)
{
    sprite.angle += kTurnPerDraw;
    const glm::vec3 base = sprite.position + glm::vec3(sprite.lift, sprite.lift + sprite.growth, 0.0f);
    const glm::vec3 corners[3] = {base + glm::vec3(0.0f, sprite.height, 0.0f),
                                  base + glm::vec3(sprite.width, -sprite.height, 0.0f),
                                  base + glm::vec3(-sprite.width, -sprite.height, 0.0f)};
    for (int corner = 0; corner < 3; ++corner)
    {
        // Turns the place on the texture, not the triangle. At angle 0 the first corner reads the
        // texture at (0.5, 1), since the cosine 0 and the sine 1 are brought from -1..1 to 0..1; a
        // full turn takes about 628 draws.
        const double angle = sprite.angle + kCornerAngles[corner];
        sprite.vertices[corner] = {corners[corner].x,
                                   corners[corner].y,
                                   corners[corner].z,
                                   kWhite,
                                   static_cast<float>((std::cos(angle) + 1.0) / 2.0),
                                   static_cast<float>((std::sin(angle) + 1.0) / 2.0)};
    }
}

void CParticleType::Draw(CGraphics&, CGraphicsDevice& device, const glm::mat4& world, float, short, int)
{
    MoveParticles();
    const CAdditiveDraw additive(device);
    device.SetTransform(kTransformWorld, world);
    device.SetTexture(0, m_textures && m_slot != -1 ? m_textures->GetTexture(m_slot) : nullptr);
    for (CSprite& sprite : m_sprites)
    {
        PlaceCorners(sprite);
        device.DrawPrimitiveUP(EPrimitiveType::kTriangleList, 1, sprite.vertices.data(), kScreenVertexLayout);
    }
    device.SetTexture(0, nullptr);
}
