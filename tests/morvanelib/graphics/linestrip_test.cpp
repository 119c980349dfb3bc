/*
 * Fills a line strip with points and checks which primitives it hands to the null device, and what
 * happens once it is full. Width decides between plain lines and triangles.
 */
#include "morvanelib/graphics/linestrip.h"

#include <gtest/gtest.h>

#include "morvanelib/log/logchanneltable.h"
#include "tests/morvanelib/graphics/nullgraphics.h"

namespace
{

class LineStripTest : public NullGraphicsTest
{
protected:
    LineStripTest()
    {
        Make();
        m_strip = std::make_unique<CLineStrip>(m_graphics->GetScreenSize(), *m_graphics);
    }

    const std::vector<CNullGraphicsDevice::CDraw>& Draw()
    {
        // Starting a scene drops the draws recorded before, so the returned list holds those of
        // this call alone, however often a test draws.
        Device().BeginScene();
        m_strip->Draw(*m_graphics, Device(), glm::mat4(1.0f), 0.0f, 0, 0);
        return Device().GetDraws();
    }

    std::unique_ptr<CLineStrip> m_strip;
};

TEST_F(LineStripTest, ThinLinesAreAStripAndWideOnesAQuadPerSegment)
{
    EXPECT_TRUE(Draw().empty());
    for (int x : {10, 20, 30})
        m_strip->AddPoint(x, 100);
    m_strip->SetLineWidth(1.0f);
    ASSERT_EQ(Draw().size(), 1u);
    EXPECT_EQ(Draw().back().type, EPrimitiveType::kLineStrip);
    EXPECT_EQ(Draw().back().primitives, 2);
    m_strip->SetLineWidth(CLineStrip::kDefaultWidth);
    EXPECT_EQ(Draw().back().type, EPrimitiveType::kTriangleList);
    // Three points make two segments, and a quad for each takes two triangles, hence four.
    EXPECT_EQ(Draw().back().primitives, 4);
    m_strip->ClearPoints();
    EXPECT_EQ(m_strip->GetPointCount(), 0);
}

TEST_F(LineStripTest, PointsPastTheLastAreRefusedAndLoggedOnce)
{
    for (int index = 0; index < CLineStrip::kMaxPoints; ++index)
        ASSERT_TRUE(m_strip->AddPoint(index, index));
    // Both refusals return false and leave the count alone, but only the first one writes to the
    // log.
    EXPECT_FALSE(m_strip->AddPoint(1, 1));
    EXPECT_FALSE(m_strip->AddPoint(2, 2));
    EXPECT_EQ(m_strip->GetPointCount(), CLineStrip::kMaxPoints);
    int lines = 0;
    for (const std::string& line : m_log.GetLines(LOG_MORVANE_ERROR))
        lines += line.find("Line strip full") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

} // namespace
