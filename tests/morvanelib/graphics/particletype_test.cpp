/*
 * Checks the particle type's random start, its movement and the triangles it draws. The fixture
 * seeds the C random generator just before the type loads, so a test can seed it again and work
 * out the same velocities. Each Draw also advances the particles, so tests step time simply by
 * drawing.
 */
#include "morvanelib/graphics/particletype.h"

#include <cmath>
#include <cstdlib>
#include <fstream>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "tests/morvanelib/graphics/nullgraphics.h"
#include "tests/morvanelib/io/tempdirectory.h"

namespace
{
class ParticleTypeTest : public NullGraphicsTest
{
protected:
    ParticleTypeTest()
    {
        Make();
        const std::string file = m_folder / "particles.gfx";
        std::ofstream(file) << "objectTypes = {\n\tparticleType = { name = \"sparks\" textureFile = \"spark.tga\" }\n}\n";
        EXPECT_TRUE(m_graphics->ReadTypeFile(file.c_str()));
        // Has to come straight before the load, which draws the random numbers; any other call to
        // rand in between would shift the sequence.
        std::srand(7);
        m_graphics->LoadStartupTypes();
        m_type = dynamic_cast<CParticleType*>(m_graphics->FindObjectType("sparks"));
    }

    void Draw() { m_type->Draw(*m_graphics, Device(), glm::mat4(1.0f), 0.0f, 0, 0); }

    CTempDirectory m_folder;
    CParticleType* m_type = nullptr;
};

TEST_F(ParticleTypeTest, ParticlesAreThrownUpwardsFromTheOriginInTheRuntimesOrder)
{
    ASSERT_NE(m_type, nullptr);
    EXPECT_EQ(m_type->GetTextureFile(), CString("spark.tga"));
    ASSERT_EQ(m_type->GetParticles().size(), 10000u);
    std::srand(7);
    for (int index : {0, 1, 9999})
    {
        const CParticleType::CParticle& particle = m_type->GetParticles()[index];
        if (index == 9999)
        {
            // Particles 0 and 1 have used six numbers, three each. Skipping from 6 up to 29997
            // brings the generator to the first number of particle 9999.
            for (int skipped = 2 * 3; skipped < 9999 * 3; ++skipped)
                std::rand();
        }
        // Keeping 15 bits and dividing by 32767 gives 0 to 1, so x and z speeds lie between -0.05
        // and 0.05 and y between 0 and 0.1. Separate statements fix the order x, y, z.
        const float x = static_cast<float>(std::rand() & 0x7FFF) / 32767.0f;
        const float y = static_cast<float>(std::rand() & 0x7FFF) / 32767.0f;
        const float z = static_cast<float>(std::rand() & 0x7FFF) / 32767.0f;
        EXPECT_EQ(particle.position, glm::vec3(0.0f));
        EXPECT_FLOAT_EQ(particle.velocity.x, x * 0.1f - 0.05f) << index;
        EXPECT_FLOAT_EQ(particle.velocity.y, y * 0.1f) << index;
        EXPECT_FLOAT_EQ(particle.velocity.z, z * 0.1f - 0.05f) << index;
    }
}

TEST_F(ParticleTypeTest, EachDrawMovesTheFirstHundredAndDrawsATurningTriangleForEach)
{
    ASSERT_NE(m_type, nullptr);
    const CParticleType::CParticle first = m_type->GetParticles()[0];
    // Index 100 is the first one past the hundred that move, so its position must stay unchanged.
    const CParticleType::CParticle hundredth = m_type->GetParticles()[100];
    Device().BeginScene();
    Draw();
    Draw();
    EXPECT_EQ(Device().GetDraws().size(), 200u);
    EXPECT_EQ(Device().GetDraws()[0].primitives, 1);
    EXPECT_EQ(m_type->GetParticles()[0].position, first.velocity * 2.0f);
    EXPECT_EQ(m_type->GetParticles()[100].position, hundredth.position);
    const CParticleType::CSprite& sprite = m_type->GetSprites()[0];
    EXPECT_EQ(sprite.width, 10.0f);
    // Two draws have turned the sprite by 0.02, which is 0.01 for each.
    EXPECT_DOUBLE_EQ(sprite.angle, 0.02);
    const glm::vec3 place = first.velocity * 2.0f;
    // The corners lie around a centre 1 beyond the particle in x and y, at a distance equal to the
    // width of 10: the first above, the second to the right, the third below.
    EXPECT_FLOAT_EQ(sprite.vertices[0].x, place.x + 1.0f);
    EXPECT_FLOAT_EQ(sprite.vertices[0].y, place.y + 1.0f + 10.0f);
    EXPECT_FLOAT_EQ(sprite.vertices[1].x, place.x + 1.0f + 10.0f);
    EXPECT_FLOAT_EQ(sprite.vertices[2].y, place.y + 1.0f - 10.0f);
    // Adding 1 and halving brings the cosine into 0 to 1. At 0.02 past a quarter turn the cosine
    // is about -0.02, so u is about 0.49.
    EXPECT_FLOAT_EQ(sprite.vertices[0].u, static_cast<float>((std::cos(0.02 + 1.5707964) + 1.0) / 2.0));
    EXPECT_FLOAT_EQ(sprite.vertices[2].v, static_cast<float>((std::sin(0.02 + 5.7595888) + 1.0) / 2.0));
}

TEST_F(ParticleTypeTest, AParticleFartherThanTenFromTheOriginReturnsToIt)
{
    ASSERT_NE(m_type, nullptr);
    const glm::vec3 velocity = m_type->GetParticles()[0].velocity;
    const float length = std::sqrt(glm::dot(velocity, velocity));
    // The first number of steps that goes beyond 10: at a length of 0.03 it is 333 + 1 = 334, and
    // 334 * 0.03 = 10.02.
    const int steps = static_cast<int>(10.0f / length) + 1;
    for (int step = 0; step < steps; ++step)
        Draw();
    EXPECT_EQ(m_type->GetParticles()[0].position, glm::vec3(0.0f));
    // The sprite keeps the place where it was last drawn, beyond the limit, while the particle
    // itself is already back at the origin. The squared distance is compared with 100, the square
    // of 10.
    const glm::vec3 last = m_type->GetSprites()[0].position;
    EXPECT_GT(glm::dot(last, last), 100.0f);
    EXPECT_NEAR(last.y, velocity.y * static_cast<float>(steps), 1e-4f);
}
} // namespace
