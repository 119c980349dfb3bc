/*
 * Checks the framed sprite type: which frame and look are drawn, how long the texture is held, and
 * which points count as hit. Type writes an entry for a four-frame picture, reads it and loads it;
 * Shown then makes an instance and shows it, which is what normally brings the texture in. The
 * transparency tests depend on that order, since they look at texels. Two pictures with known
 * transparent texels, one TGA and one DXT3, serve as the material.
 */
#include "morvanelib/graphics/spritetype.h"

#include <fstream>
#include <memory>

#include <gtest/gtest.h>

#include "morvanelib/graphics/texturehandler.h"
#include "tests/morvanelib/graphics/nullgraphics.h"
#include "tests/morvanelib/graphics/texturebytes.h"
#include "tests/morvanelib/io/tempdirectory.h"

namespace
{
constexpr int kWidth = 128;
constexpr int kHeight = 32;

// An opaque TGA whose texel (x, y) is transparent, the rest opaque.
std::string MakeTgaWithHole(int width, int height, int x, int y)
{
    const std::uint8_t opaque[4] = {200, 100, 50, 255};
    std::string bytes = MakeTga(width, height, opaque);
    // 18 bytes of header come first, then four bytes a texel with alpha last. For (40, 5) at width
    // 128 that is 18 + 4 * 680 + 3 = 2741.
    bytes[18 + 4 * (y * width + x) + 3] = 0;
    return bytes;
}

// A DXT3 picture whose every block has alpha 0 at even texels of its first
// row and full alpha elsewhere.
std::string MakeDxt3(int width, int height)
{
    std::string block(16, static_cast<char>(0xFF));
    // A DXT3 block begins with four bits of alpha for each texel, two bytes a row and the low half
    // first. 0xF0 therefore gives 0, 15, 0, 15 across the first row.
    block[0] = static_cast<char>(0xF0);
    block[1] = static_cast<char>(0xF0);
    return MakeDds(width, height, "DXT3", 1, block);
}

// Four-frame sprites of a 128 x 32 picture with one transparent texel at
// (40, 5): frame 2's (8, 5).
class SpriteTypeTest : public NullGraphicsTest
{
protected:
    SpriteTypeTest()
    {
        Make();
        std::ofstream(m_folder / "frames.tga", std::ios::binary) << MakeTgaWithHole(kWidth, kHeight, 40, 5);
        std::ofstream(m_folder / "dxt3.dds", std::ios::binary) << MakeDxt3(kWidth, kHeight);
    }

    // Calls use the same sprite name again, so a lookup has to give the entry just read for the
    // tests that change keys or files.
    CSpriteType& Type(const std::string& keys, const std::string& file = "frames.tga")
    {
        std::ofstream(m_folder / "types.gfx")
            << "spriteTypes = { spriteType = { name = \"GFX_frames\" noOfFrames = 4 textureFile = \""
            << (m_folder / file) << "\" " << keys << " } }\n";
        EXPECT_TRUE(m_graphics->ReadTypeFile((m_folder / "types.gfx").c_str()));
        auto* type = dynamic_cast<CSpriteType*>(m_graphics->FindSpriteType("GFX_frames"));
        type->Load(*m_graphics);
        return *type;
    }

    std::unique_ptr<CSprite> Shown(CSpriteType& type)
    {
        std::unique_ptr<CSprite> sprite(static_cast<CSprite*>(type.CreateInstance(*m_graphics, {1024, 768})));
        sprite->Show();
        return sprite;
    }

    CTempDirectory m_folder;
};

TEST_F(SpriteTypeTest, TheLayerChoosesTheFrameAndTheStateTheLook)
{
    CSpriteType& type = Type("");
    auto sprite = Shown(type);
    sprite->SetFrame(3);
    // Layer -1 leaves the choice to the frame: 3 is the third of four, so the offset is 2 / 4. A
    // layer from 1 up takes over, 2 giving 1 / 4, and layer 0 gives the first frame.
    const std::pair<short, float> layers[] = {{-1, 0.5f}, {0, 0.0f}, {2, 0.25f}};
    for (const auto& [layer, offset] : layers)
    {
        sprite->SetLayer(layer);
        sprite->Draw(*m_graphics, Device(), glm::mat4(1.0f), 0.0f, sprite->GetFrame(), 0);
        EXPECT_FLOAT_EQ(type.GetLastXOffset(), offset) << layer;
    }
    // A state without a look of its own, such as 7, falls back to "up".
    const std::pair<short, const char*> looks[] = {{1, "up"}, {2, "down"}, {3, "over"}, {4, "disable"}, {7, "up"}};
    for (const auto& [state, look] : looks)
    {
        sprite->SetFrame(state);
        sprite->PrepareDraw();
        EXPECT_EQ(sprite->GetTechnique(), look) << state;
    }
}

TEST_F(SpriteTypeTest, TheTextureIsHeldWhileASpriteIsShown)
{
    CSpriteType& type = Type("");
    EXPECT_EQ(type.GetTextureSlot(), -1);
    auto first = Shown(type);
    auto second = Shown(type);
    const int slot = type.GetTextureSlot();
    ASSERT_GE(slot, 0);
    EXPECT_EQ(m_graphics->GetTextureHandler().GetReferenceCount(slot), 2);
    EXPECT_EQ(first->GetSize(), (CPoint<short>{32, 32}));
    first->Hide();
    // Hiding twice must release once, or the count would reach 0 while the second sprite still
    // needs the texture.
    first->Hide();
    EXPECT_EQ(type.GetTextureSlot(), slot);
    second->Hide();
    EXPECT_EQ(type.GetTextureSlot(), -1);
    EXPECT_EQ(m_graphics->GetTextureHandler().GetReferenceCount(slot), 0);
}

TEST_F(SpriteTypeTest, NoRefCountKeepsTheTextureFromLoadToUnload)
{
    CSpriteType& type = Type("norefcount = yes");
    const int slot = type.GetTextureSlot();
    ASSERT_GE(slot, 0);
    // Showing and hiding has no effect on the slot here; Unload is what lets it go.
    auto sprite = Shown(type);
    sprite->Hide();
    EXPECT_EQ(type.GetTextureSlot(), slot);
    type.Unload(*m_graphics);
    EXPECT_EQ(type.GetTextureSlot(), -1);
}

TEST_F(SpriteTypeTest, InsideTakesTheLeftAndTopEdgesOnly)
{
    CSpriteType& type = Type("");
    auto sprite = Shown(type);
    const CPoint<int> origin{10, 20};
    EXPECT_TRUE(type.IsInside({10, 20}, origin, 1.0f));
    // Frames are 32 wide, so from x = 10 the last pixel inside is 41 and 42 is out. At scale 2 the
    // width is 64 and 73 is the last.
    EXPECT_TRUE(type.IsInside({41, 51}, origin, 1.0f));
    EXPECT_FALSE(type.IsInside({42, 20}, origin, 1.0f));
    EXPECT_FALSE(type.IsInside({10, 52}, origin, 1.0f));
    EXPECT_FALSE(type.IsInside({9, 20}, origin, 1.0f));
    EXPECT_TRUE(type.IsInside({73, 20}, origin, 2.0f));
}

TEST_F(SpriteTypeTest, TransparentTexelsLetClicksPass)
{
    struct CCase
    {
        const char* file;
        CPoint<int> point;
        int frame;
        bool transparent;
    };
    // Frames count from 1, so (8, 5) in frame 2 is texel 32 + 8 = 40 of the picture, the hole. The
    // DXT3 pattern repeats every four texels: (2, 4) is in the first row of a block and
    // transparent, (2, 5) is in the second and opaque.
    const CCase cases[] = {
        {"frames.tga", {8, 5}, 2, true},   {"frames.tga", {8, 5}, 1, false}, {"frames.tga", {8, 6}, 2, false},
        {"frames.tga", {8, 5}, 9, false},  {"dxt3.dds", {0, 0}, 1, true},  {"dxt3.dds", {1, 0}, 1, false},
        {"dxt3.dds", {2, 4}, 0, true},   {"dxt3.dds", {2, 5}, 1, false}, {"dxt3.dds", {6, 0}, 3, true},
    };
    for (const CCase& check : cases)
    {
        CSpriteType& type = Type("transparencecheck = yes", check.file);
        // The sprite is not used again, but it has to stay alive and shown so that the type holds
        // a texture to look at.
        auto sprite = Shown(type);
        EXPECT_EQ(type.IsTransparentAt(check.point, check.frame), check.transparent)
            << check.file << " " << check.point.x << "," << check.point.y << " frame " << check.frame;
    }
}

TEST_F(SpriteTypeTest, TheSwitchesDecideBeforeTheTexels)
{
    CSpriteType& unchecked = Type("");
    auto sprite = Shown(unchecked);
    EXPECT_FALSE(unchecked.IsTransparentAt({8, 5}, 2));
    unchecked.SetTransparenceCheck(1);
    EXPECT_TRUE(unchecked.IsTransparentAt({8, 5}, 2));

    // A "no" in the entry outranks the later call, whereas leaving the key out lets the call
    // switch the check on.
    CSpriteType& refused = Type("transparencecheck = no");
    auto other = Shown(refused);
    refused.SetTransparenceCheck(1);
    EXPECT_FALSE(refused.IsTransparentAt({8, 5}, 2));
    refused.SetAlwaysTransparent();
    // Being set always transparent outranks both, even on an opaque texel.
    EXPECT_TRUE(refused.IsTransparentAt({1, 1}, 1));
}

TEST_F(SpriteTypeTest, ARotationTurnsTheTextureAQuarter)
{
    CSpriteType& type = Type("");
    auto sprite = Shown(type);
    sprite->Draw(*m_graphics, Device(), glm::mat4(1.0f), 0.0f, 1, 0);
    // This has to be a copy, because the rotation changes the type's own quad without another
    // draw.
    const auto plain = type.GetQuad();
    EXPECT_FLOAT_EQ(plain[0].x, 0.0f);
    EXPECT_FLOAT_EQ(plain[1].y, 32.0f);
    EXPECT_FLOAT_EQ(plain[2].x, 32.0f);
    EXPECT_FLOAT_EQ(plain[2].u, 0.25f);
    EXPECT_FLOAT_EQ(plain[0].v, 1.0f);
    type.SetRotation(1.0f);
    const auto turned = type.GetQuad();
    // V0 takes V1's old coordinates, V1 V2's, and so on round the corners.
    EXPECT_FLOAT_EQ(turned[0].u, plain[1].u);
    EXPECT_FLOAT_EQ(turned[0].v, plain[1].v);
    // Going round the quad, the corner after index 1 is index 3, not 2.
    EXPECT_FLOAT_EQ(turned[1].u, plain[3].u);
    EXPECT_FLOAT_EQ(turned[1].v, plain[3].v);
}

TEST_F(SpriteTypeTest, AHitFollowsTheScreenPositionAndTheAlpha)
{
    CSpriteType& type = Type("transparencecheck = yes");
    auto sprite = Shown(type);
    sprite->SetScreenPosition({100, 50});
    sprite->SetFrame(2);
    // Pixels from the screen's centre, y down: the screen point (x, y) is (x - 512, y - 384).
    EXPECT_EQ(sprite->HitTest(100 - 512, 50 - 384), 1.0f);
    // (108, 55) is (8, 5) within the sprite, the transparent texel of frame 2, so the click
    // passes.
    EXPECT_EQ(sprite->HitTest(108 - 512, 55 - 384), 0.0f);
    EXPECT_EQ(sprite->HitTest(132 - 512, 50 - 384), 0.0f);
    EXPECT_EQ(sprite->HitTest(99 - 512, 50 - 384), 0.0f);
}
} // namespace
