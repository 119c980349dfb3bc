/*
 * Loads small animated types from generated text and checks their frames, locators, cache, buffers
 * and objects. The fixture works inside a temporary folder, where anim.txt holds the animation and
 * Load writes a types.gfx that names it; loading also leaves a binary cache, anim.txtb, beside the
 * text. Objects made from a loaded type share its frames and vertex buffers, so several tests
 * watch the type while they show, hide or draw its objects. Tests that load again after changing a
 * file must unload the startup types first.
 */
#include "morvanelib/graphics/animatedtype.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "morvanelib/graphics/3dobjectgroup.h"
#include "morvanelib/graphics/animatedobject.h"
#include "morvanelib/graphics/objecttype.h"
#include "morvanelib/log/logchanneltable.h"
#include "tests/morvanelib/graphics/nullgraphics.h"
#include "tests/morvanelib/io/tempdirectory.h"

namespace
{
// Eight frames of one triangle at speed 10; frame n has its "fire" locator
// at x = n and its first vertex at x = -n.
std::string MakeAnimation(int effectStartFrame = 0)
{
    std::string text = "speed = 10.0 frames = 8 textureFile = \"tank.tga\" EffectStartFrame = " +
                       std::to_string(effectStartFrame) + "\n";
    for (int frame = 0; frame < 8; ++frame)
    {
        // Putting the frame number into both the locator and the first vertex lets a test tell
        // from a position which frame was used. A vertex takes nine floats, and the last four of
        // the matrix's sixteen are its translation.
        const std::string x = std::to_string(frame);
        text += "frame = { noOfTriangles = 1 noOfVertices = 3 indices = { 0 1 2 }\n vertices = { -" + x +
                " 0 0 1 0 1 0 0 0  1 0 0 1 0 1 0 1 0  0 1 0 1 0 1 0 0 1 }\n"
                " locatorname = \"fire\" locatormatrix = { 1 0 0 0 0 1 0 0 0 0 1 0 " +
                x + " 0 0 1 } }\n";
    }
    return text;
}

class AnimatedTypeTest : public NullGraphicsTest
{
protected:
    AnimatedTypeTest() : m_previous(std::filesystem::current_path())
    {
        // The type and animation files are named relative to the current folder, so the move has
        // to come before anything is written or loaded.
        std::filesystem::current_path(m_folder / ".");
        std::ofstream("anim.txt") << MakeAnimation();
        Make();
    }
    // The body runs before the members are destroyed, so m_folder is no longer the current folder
    // when its turn comes.
    ~AnimatedTypeTest() override { std::filesystem::current_path(m_previous); }

    // Each call overwrites types.gfx with a single type, reads it and loads the startup types.
    // Types read by earlier calls stay known to the graphics until they are unloaded.
    CAnimatedType& Load(const std::string& name, const std::string& xFile = "anim.txt")
    {
        std::ofstream("types.gfx") << "objectTypes = {\n animatedType = { name = \"" << name << "\" xFile = \""
                                   << xFile << "\" }\n}\n";
        EXPECT_TRUE(m_graphics->ReadTypeFile("types.gfx"));
        m_graphics->LoadStartupTypes();
        auto* type = dynamic_cast<CAnimatedType*>(m_graphics->FindObjectType(name.c_str()));
        EXPECT_NE(type, nullptr);
        return *type;
    }

    CAnimatedObject* Create(const char* name)
    {
        return dynamic_cast<CAnimatedObject*>(m_graphics->CreateObjectOfType(name, m_scene));
    }

    CTempDirectory m_folder;
    std::filesystem::path m_previous;
    C3dObjectGroup m_scene;
};

TEST_F(AnimatedTypeTest, TheFrameFollowsSpeedTimesTimeModuloTheFrames)
{
    CAnimatedType& type = Load("tank");
    ASSERT_EQ(type.GetFrameCount(), 8);
    // At speed 10, 0.79 s gives 7.9 and so frame 7, while 1.25 s gives 12.5, frame 12, which wraps
    // to 4 of 8. A negative time gives frame 0 instead of wrapping backwards to 6.
    const struct Case
    {
        float seconds;
        int frame;
    } cases[] = {{0.05f, 0}, {0.79f, 7}, {1.25f, 4}, {-1.0f, 0}};
    for (const Case& c : cases)
    {
        type.SetTime(c.seconds);
        EXPECT_EQ(type.GetCurrentFrame(), c.frame) << c.seconds;
        EXPECT_EQ(type.IsAtLastFrame(), c.frame == 7) << c.seconds;
    }
}

TEST_F(AnimatedTypeTest, LocatorsComeFromTheCurrentFrameAndUnknownOnesAreTheIdentity)
{
    CAnimatedType& type = Load("tank");
    // 0.35 s at speed 10 is 3.5, so frame 3, whose "fire" locator stands at x = 3.
    type.SetTime(0.35f);
    EXPECT_EQ(type.GetLocatorMatrix("fire")[3], glm::vec4(3.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(type.GetLocatorMatrix("smoke"), glm::mat4(1.0f));
}

TEST_F(AnimatedTypeTest, TheCacheIsWrittenThenReadAndRebuiltWhenRefusedOrOlder)
{
    Load("tank");
    ASSERT_TRUE(std::filesystem::exists("anim.txtb"));
    // A cache that reads wins over a text of other frames.
    std::ofstream("anim.txt") << MakeAnimation().substr(0, MakeAnimation().find("frame = {"));
    // The text now holds the header line but no frames. Dating it an hour before the cache makes
    // the cache count as current, so the 8 frames below can have come from nowhere else.
    std::filesystem::last_write_time("anim.txt", std::filesystem::last_write_time("anim.txtb") - std::chrono::hours(1));
    m_graphics->UnloadTypes(kLoadPhaseStartup);
    EXPECT_EQ(Load("again").GetFrameCount(), 8);
    // Older than its text: made again from the text, of no frames now.
    std::filesystem::last_write_time("anim.txt", std::filesystem::last_write_time("anim.txtb") + std::chrono::hours(1));
    m_graphics->UnloadTypes(kLoadPhaseStartup);
    // The header line still says frames = 8, so the 0 shows that the count is of the frames read,
    // not of the number declared.
    EXPECT_EQ(Load("newer").GetFrameCount(), 0);
    // A header of another kind is refused and written anew.
    std::ofstream("anim.txt") << MakeAnimation();
    {
        // Opening for both reading and writing keeps the other bytes, so the cache differs in byte
        // 4 alone. The block closes the stream before the file's time is read below.
        std::fstream cache("anim.txtb", std::ios::in | std::ios::out | std::ios::binary);
        cache.seekp(4);
        cache.put('C');
    }
    // With the text older than its cache, the age gives no cause to rebuild, which leaves the
    // changed header as the cause.
    std::filesystem::last_write_time("anim.txt", std::filesystem::last_write_time("anim.txtb") - std::chrono::hours(1));
    m_graphics->UnloadTypes(kLoadPhaseStartup);
    EXPECT_EQ(Load("mended").GetFrameCount(), 8);
    std::ifstream cache("anim.txtb", std::ios::binary);
    cache.seekg(4);
    EXPECT_EQ(cache.get(), 'B');
}

TEST_F(AnimatedTypeTest, AFileOutsideTheGameFolderIsRefusedAndNothingIsWritten)
{
    const std::string outside = m_folder / "anim.txt";
    // The first path leads to the very anim.txt that the other tests load, yet it is refused: the
    // check goes by how the path is written, not by which file it reaches.
    for (const std::string& xFile : {outside, std::string("../anim.txt")})
    {
        EXPECT_EQ(Load("outside", xFile).GetFrameCount(), 0) << xFile;
        EXPECT_TRUE(Logged(LOG_MORVANE_ERROR, "Animation file outside the game: " + xFile)) << xFile;
    }
    EXPECT_FALSE(std::filesystem::exists("anim.txtb"));
}

TEST_F(AnimatedTypeTest, PhasesDifferBetweenObjectsAndRepeatForEveryType)
{
    Load("tank");
    CAnimatedObject* first = Create("tank");
    CAnimatedObject* second = Create("tank");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first->GetPhase(), second->GetPhase());
    for (CAnimatedObject* object : {first, second})
    {
        EXPECT_GE(object->GetPhase(), 0.0f);
        EXPECT_LT(object->GetPhase(), 5.0f);
    }
    // The second type's first object gets the same phase as the first type's, so each type starts
    // the sequence anew and phases do not depend on what was made before.
    Load("twin");
    EXPECT_EQ(Create("twin")->GetPhase(), first->GetPhase());
    // The count belongs to the class, not to a type: two tanks and one twin. It also needs the
    // objects of earlier tests to be gone.
    EXPECT_EQ(CAnimatedObject::GetLiveCount(), 3);
}

TEST_F(AnimatedTypeTest, ShownObjectsHoldTheBuffersAndHidingTwiceCountsOnce)
{
    CAnimatedType& type = Load("tank");
    CAnimatedObject* first = Create("tank");
    CAnimatedObject* second = Create("tank");
    // Hiding both first brings the user count to 0, whatever state Create left them in.
    first->Hide();
    second->Hide();
    EXPECT_EQ(type.GetUserCount(), 0);
    EXPECT_FALSE(type.HasBuffers());
    first->Show();
    second->Show();
    EXPECT_EQ(type.GetUserCount(), 2);
    EXPECT_TRUE(type.HasBuffers());
    first->Hide();
    // If the second Hide counted too, the type would drop its buffers while the other object is
    // still shown.
    first->Hide();
    EXPECT_EQ(type.GetUserCount(), 1);
    second->Hide();
    EXPECT_FALSE(type.HasBuffers());
}

TEST_F(AnimatedTypeTest, AnObjectDrawsItsFrameAndCarriesAttachmentsAtTheLocator)
{
    CAnimatedType& type = Load("tank");
    CAnimatedObject* tank = Create("tank");
    tank->Show();
    C3dVisibleObject smoke(nullptr);
    tank->Attach("fire", &smoke);
    tank->SetPosition3d({0.0f, 0.0f, 10.0f});
    tank->UpdateWorldTransform();
    const std::size_t before = Device().GetDraws().size();
    tank->Draw(*m_graphics, Device(), tank->GetWorldMatrix(), 0.0f, 0, 0);
    ASSERT_EQ(Device().GetDraws().size(), before + 1);
    EXPECT_EQ(Device().GetDraws().back().primitives, 1);
    // The expected x is taken from the type after the draw, so the check holds for whichever frame
    // was drawn. The attachment stands at the tank's place plus the locator's: x from the frame, z
    // from the tank's 10.
    const float locatorX = static_cast<float>(type.GetCurrentFrame());
    EXPECT_EQ(smoke.GetWorldMatrix()[3], glm::vec4(locatorX, 0.0f, 10.0f, 1.0f));
    // The ray starts at z = -5 and the triangle lies at z = 0, so the 1.0 of a hit is not the
    // distance of 5 to its plane. A miss gives -1.0.
    EXPECT_EQ(type.Intersect({-0.5f, 0.5f, -5.0f}, {0.0f, 0.0f, 1.0f}, nullptr, false), 1.0f);
    EXPECT_EQ(type.Intersect({50.0f, 0.5f, -5.0f}, {0.0f, 0.0f, 1.0f}, nullptr, false), -1.0f);
}

TEST_F(AnimatedTypeTest, ColourMasksAreNamedAfterTheTgaTexture)
{
    // "_color" goes in before the extension and the folder part is kept. A texture that is not a
    // .tga has no mask, which the empty name says.
    EXPECT_EQ(GetColorMaskName("tank.tga"), "tank_color.tga");
    EXPECT_EQ(GetColorMaskName("gfx\\units\\tank.tga"), "gfx\\units\\tank_color.tga");
    EXPECT_EQ(GetColorMaskName("tank.dds"), "");
}
} // namespace
