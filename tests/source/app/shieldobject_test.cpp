/*
 * Draws the country shield on a null graphics device and checks what the drawing leaves behind:
 * the quads, the draw calls, the technique and the flag. The fixture loads the sprite type from
 * the sample game's files and creates one shield from it, and each test first asserts that this
 * shield exists. Positions are read after a Draw, since the quads are filled there. The type and
 * the shield share the results: the masked quad, the mask offset and the last technique sit on the
 * type, the frame's quad on the shield.
 */
#include "source/app/shieldobject.h"

#include <cmath>
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "morvanelib/graphics/deviceresources.h"
#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/graphics/nullgraphicsdevice.h"
#include "morvanelib/log/logchanneltable.h"
#include "source/app/flagtexturemap.h"
#include "source/app/kovgraphics.h"
#include "source/country/countrydatabase.h"
#include "tests/morvanelib/graphics/nullgraphics.h"
#include "tests/support/fixturepath.h"

namespace
{
// The sample's country shield (a 64 x 64 frame round a 48 x 40 mask) on the
// game graphics of the null device, in the sample game's folder.
class ShieldObjectTest : public NullGraphicsTest
{
protected:
    // The old working directory is saved in the initialiser, before the body changes it, because
    // the graphics files are read by relative path. A constructor cannot use ASSERT, so a missing
    // type only returns early and leaves m_shield null for the tests to catch.
    ShieldObjectTest() : m_previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(FixturePath("/../../game"));
        m_graphics = std::make_unique<CKovGraphics>(std::move(m_ownedSystem), m_settings);
        EXPECT_TRUE(m_graphics->ReadTypeFile("interface/core.gfx"));
        m_type = dynamic_cast<CMaskedSpriteType*>(m_graphics->FindSpriteType(CString("GFX_country_shield")));
        if (m_type == nullptr)
            return;
        m_type->Load(*m_graphics);
        m_shield.reset(dynamic_cast<CShieldObject*>(m_type->CreateInstance(*m_graphics, {1024, 768})));
    }
    // The shield goes before the graphics it was created from, and both go while the sample game's
    // folder is still the working directory.
    ~ShieldObjectTest() override
    {
        m_shield.reset();
        m_graphics.reset();
        std::filesystem::current_path(m_previous);
    }

    // The inherited pointer has a more general type; the cast holds because the constructor put a
    // CKovGraphics there.
    CKovGraphics& Graphics() const { return static_cast<CKovGraphics&>(*m_graphics); }

    void Draw(short state)
    {
        CGraphicsDevice& device = *m_graphics->GetDevice();
        device.BeginScene();
        m_shield->Draw(*m_graphics, device, glm::mat4(1.0f), 0.0f, state, 0);
        device.EndScene();
    }

    std::filesystem::path m_previous;
    // Found through m_graphics and not owned here; null when the sprite is missing or is not a
    // masked one.
    CMaskedSpriteType* m_type = nullptr;
    std::unique_ptr<CShieldObject> m_shield;
};

TEST_F(ShieldObjectTest, TheMaskSitsInTheMiddleOfTheFrame)
{
    ASSERT_NE(m_shield, nullptr);
    EXPECT_EQ(m_type->GetFrameSize(), (CPoint<int>{64, 64}));
    EXPECT_EQ(m_type->GetMaskSize(), (CPoint<int>{48, 40}));
    EXPECT_EQ(m_shield->GetSize(), (CPoint<short>{64, 64}));
    Draw(0);
    // Half of what the frame leaves over: (64 - 48) / 2 = 8 across and (64 - 40) / 2 = 12 down.
    EXPECT_EQ(m_type->GetMaskOffset(), (CPoint<int>{8, 12}));
    // Unturned, the mask's quad spans the mask from its corner in the frame.
    const std::array<CMaskedVertex, 4>& quad = m_type->GetMaskedQuad();
    EXPECT_FLOAT_EQ(quad[0].x, 8.0f);
    EXPECT_FLOAT_EQ(quad[0].y, 12.0f);
    // The opposite corner is the offset plus the mask's size: 8 + 48 = 56 and 12 + 40 = 52.
    EXPECT_FLOAT_EQ(quad[2].x, 56.0f);
    EXPECT_FLOAT_EQ(quad[2].y, 52.0f);
    ASSERT_NE(m_type->GetMaskTexture(), nullptr);
    // The mask's size is divided by the texture's, which may be larger than the mask. V runs
    // against y: corner 0, with the smaller y, has the larger V.
    EXPECT_FLOAT_EQ(quad[2].maskU, 48.0f / static_cast<float>(m_type->GetMaskTexture()->GetWidth()));
    EXPECT_FLOAT_EQ(quad[0].maskV, 40.0f / static_cast<float>(m_type->GetMaskTexture()->GetHeight()));
    // The masked flag, then the frame.
    ASSERT_EQ(Device().GetDraws().size(), 2u);
    EXPECT_EQ(Device().GetDraws()[0].layout.stride, 28);
    EXPECT_EQ(Device().GetDraws()[1].texture, m_type->GetFrameTexture());
}

TEST_F(ShieldObjectTest, TheStatePicksTheLook)
{
    ASSERT_NE(m_shield, nullptr);
    // States 2, 3 and 4 have techniques of their own; the others tried, even the out-of-range 7,
    // fall back to "tec0".
    const std::pair<short, const char*> cases[] = {{0, "tec0"}, {1, "tec0"}, {2, "down"},
                                                   {3, "over"}, {4, "disable"}, {7, "tec0"}};
    for (const auto& [state, technique] : cases)
    {
        Draw(state);
        EXPECT_EQ(m_type->GetLastTechnique().GetString(), technique) << state;
    }
}

TEST_F(ShieldObjectTest, AQuarterTurnTurnsTheFrameAboutItsMiddle)
{
    ASSERT_NE(m_shield, nullptr);
    m_shield->SetRotation(static_cast<float>(M_PI / 2.0));
    Draw(0);
    const std::array<CTexturedVertex, 4>& frame = m_shield->GetFrameQuad();
    // (-32, -32) turns to (32, -32), then moves by (32, 32).
    EXPECT_NEAR(frame[0].x, 64.0f, 1e-4f);
    EXPECT_NEAR(frame[0].y, 0.0f, 1e-4f);
    // The opposite corner (32, 32) turns to (-32, 32) and lands on (0, 64).
    EXPECT_NEAR(frame[2].x, 0.0f, 1e-4f);
    EXPECT_NEAR(frame[2].y, 64.0f, 1e-4f);
    // The mask turns with it about the same middle: (-24, -20) to (20, -24).
    const std::array<CMaskedVertex, 4>& mask = m_type->GetMaskedQuad();
    // Moved by the frame's middle, (20, -24) becomes (52, 8).
    EXPECT_NEAR(mask[0].x, 52.0f, 1e-4f);
    EXPECT_NEAR(mask[0].y, 8.0f, 1e-4f);
}

TEST_F(ShieldObjectTest, PointsAreTestedOnTheMaskThenOnTheFrame)
{
    ASSERT_NE(m_shield, nullptr);
    Draw(0);
    struct Case
    {
        CPoint<int> point;
        bool transparent;
        const char* what;
    };
    const Case cases[] = {
        {{32, 20}, false, "the mask's opaque middle"},
        {{2, 20}, false, "left of the mask, read at its column 0 (opaque)"},
        {{16, 42}, false, "a clear mask texel over the frame's rim"},
        {{8, 50}, true, "clear in the mask and the frame"},
        {{32, 60}, true, "below the mask"},
    };
    for (const Case& each : cases)
        EXPECT_EQ(m_type->IsTransparentAt(each.point, 1), each.transparent) << each.what;
    // The left edge itself is outside and so are the right and lower ones: for a width of 64, x =
    // 1 is in, while 0 and 64 are out.
    EXPECT_FALSE(m_type->IsInside({0, 10}, {0, 0}, 1.0f));
    EXPECT_TRUE(m_type->IsInside({1, 10}, {0, 0}, 1.0f));
    EXPECT_FALSE(m_type->IsInside({64, 10}, {0, 0}, 1.0f));
    EXPECT_FALSE(m_type->IsInside({10, 64}, {0, 0}, 1.0f));
}

TEST_F(ShieldObjectTest, TheFlagComesFromTheAtlasOrAPictureOfItsOwn)
{
    ASSERT_NE(m_shield, nullptr);
    Graphics().GetFlags().SetGrid(20);
    const CPoint<int> grid = Graphics().GetFlags().GetGridSize();
    // Without countries the first shield's "SWE" is the null tag.
    EXPECT_EQ(m_shield->GetTag(), CCountryTag());
    const CShieldFlag first = m_shield->GetFlag();
    // The first two coordinates hold the atlas grid's columns and rows, the last two the place of
    // the flag's cell.
    EXPECT_FLOAT_EQ(first.coords.x, static_cast<float>(grid.x));
    EXPECT_FLOAT_EQ(first.coords.y, static_cast<float>(grid.y));

    CTexture* picture = m_type->GetFrameTexture();
    m_shield->SetPicture(picture);
    EXPECT_EQ(m_shield->GetFlag().texture, picture);
    // A picture of its own counts as a grid of one cell at the origin, so the whole texture is
    // shown.
    EXPECT_EQ(m_shield->GetFlag().coords, glm::vec4(1.0f, 1.0f, 0.0f, 0.0f));

    m_shield->SetCountry(12);
    EXPECT_EQ(m_shield->GetCountry(), 12);
    EXPECT_EQ(m_shield->GetTag(), CCountryTag()) << "no country has the index: the null tag's cell";
    EXPECT_EQ(m_shield->GetFlag().texture, Graphics().GetFlags().GetTexture()) << "the picture is dropped";
    const auto [u, v] = Graphics().GetFlags().GetFlagCoords(0);
    EXPECT_FLOAT_EQ(m_shield->GetFlag().coords.z, u);
    EXPECT_FLOAT_EQ(m_shield->GetFlag().coords.w, v);
    EXPECT_TRUE(Logged(LOG_MORVANE_ERROR, "country index 12"));
}

TEST_F(ShieldObjectTest, TheTypesCountStopsAtNothing)
{
    ASSERT_NE(m_shield, nullptr);
    m_type->AddRef();
    m_type->Release();
    // One Release more than the AddRef above brings the count to zero. It must not go below, or
    // the next AddRef would not give 1.
    m_type->Release();
    EXPECT_EQ(m_type->GetReferenceCount(), 0);
    m_type->AddRef();
    EXPECT_EQ(m_type->GetReferenceCount(), 1);
}

} // namespace
