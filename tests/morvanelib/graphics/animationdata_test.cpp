/*
 * Reads animation data from text, writes it out again and clears it. kTwoFrames packs the odd
 * cases into one sample: numbers beyond 16 bits, vertices in a nested block, a locator with two
 * matrices and a matrix that is too short. ReadData parses such text through a text reader, and
 * the writing test feeds the written bytes back through it to see what survives. Not everything
 * does, so the written text cannot stand in for the source.
 */
#include "morvanelib/graphics/animationdata.h"

#include <string>

#include <gtest/gtest.h>

#include "morvanelib/io/memoryfile.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "tests/morvanelib/io/bufferbytes.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/morvanelib/tokens/readertestsupport.h"

namespace
{
// The second frame gives neither noOfVertices nor a stance, and its locator matrix stops after 6
// of 16 values.
const char* const kTwoFrames = "speed = 10.0 version = 2.5 versionName = \"qvra two\" frames = 2 stance = \"stand\"\n"
                               "EffectStartFrame = 70001 textureFile = \"tank.tga\"\n"
                               "frame = { noOfTriangles = 1 noOfVertices = 1 stance = 3 indices = { 0 65537 2 }\n"
                               "  qvra = { vertices = { 1 2 3 4 5 6 7 8 9 } }\n"
                               "  locatorname = \"fire\" locatormatrix = { 1 0 0 0 0 1 0 0 0 0 1 0 5 6 7 1 }\n"
                               "  locatormatrix = { 2 0 0 0 0 2 0 0 0 0 2 0 8 9 10 1 } }\n"
                               "frame = { noOfTriangles = 1 indices = { 0 1 2 } vertices = { 9 8 7 6 5 4 3 2 1 }\n"
                               "  locatorname = \"smoke\" locatormatrix = { 3 0 0 0 0 3 } }\n";

CAnimationData ReadData(const std::string& text)
{
    CAnimationData data;
    const auto reader = MakeTextReader(text);
    data.Read(*reader);
    return data;
}

TEST(AnimationData, FramesTakeTheirKeysAlsoFromANestedQvraBlock)
{
    // The recorder has to exist before the text is read, as the error about the short matrix is
    // logged while reading.
    CLogRecorder log;
    CAnimationData data = ReadData(kTwoFrames);
    EXPECT_EQ(data.GetSpeed(), 10.0f);
    // 70001 keeps its low 16 bits, 70001 - 65536 = 4465, just as the index 65537 below becomes 1.
    EXPECT_EQ(data.GetEffectStartFrame(), 70001 & 0xFFFF);
    EXPECT_EQ(data.GetTextureFile(), CString("tank.tga"));
    ASSERT_EQ(data.GetFrames().size(), 2u);
    CAnimationFrame& first = *data.GetFrames()[0];
    EXPECT_EQ(first.GetVertexCount(), 1);
    EXPECT_EQ(first.GetVertices().GetAt(8), 9.0f);
    EXPECT_EQ(first.GetIndices().GetAt(1), 1) << "the low 16 bits";
    EXPECT_EQ(first.GetStance(), 3);
    // Both matrices follow one locatorname, so they go to the same locator and the later one
    // replaces the earlier, whose position was 5, 6, 7.
    EXPECT_EQ(first.GetLocator("fire")[3], glm::vec4(8.0f, 9.0f, 10.0f, 1.0f)) << "the second matrix";
    EXPECT_EQ(first.GetLocator("fire")[0][0], 2.0f);
    EXPECT_FALSE(first.HasLocator("muzzle"));
    // Asking a frame for an unknown locator adds it as the identity, so HasLocator changes its
    // answer afterwards. Code that must not change the frame has to ask HasLocator or look in
    // GetLocators.
    EXPECT_EQ(first.GetLocator("muzzle"), glm::mat4(1.0f));
    EXPECT_TRUE(first.HasLocator("muzzle"));

    const CAnimationFrame& second = *data.GetFrames()[1];
    glm::mat4 shortMatrix(1.0f);
    shortMatrix[0][0] = 3.0f;
    // The six values fill the first column and the first two places of the second, so the second 3
    // lands on the diagonal.
    shortMatrix[1][0] = 0.0f;
    shortMatrix[1][1] = 3.0f;
    EXPECT_EQ(second.GetLocators().at("smoke"), shortMatrix) << "the identity's values for the missing ten";
    ASSERT_EQ(log.GetLines(LOG_ERROR).size(), 1u);
    EXPECT_NE(log.GetLines(LOG_ERROR)[0].find("A locatormatrix of 6 values"), std::string::npos);
}

TEST(AnimationData, WritingKeepsTheFramesButNotTheSpeedStanceEffectFrameOrLocators)
{
    CAnimationData data = ReadData(kTwoFrames);
    CByteBuffer bytes;
    {
        // The block ends the writer before the buffer is read back, so nothing is read while
        // writing is still going on.
        CTokenWriter writer(new CMemoryFile(&bytes, true, 1));
        data.WriteFields(writer);
    }
    const CAnimationData copy = ReadData(Bytes(bytes));
    EXPECT_EQ(copy.GetVersion(), 2.5f);
    EXPECT_EQ(copy.GetVersionName(), CString("qvra two"));
    EXPECT_EQ(copy.GetDeclaredFrameCount(), 2);
    EXPECT_EQ(copy.GetTextureFile(), CString("tank.tga"));
    // Speed, stance and effect frame come back as the defaults of data that never had them,
    // because WriteFields leaves them out. A frame's own stance, checked below, is written.
    EXPECT_EQ(copy.GetSpeed(), 0.0f);
    EXPECT_EQ(copy.GetStance(), CString());
    EXPECT_EQ(copy.GetEffectStartFrame(), 0);
    ASSERT_EQ(copy.GetFrames().size(), 2u);
    for (std::size_t index = 0; index < 2; ++index)
    {
        const CAnimationFrame& written = *data.GetFrames()[index];
        const CAnimationFrame& read = *copy.GetFrames()[index];
        // The first frame's vertices came from the nested block, so this also shows that they are
        // written where reading finds them again.
        EXPECT_EQ(std::vector<float>(read.GetVertices().begin(), read.GetVertices().end()),
                  std::vector<float>(written.GetVertices().begin(), written.GetVertices().end()));
        EXPECT_EQ(std::vector<unsigned short>(read.GetIndices().begin(), read.GetIndices().end()),
                  std::vector<unsigned short>(written.GetIndices().begin(), written.GetIndices().end()));
        EXPECT_EQ(read.GetTriangleCount(), written.GetTriangleCount());
        EXPECT_EQ(read.GetDeclaredVertexCount(), written.GetDeclaredVertexCount());
        EXPECT_EQ(read.GetStance(), written.GetStance());
        EXPECT_TRUE(read.GetLocators().empty());
    }
}

TEST(AnimationData, ClearingDropsTheFramesAndTheEffectFrame)
{
    CAnimationData data = ReadData(kTwoFrames);
    data.Clear();
    EXPECT_TRUE(data.GetFrames().empty());
    // The sample had set it to 4465, so the 0 comes from clearing.
    EXPECT_EQ(data.GetEffectStartFrame(), 0);
}
} // namespace
