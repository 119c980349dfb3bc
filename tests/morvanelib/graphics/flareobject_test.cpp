/*
 * Checks how the points of a flare move, die and start again under each mode. A test makes a flare
 * with the clock at 0, spawns points, sets the clock forward and draws; the draw moves the points
 * and applies the mode's rule. Since the points are changed in place, the tests copy them first
 * and work out the expected places as velocity times time. Dead points are collected by index and
 * wait for Respawn, while the looping modes send points back by themselves.
 */
#include "morvanelib/graphics/flareobject.h"

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "tests/morvanelib/graphics/flaretypes.h"

namespace
{
// A flare of the three-texture type, its clock at 0 when made.
class FlareObjectTest : public FlareTypesTest
{
protected:
    std::unique_ptr<CFlareObject> Make(int mode, int points)
    {
        std::unique_ptr<CFlareObject> flare(dynamic_cast<CFlareObject*>(m_type.CreateInstance(*m_graphics)));
        // The mode has to be set before the points are spawned, since their starting size, place
        // and velocity depend on it. An index of -1 adds a new point.
        flare->SetMode(mode);
        for (int index = 0; index < points; ++index)
            flare->SpawnPoint(-1);
        return flare;
    }

    void DrawAt(CFlareObject& flare, double seconds)
    {
        // Seconds are absolute, not a step: drawing twice at 0.5 moves nothing the second time.
        m_clockSystem->m_seconds = seconds;
        flare.Draw(*m_graphics, Device(), glm::mat4(1.0f), 0.0f, 0, 0);
    }

    // Initialised after the base constructor has run, which has already written the pictures and
    // made the graphics that reading the type needs.
    CFlareType& m_type = ReadThree();
};

bool IsParked(const CFlarePoint& point)
{
    // Exact comparison is fine here, because a parked point is assigned these values and not
    // computed.
    return point.position == glm::vec3(0.0f, CFlareObject::kParkedHeight, 0.0f) && point.velocity == glm::vec3(0.0f);
}

TEST_F(FlareObjectTest, SprayPointsDieOutsideTheirBoxAndStartAgainAtTheOriginOnRespawn)
{
    auto flare = Make(CFlareObject::kSpray, 12);
    const std::vector<CFlarePoint> spawned = flare->GetPoints();
    for (const CFlarePoint& point : spawned)
    {
        EXPECT_EQ(point.position, glm::vec3(0.0f));
        EXPECT_EQ(point.size, 1.0f);
        EXPECT_GE(point.velocity.x, -0.66f);
        EXPECT_LE(point.velocity.x, 1.54f);
    }
    DrawAt(*flare, 1.2);
    for (int index = 0; index < 12; ++index)
    {
        const glm::vec3 moved = spawned[index].velocity * 1.2f;
        // The box reaches 2 across, 0.8 up and down and 0.5 in depth. Sideways speed is at most
        // 1.54, or 1.85 after 1.2 seconds, so points leave through the other two axes.
        const bool outside = std::fabs(moved.x) > 2.0f || std::fabs(moved.y) > 0.8f || std::fabs(moved.z) > 0.5f;
        EXPECT_EQ(flare->GetDeadPoints().count(index) == 1, outside) << index;
        EXPECT_EQ(IsParked(flare->GetPoints()[index]), outside) << index;
    }
    // A copy, because Respawn empties the flare's own set.
    const std::set<int> dead = flare->GetDeadPoints();
    flare->Respawn();
    EXPECT_TRUE(flare->GetDeadPoints().empty());
    for (int index : dead)
        EXPECT_EQ(flare->GetPoints()[index].position, glm::vec3(0.0f));
}

TEST_F(FlareObjectTest, BoxedPointsOfTheDefaultExtentAllDieAtOnceAndRespawnInTheSmallBox)
{
    auto flare = Make(CFlareObject::kBoxed, 5);
    // No time has passed, so the points die from where they were spawned and not from moving.
    DrawAt(*flare, 0.0);
    EXPECT_EQ(flare->GetDeadPoints().size(), 5u);
    flare->Respawn();
    EXPECT_TRUE(flare->GetDeadPoints().empty());
    for (const CFlarePoint& point : flare->GetPoints())
    {
        EXPECT_EQ(point.size, 2.0f);
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_LE(std::fabs(point.position[axis]), 0.2f);
        EXPECT_GE(point.velocity.x, -0.2f * 0.36f);
        EXPECT_LE(std::fabs(point.velocity.y), 0.18f);
    }
}

TEST_F(FlareObjectTest, ThePartlyShownRuleHidesThePointsBeyondTheFraction)
{
    auto flare = Make(CFlareObject::kPartlyShown, 10);
    flare->SetVisibleFraction(0.5f);
    DrawAt(*flare, 0.0);
    // Half of ten points puts the limit at 5 and the comparison is strict, so indices 0 to 5 stay
    // visible and 6 to 9 are hidden.
    for (int index = 0; index < 10; ++index)
        EXPECT_EQ(flare->GetPoints()[index].position.y == CFlareObject::kHiddenHeight, index > 5) << index;
}

TEST_F(FlareObjectTest, TheLoopingRulesSendPointsBackAndStepTheTextureTenTimesASecond)
{
    const struct
    {
        int mode;
        double seconds;
        // Whole tenths of a second: 0.95 gives 9, while 3.37 gives 33, which wraps after 25 frames
        // to 8.
        int frame;
    } cases[] = {{CFlareObject::kRising, 3.37, 8}, {CFlareObject::kPartlyShown, 0.95, 9}};
    for (const auto& entry : cases)
    {
        // The previous case left the clock forward; without the reset the new flare would start
        // there and the elapsed time would be wrong.
        m_clockSystem->m_seconds = 0.0;
        auto flare = Make(entry.mode, 20);
        flare->SetExtent(1.0f);
        const std::vector<CFlarePoint> spawned = flare->GetPoints();
        DrawAt(*flare, entry.seconds);
        EXPECT_EQ(flare->GetTextureFrame(), entry.frame) << entry.mode;
        EXPECT_TRUE(flare->GetDeadPoints().empty());
        const float width = entry.mode == CFlareObject::kRising ? 0.05f : 0.02f;
        for (int index = 0; index < 20; ++index)
        {
            const glm::vec3 moved = spawned[index].velocity * static_cast<float>(entry.seconds);
            // The rising mode checks just the positive side of each axis, with a width of 0.05;
            // the other mode checks both sides, with 0.02.
            const bool back = entry.mode == CFlareObject::kRising
                                  ? moved.x > width || moved.y > 1.0f || moved.z > width
                                  : std::fabs(moved.x) > width || std::fabs(moved.y) > 1.0f || std::fabs(moved.z) > width;
            if (back)
            {
                EXPECT_EQ(flare->GetPoints()[index].position, glm::vec3(0.0f)) << entry.mode << " " << index;
            }
        }
    }
}

TEST_F(FlareObjectTest, BurstsEndAfterSixTenthsOfThePeriodAndStartAgainAfterIt)
{
    auto flare = Make(CFlareObject::kBurst, 4);
    DrawAt(*flare, 100.0);
    EXPECT_EQ(flare->GetBurstStart(), 0.0f) << "the default period never bursts";
    m_clockSystem->m_seconds = 0.0;
    // Made without points, because the period has to be set before burst points are spawned.
    auto burst = Make(CFlareObject::kBurst, 0);
    burst->SetPeriod(1.0f);
    for (int index = 0; index < 4; ++index)
        burst->SpawnBurstPoint(-1);
    for (const CFlarePoint& point : burst->GetPoints())
        EXPECT_EQ(point.velocity.y, 0.0f);
    // With a period of 1 the burst ends at 0.6, so at 0.7 all four points are dead but the next
    // burst is not yet due.
    DrawAt(*burst, 0.7);
    EXPECT_EQ(burst->GetDeadPoints().size(), 4u);
    EXPECT_NEAR(burst->GetPhase(), 0.7f, 1e-6f);
    DrawAt(*burst, 1.1);
    EXPECT_TRUE(burst->GetDeadPoints().empty());
    // The next burst starts up to 1.5 seconds after the draw that renewed it, so only a range can
    // be checked.
    EXPECT_GE(burst->GetBurstStart(), 1.1f);
    EXPECT_LE(burst->GetBurstStart(), 1.1f + 1.5f);
    for (const CFlarePoint& point : burst->GetPoints())
        EXPECT_EQ(point.position, glm::vec3(0.0f));
}

TEST_F(FlareObjectTest, AFlareWithoutARuleOnlyMovesItsPoints)
{
    auto flare = Make(CFlareObject::kNoRule, 3);
    EXPECT_EQ(flare->GetMode(), 0);
    const std::vector<CFlarePoint> spawned = flare->GetPoints();
    DrawAt(*flare, 50.0);
    EXPECT_TRUE(flare->GetDeadPoints().empty());
    // Nothing limits the distance, so even after 50 seconds each point is exactly where its
    // velocity took it.
    for (int index = 0; index < 3; ++index)
        EXPECT_EQ(flare->GetPoints()[index].position, spawned[index].velocity * 50.0f);
}

TEST_F(FlareObjectTest, FlaresMadeOneAfterTheOtherDrawOtherVelocities)
{
    // The counter is static and carries over from flares made in other tests, so only the
    // difference can be checked.
    const int before = CFlareObject::GetMadeCount();
    auto first = Make(CFlareObject::kSpray, 1);
    auto second = Make(CFlareObject::kSpray, 1);
    EXPECT_EQ(CFlareObject::GetMadeCount(), before + 2);
    EXPECT_NE(first->GetPoints()[0].velocity, second->GetPoints()[0].velocity);
}

TEST_F(FlareObjectTest, AShownFlareHoldsItsTypeAndTextureAndDrawsOnlyWithPoints)
{
    auto flare = Make(CFlareObject::kSpray, 0);
    EXPECT_FALSE(flare->SetText("nowhere.tga"));
    EXPECT_TRUE(flare->SetText((m_folder / "a.tga").c_str()));
    const int references = m_type.GetReferenceCount();
    flare->Show();
    flare->Show();
    // Showing twice takes one reference and hiding twice gives one back, so repeated calls can't
    // unbalance the count.
    EXPECT_EQ(m_type.GetReferenceCount(), references + 1);
    Device().BeginScene();
    DrawAt(*flare, 0.5);
    EXPECT_TRUE(Device().GetDraws().empty());
    flare->SpawnPoint(-1);
    flare->SpawnPoint(-1);
    flare->SpawnPoint(-1);
    DrawAt(*flare, 0.5);
    // Three points over three textures make one square per texture, hence three draws. The earlier
    // draw without points added none.
    EXPECT_EQ(Device().GetDraws().size(), 3u);
    flare->Hide();
    flare->Hide();
    EXPECT_EQ(m_type.GetReferenceCount(), references);
}
} // namespace
