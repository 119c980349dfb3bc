/*
 * Checks what a billboard object passes to its type and when it flashes an upper texture. The
 * recording type stands in for a real one: it reports a chosen number of textures and keeps each
 * look it is asked to draw. Flashes draws the object at tenths of a second and lists the flash
 * frame after each draw, where 0 means no flash. Time comes in as an argument, so minutes of
 * flashing and a clock running backwards can be tested at once.
 */
#include "morvanelib/graphics/billboardobject.h"

#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "morvanelib/graphics/billboardtype.h"
#include "tests/morvanelib/graphics/nullgraphics.h"

namespace
{
// A billboard type of as many textures as the test says, which keeps what
// its objects ask it to draw.
class CRecordingBillboardType : public CBillboardType
{
public:
    explicit CRecordingBillboardType(int textures) : m_textures(textures) {}

    void DrawBillboard(CGraphics&, CGraphicsDevice&, const glm::mat4&, const CBillboardLook& look) override
    {
        m_looks.push_back(look);
    }
    int GetTextureCount() const override { return m_textures; }

    int m_textures;
    std::vector<CBillboardLook> m_looks;
};

class BillboardObjectTest : public NullGraphicsTest
{
protected:
    BillboardObjectTest() { Make(); }

    // The flash frame of every draw, one every tenth of a second up to the
    // time.
    std::vector<int> Flashes(CBillboardObject& object, float seconds)
    {
        std::vector<int> frames;
        // Counts in whole steps and divides, so rounding errors do not add up; 300 seconds give
        // 3001 draws, and index 150 is second 15.
        for (int step = 0; step <= static_cast<int>(seconds * 10.0f); ++step)
        {
            object.Draw(*m_graphics, Device(), glm::mat4(1.0f), static_cast<float>(step) / 10.0f, 0, 0);
            frames.push_back(object.GetFlashFrame());
        }
        return frames;
    }
};

TEST_F(BillboardObjectTest, TheAngleTurnsAQuarterBackFromTheHeading)
{
    // The object works with the type it was given rather than a copy, as the recorded looks show,
    // so the type is declared first and outlives it.
    CRecordingBillboardType type(0);
    CBillboardObject object(type, *m_graphics);
    object.SetRotationY(0.0f);
    EXPECT_FLOAT_EQ(object.GetAngle(), -std::numbers::pi_v<float> / 2.0f);
    object.SetRotationY(1.0f);
    EXPECT_FLOAT_EQ(object.GetAngle(), -1.0f - std::numbers::pi_v<float> / 2.0f);
}

TEST_F(BillboardObjectTest, ItHandsItsStateLayerFlipAndTimeToItsType)
{
    CRecordingBillboardType type(0);
    CBillboardObject object(type, *m_graphics);
    EXPECT_EQ(object.GetLayer(), 0);
    object.SetFrame(1);
    object.SetLayer(3);
    object.SetFlip(true);
    object.Draw(*m_graphics, Device(), glm::mat4(1.0f), 2.5f, 0, 0);
    ASSERT_EQ(type.m_looks.size(), 1u);
    // The names cross over here: the object's frame arrives as the look's state and its layer as
    // the look's frame. The look's own layer carries the flash frame, which is 0 as there are no
    // textures to flash.
    EXPECT_EQ(type.m_looks[0].state, 1);
    EXPECT_EQ(type.m_looks[0].frame, 3);
    EXPECT_TRUE(type.m_looks[0].flip);
    EXPECT_EQ(type.m_looks[0].time, 2.5f);
    EXPECT_EQ(type.m_looks[0].layer, 0);
}

TEST_F(BillboardObjectTest, TypesOfTwoTexturesOrFewerNeverFlash)
{
    // 120 seconds would hold several flashes at a wait of 15 to 25 seconds, so a wrong one would
    // show.
    for (int textures : {0, 2})
    {
        CRecordingBillboardType type(textures);
        CBillboardObject object(type, *m_graphics);
        for (int frame : Flashes(object, 120.0f))
            ASSERT_EQ(frame, 0) << textures;
    }
}

// A flash shows an upper texture for about a second, the next comes 15 to
// 25 seconds after the last ended.
TEST_F(BillboardObjectTest, ThreeTexturesFlashTheFirstOrSecondUpperOneNowAndThen)
{
    CRecordingBillboardType type(3);
    CBillboardObject object(type, *m_graphics);
    const std::vector<int> frames = Flashes(object, 300.0f);
    int flashes = 0;
    int length = 0;
    int pause = 0;
    for (std::size_t step = 1; step < frames.size(); ++step)
    {
        ASSERT_TRUE(frames[step] >= 0 && frames[step] <= 2) << step;
        if (frames[step] != 0)
        {
            ++length;
            if (frames[step - 1] == 0)
            {
                ++flashes;
                // Steps are tenths of a second, so 150 is the shortest wait of 15 seconds; 260 is
                // the longest of 25 plus a second of slack.
                EXPECT_GE(pause, 150) << step;
                EXPECT_LE(pause, 260) << step;
            }
            pause = 0;
            continue;
        }
        if (frames[step - 1] != 0)
        {
            // One second seen in tenths covers 10 or 11 draws, depending on where it starts. The
            // length is checked when a flash ends, so one cut off by the end of the run is not
            // judged.
            EXPECT_GE(length, 10);
            EXPECT_LE(length, 11);
        }
        length = 0;
        ++pause;
    }
    // Even the longest wait with its flash, about 27 seconds, fits into 300 seconds eleven times.
    EXPECT_GE(flashes, 10);
    // The last look carries the last flash frame, so Draw brings the flash up to date before it
    // hands the look over.
    EXPECT_EQ(type.m_looks.back().layer, frames.back());
}

// A platform clock taken modulo 1000 seconds goes back: the wait starts again
// instead of a flash standing still.
TEST_F(BillboardObjectTest, AClockThatGoesBackEndsTheFlash)
{
    CRecordingBillboardType type(3);
    CBillboardObject object(type, *m_graphics);
    // Second 990 is far past the first wait, so a flash starts at once, and 1.5 seconds later it
    // is over.
    object.UpdateFlash(990.0f);
    ASSERT_NE(object.GetFlashFrame(), 0);
    object.UpdateFlash(991.5f);
    ASSERT_EQ(object.GetFlashFrame(), 0);
    object.UpdateFlash(2.0f);
    // 15.5 seconds after the clock went back to 2. A next flash still planned for some time after
    // 991 would not have come yet.
    object.UpdateFlash(17.5f);
    EXPECT_NE(object.GetFlashFrame(), 0) << "flashing again after the clock went back";
    // The clock goes back in the middle of a flash. An end still set near 18.5 would keep the
    // flash showing at 2.5.
    object.UpdateFlash(1.0f);
    object.UpdateFlash(2.5f);
    EXPECT_EQ(object.GetFlashFrame(), 0) << "a flash when the clock goes back ends";
}
} // namespace
