/*
 * Checks a shield object that draws its mask picture through a masked sprite type, on the null
 * graphics. The fixture first moves into the sample game's folder, because the picture's path is
 * relative to it, then makes the graphics and one shield tied to m_type. The tests follow the
 * state name from frame to frame, the texture through the loss and return of the device, and the
 * values the shield passes to its type.
 */
#include "morvanelib/graphics/animatedshieldobject.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/morvanelib/graphics/nullgraphics.h"
#include "tests/support/fixturepath.h"

namespace
{

// A shield of the sample's mask picture, in the sample game's folder.
class AnimatedShieldObjectTest : public NullGraphicsTest
{
protected:
    AnimatedShieldObjectTest() : m_previousFolder(std::filesystem::current_path())
    {
        std::filesystem::current_path(FixturePath("/../../game"));
        Make();
        m_shield = std::make_unique<CAnimatedShieldObject>(m_graphics->GetScreenSize(),
                                                           CString("gfx/interface/shield_mask.tga"), m_type,
                                                           *m_graphics);
    }
    ~AnimatedShieldObjectTest() override
    {
        // The shield goes before the graphics it was made with, and the folder is put back last.
        m_shield.reset();
        m_graphics.reset();
        std::filesystem::current_path(m_previousFolder);
    }

    std::filesystem::path m_previousFolder;
    CMaskedSpriteType m_type;
    std::unique_ptr<CAnimatedShieldObject> m_shield;
};

TEST_F(AnimatedShieldObjectTest, TheStateNameFollowsTheFrame)
{
    // Frames 0 and 1 share "up", and frame 5, past the last state listed, falls back to it.
    const std::pair<short, const char*> cases[] = {{0, "up"}, {1, "up"}, {2, "down"}, {3, "over"}, {4, "disable"},
                                                   {5, "up"}};
    for (const auto& [frame, name] : cases)
    {
        m_shield->SetFrame(frame);
        m_shield->PrepareDraw();
        EXPECT_EQ(m_shield->GetStateName().GetString(), name) << frame;
    }
}

TEST_F(AnimatedShieldObjectTest, ThePictureGoesWithTheDeviceAndComesBack)
{
    EXPECT_TRUE(m_shield->HasTexture());
    m_shield->OnDeviceLost();
    EXPECT_FALSE(m_shield->HasTexture());
    // A second loss in a row finds no texture to drop and must be harmless; a single reset still
    // brings the picture back.
    m_shield->OnDeviceLost();
    m_shield->OnDeviceReset();
    EXPECT_TRUE(m_shield->HasTexture());
}

TEST_F(AnimatedShieldObjectTest, TheTypeIsHandedTheShieldsValuesAndDrawsItsPicture)
{
    m_shield->SetFirstPair(3, 4);
    EXPECT_EQ(m_type.GetFirstPair().second, 4);
    m_shield->SetSecondPair(5, 6);
    m_shield->SetFirstEffectFloat(0.25f);
    m_shield->SetEffectValue(0.5f);
    // SetFirstPair has already reached the type, so its pair is wiped here to show that Draw hands
    // over the shield's own values again.
    m_type.SetFirstPair(0, 0);
    Device().BeginScene();
    m_shield->Draw(*m_graphics, Device(), glm::mat4(1.0f), 0.0f, 1, 0);
    EXPECT_EQ(m_type.GetFirstPair().first, 3);
    EXPECT_EQ(m_type.GetSecondPair().second, 6);
    EXPECT_EQ(m_type.GetEffectFloat(), 0.25f);
    EXPECT_EQ(m_type.GetEffectValue(), 1.0f);
    ASSERT_EQ(Device().GetDraws().size(), 1u);
    EXPECT_NE(Device().GetDraws()[0].texture, nullptr);
}

} // namespace
