/*
 * Checks the reading of an animated model from text: a small valid actor is read and its nodes,
 * mesh, skin and materials are compared, then copies of that text with one change each must be
 * refused as a whole. Read reports a refusal by returning null and filling in a fault text, while
 * Load writes it to the log with the file name. The last test covers the node transform, whose
 * rotations are brought to unit length.
 */
#include "morvanelib/graphics/actor.h"

#include <string>

#include <gtest/gtest.h>

#include "morvanelib/log/logchanneltable.h"
#include "tests/morvanelib/graphics/actortexts.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/morvanelib/tokens/readertestsupport.h"

namespace
{
std::unique_ptr<CActor> ReadActor(const std::string& text, CString& fault)
{
    // The reader is a temporary that is gone once Read returns, so the actor must not keep a
    // reference to it.
    return CActor::Read(*MakeTextReader(text), fault);
}

TEST(ActorTest, AnActorFileGivesItsNodesMeshAndMaterialWithTheInverseBindPoses)
{
    CString fault;
    const std::unique_ptr<CActor> actor = ReadActor(SmallActorText(), fault);
    ASSERT_NE(actor, nullptr) << fault;
    EXPECT_EQ(actor->GetNodeCount(), 2);
    EXPECT_EQ(actor->FindNode("arm"), 1);
    EXPECT_EQ(actor->FindNode("Arm"), -1);
    // The arm's inverse bind matrix takes x from 1 to 0 and leaves y alone: it moves a point from
    // model space into the space of the node.
    const glm::vec4 point = actor->GetInverseBindMatrix(1) * glm::vec4(1.0f, 2.0f, 0.0f, 1.0f);
    EXPECT_EQ(glm::vec3(point), glm::vec3(0.0f, 2.0f, 0.0f));
    ASSERT_EQ(actor->GetMeshes().size(), 1u);
    const CActorMesh& mesh = actor->GetMeshes()[0];
    EXPECT_TRUE(mesh.HasAllLayers());
    EXPECT_EQ(mesh.skin[1].size(), 2u);
    EXPECT_FLOAT_EQ(mesh.skin[1][1].weight, 0.75f);
    EXPECT_EQ(mesh.subMeshes[0].nodes, std::vector<int>{1});
    EXPECT_EQ(actor->GetMaterials()[0].FindLayer(kLayerNormal)->texture, CString("bumps"));
    EXPECT_EQ(actor->GetMaterials()[0].FindLayer(kLayerSpecular), nullptr);
    EXPECT_EQ(actor->GetBoxMax(), glm::vec3(1.0f, 1.0f, 0.0f));
}

TEST(ActorTest, ACountOrIndexOutOfRangeRefusesTheWholeActor)
{
    const std::string good = SmallActorText();
    // Changes the first occurrence of a piece of the good text. The piece must be there: if
    // SmallActorText is reworded, find gives npos and replace throws std::out_of_range.
    const auto replaced = [&good](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const struct
    {
        std::string text;
        const char* fault;
    } cases[] = {
        {"", "no node"},
        {replaced("parent = 0", "parent = 1"), "a node's parent not before it"},
        {replaced("frame = 0\n", "frame = 2\n"), "a mesh of a node out of range"},
        {replaced("noOfVertices = 4", "noOfVertices = 5"), "a vertex channel not as long as the vertex count"},
        {replaced("1 1 0 } }", "1 1 } }"), "malformed text"},
        {replaced("type = uv", "type = colour"), "malformed text"},
        {replaced("influence = { 1 1 }", "influence = { 2 1 }"), "an influence of a node out of range"},
        {replaced("data = { 0 1 1 2 }", "data = { 0 1 1 3 }"), "a vertex's unsplit number out of range"},
        {SmallActorText("1", "0 1 2 1 3 4"), "an index outside its sub-mesh"},
        {SmallActorText("1", "0 1 2 1 3 -1"), "an index outside its sub-mesh"},
        {replaced("{ 0 4 0 6 0 }", "{ 0 4 0 9 0 }"), "a sub-mesh's indices out of range"},
        {replaced("{ 0 4 0 6 0 }", "{ 0 4 0 4 0 }"), "a sub-mesh's indices out of range"},
        {replaced("{ 0 4 0 6 0 }", "{ 1 4 0 6 0 }"), "a sub-mesh's vertices out of range"},
        {replaced("{ 0 4 0 6 0 }", "{ 0 4 0 6 1 }"), "a sub-mesh's material out of range"},
        {replaced("{ 0 4 0 6 0 }", "{ 0 4 0 6 }"), "malformed text"},
        {SmallActorText("1 7"), "a sub-mesh's node out of range"},
    };
    for (const auto& test : cases) {
        CString fault;
        EXPECT_EQ(ReadActor(test.text, fault), nullptr) << test.fault;
        EXPECT_EQ(fault, CString(test.fault));
    }
}

TEST(ActorTest, AMissingFileIsLoggedWithItsName)
{
    // Has to exist before Load, which reports the failure through the log and returns just a null
    // pointer.
    CLogRecorder log;
    EXPECT_EQ(CActor::Load("no/such/actor.txt"), nullptr);
    EXPECT_EQ(log.GetLines(LOG_MORVANE_ERROR),
              std::vector<std::string>{"Actor file no/such/actor.txt: cannot be opened\n"});
}

TEST(NodeTransformTest, RotationsOfNoLengthBecomeTheIdentityAndOthersUnitLength)
{
    // A quaternion of length 0 cannot be divided by its length, so the identity takes its place.
    EXPECT_EQ(NormalRotation(glm::quat(0.0f, 0.0f, 0.0f, 0.0f)), glm::identity<glm::quat>());
    const glm::quat half = NormalRotation(glm::quat(2.0f, 0.0f, 2.0f, 0.0f));
    EXPECT_FLOAT_EQ(glm::length(half), 1.0f);
    CNodeTransform pose;
    pose.position = {1.0f, 2.0f, 3.0f};
    pose.scale = glm::vec3(2.0f);
    // Scaling comes before moving: 1 * 2 + 1 = 3. The other order would give (1 + 1) * 2 = 4.
    EXPECT_EQ(glm::vec3(pose.ToMatrix() * glm::vec4(1.0f, 0.0f, 0.0f, 1.0f)), glm::vec3(3.0f, 2.0f, 3.0f));
}
} // namespace
