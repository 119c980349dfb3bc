/*
 * Reads motions from short texts and checks the sampling of a track, the matching of tracks to an
 * actor's nodes, and the refusal of bad keys. CMotion::Read returns null on a refusal and puts the
 * reason into the fault string, so the tests compare both.
 */
#include "morvanelib/graphics/motion.h"

#include <gtest/gtest.h>

#include "tests/morvanelib/graphics/actortexts.h"
#include "tests/morvanelib/tokens/readertestsupport.h"

namespace
{
std::unique_ptr<CMotion> ReadMotion(const std::string& text, CString& fault)
{
    return CMotion::Read(*MakeTextReader(text), fault);
}

TEST(MotionTest, ATrackIsSampledBetweenItsKeysAndHeldBeforeAndAfterThem)
{
    CString fault;
    const std::unique_ptr<CMotion> motion = ReadMotion(SmallMotionText(), fault);
    ASSERT_NE(motion, nullptr) << fault;
    EXPECT_FLOAT_EQ(motion->GetDuration(), 1.0f);
    const CMotionTrack& arm = motion->GetTracks()[0];
    // Pairs of time and expected x. The inner values fit a straight line from 1 at time 0 to 3 at
    // time 1: at 0.25 that is 1 + 0.25 * 2 = 1.5.
    const std::pair<float, float> samples[] = {{-1.0f, 1.0f}, {0.0f, 1.0f}, {0.25f, 1.5f}, {1.0f, 3.0f}, {2.0f, 3.0f}};
    for (const auto& [time, x] : samples)
        EXPECT_FLOAT_EQ(arm.Sample(time).position.x, x) << time;
}

TEST(MotionTest, TracksAreFoundByTheActorsNodeNames)
{
    CString fault;
    const std::unique_ptr<CActor> actor = CActor::Read(*MakeTextReader(SmallActorText()), fault);
    const std::unique_ptr<CMotion> motion = ReadMotion(SmallMotionText(), fault);
    // One entry for each node, holding a track index: the first node has no track, hence -1, and
    // the second uses track 0.
    EXPECT_EQ(motion->MapTracks(*actor), (std::vector<int>{-1, 0}));
}

TEST(MotionTest, KeysGoingBackInTimeOrAMalformedKeyRefuseTheMotion)
{
    // A first key at time -1 is refused too, so time is measured from 0. A rotation of three
    // values and an unknown key both count as malformed.
    const std::pair<const char*, const char*> cases[] = {
        {"track = { name = \"a\" key = { time = 1 } key = { time = 0.5 } }", "keys going back in time"},
        {"track = { name = \"a\" key = { time = -1 } }", "keys going back in time"},
        {"track = { name = \"a\" key = { time = 0 rotation = { 0 0 1 } } }", "malformed text"},
        {"track = { name = \"a\" key = { speed = 2 } }", "malformed text"},
    };
    for (const auto& [text, expected] : cases) {
        CString fault;
        EXPECT_EQ(ReadMotion(text, fault), nullptr) << text;
        EXPECT_EQ(fault, CString(expected)) << text;
    }
}
} // namespace
