/*
 * Checks pie charts, vertex strips, textured primitives and index buffers by looking at the draws,
 * states and buffers that the test device records. The fixture builds the graphics object first
 * and then one chart of radius 50, which the chart tests share. Drawing goes through DrawFans,
 * which replaces the segments, draws one scene and reads the device's draw list back, while hit
 * tests ask the chart directly. The strip, primitive and buffer tests leave the chart alone and
 * use the fixture for its graphics object and device.
 */
#include "morvanelib/graphics/piechart.h"

#include <gtest/gtest.h>

#include "morvanelib/graphics/vertexindexbuffer.h"
#include "morvanelib/log/logchanneltable.h"
#include "tests/morvanelib/graphics/nullgraphics.h"

namespace
{
class PieChartTest : public NullGraphicsTest
{
protected:
    PieChartTest()
    {
        // Make has to run first, because the chart is created through m_graphics.
        Make();
        m_chart = m_graphics->CreatePieChartObject(nullptr);
        m_chart->SetRadius(50, 40);
    }

    // The colour of each fan drawn, in order.
    std::vector<int> DrawFans(const std::vector<int>& shares)
    {
        std::vector<CPieChart::CSegment> segments;
        for (std::size_t index = 0; index < shares.size(); ++index)
            segments.push_back({shares[index], CColor(static_cast<float>(index) / 10.0f, 0.0f, 0.0f, 1.0f)});
        m_chart->SetSegments(segments);
        // Tests draw several charts in a row and expect the fans of the latest one alone, so the
        // draw list has to start over between calls.
        Device().BeginScene();
        m_chart->Draw(*m_graphics, Device(), glm::mat4(1.0f), 0.0f, 0, 0);
        std::vector<int> fans;
        for (const CNullGraphicsDevice::CDraw& draw : Device().GetDraws())
        {
            EXPECT_EQ(draw.type, EPrimitiveType::kTriangleFan);
            // The number collected is the fan's triangle count, which equals the hundredths of a
            // turn that the slice covers.
            fans.push_back(draw.primitives);
        }
        return fans;
    }

    CPieChart* m_chart = nullptr;
};

TEST_F(PieChartTest, AnEmptySegmentIsSkippedAndTheLastTakesTheRest)
{
    // Fans of 30 steps, then of 70 (from the previous rim point round to
    // the first again).
    EXPECT_EQ(DrawFans({30, 0, 70}), (std::vector<int>{30, 70}));
    // A single share of 50 still fills the circle, since the last segment runs on to 100 whatever
    // its own value.
    EXPECT_EQ(DrawFans({50}), (std::vector<int>{100}));
    EXPECT_EQ(DrawFans({20, 20}), (std::vector<int>{20, 80}));
    // 90 + 30 passes 100, so the second fan is cut to the remaining 10 and the third segment gets
    // no fan.
    EXPECT_EQ(DrawFans({90, 30, 10}), (std::vector<int>{90, 10}));
    EXPECT_TRUE(DrawFans({}).empty());
    EXPECT_EQ(Device().GetStates().stages[0][kStageColorOp], kStageOpModulate);
}

TEST_F(PieChartTest, PointsAreInsideWithinTheRadiusOfTheCentre)
{
    m_chart->SetPosition(100.0f, 50.0f);
    // The centre is at (512 + 100, 384 - 50).
    EXPECT_EQ(m_chart->IsInside(612.0f, 334.0f), 1.0f);
    EXPECT_EQ(m_chart->IsInside(612.0f + 49.0f, 334.0f), 1.0f);
    EXPECT_EQ(m_chart->IsInside(612.0f + 51.0f, 334.0f), 0.0f);
    m_chart->SetSegments({{25, CColor()}, {75, CColor()}});
    int index = -1;
    int share = 0;
    // 10 right and 4 up is about 22 degrees, or 6 hundredths of a turn: below 25, so in the first
    // slice.
    EXPECT_TRUE(m_chart->HitTest(622.0f, 330.0f, index, share));
    EXPECT_EQ(std::make_pair(index, share), std::make_pair(0, 25));
    // 10 left and 4 up is about 158 degrees, or 44 hundredths, which is past the first 25 and so
    // in the second slice.
    EXPECT_TRUE(m_chart->HitTest(602.0f, 330.0f, index, share));
    EXPECT_EQ(std::make_pair(index, share), std::make_pair(1, 75));
    EXPECT_FALSE(m_chart->HitTest(0.0f, 0.0f, index, share));
}

// Slices of 25, 25 and 50 round the screen's centre, radius 100.
TEST_F(PieChartTest, ASliceIsFoundByItsAngleFromTheRight)
{
    m_chart->SetRadius(100);
    EXPECT_EQ(m_chart->GetRadius(), 100);
    m_chart->SetSegments({{25, CColor()}, {25, CColor()}, {50, CColor()}});
    struct Case
    {
        float x;
        float y;
        bool hit;
        int index;
        int share;
    };
    // Angles run counter-clockwise in hundredths of a turn, and a slice owns the values below its
    // running total, here 25, 50 and 100. A point exactly on a total therefore belongs to the next
    // slice, and at the full turn there is no next one.
    const Case cases[] = {
        {512.0f, 334.0f, true, 1, 25},  // straight up: 25 is not below 25
        {462.0f, 384.0f, true, 2, 50},  // left: 50
        {512.0f, 434.0f, true, 2, 50},  // down: 75
        {562.0f, 384.0f, false, 0, 0},  // right, on the line: the full turn
        {562.0f, 383.0f, true, 0, 25},  // just above the line
        {612.0f, 384.0f, false, 0, 0},  // on the rim
    };
    for (const Case& c : cases)
    {
        int index = -1;
        int share = -1;
        EXPECT_EQ(m_chart->HitTest(c.x, c.y, index, share), c.hit) << c.x << "," << c.y;
        // The outputs are compared on a hit alone, so nothing is promised about them after a miss.
        if (c.hit)
        {
            EXPECT_EQ(std::make_pair(index, share), std::make_pair(c.index, c.share)) << c.x << "," << c.y;
        }
    }
    // These shares add up to 50 and the point straight down lies at 75, so it hits nothing,
    // although drawing would stretch the last slice over the rest.
    m_chart->SetSegments({{25, CColor()}, {25, CColor()}});
    int index = -1;
    int share = 0;
    EXPECT_FALSE(m_chart->HitTest(512.0f, 434.0f, index, share));
    // The low 16 bits of the radius, signed: no point is inside.
    m_chart->SetRadius(0x10000 - 5);
    // 65531 becomes -5 as a signed 16-bit number, so even the centre, at distance 0, is outside.
    EXPECT_EQ(m_chart->IsInside(512.0f, 384.0f), 0.0f);
}

TEST_F(PieChartTest, StripsTakeTheirLayoutFromWhatTheyAreGiven)
{
    CStripRequest request;
    request.points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    EXPECT_EQ(m_graphics->CreateStripFromPoints(request), nullptr);
    // One colour is enough for three points: the record still has three vertices, 84 bytes in
    // total.
    request.colors = {0xFF00FF00};
    std::unique_ptr<CStripRecord> colored = m_graphics->CreateStripFromPoints(request);
    ASSERT_NE(colored, nullptr);
    EXPECT_EQ(colored->layout.stride, 28);
    EXPECT_EQ(colored->layout.format, 0x52u);
    EXPECT_EQ(colored->vertexCount, 3);
    EXPECT_EQ(colored->vertexBuffer->GetSize(), 3 * 28);
    request.textureCoordinates = {{0, 0}, {1, 0}, {0, 1}};
    EXPECT_EQ(m_graphics->CreateStripFromPoints(request)->layout.format, 0x152u);
    request.colors.clear();
    std::unique_ptr<CStripRecord> textured = m_graphics->CreateStripFromPoints(request);
    EXPECT_EQ(textured->layout.stride, 32);
    EXPECT_EQ(textured->layout.format, 0x12u);
    // The list gets a plain pointer while the test keeps ownership, so ClearStrips below must run
    // before the record is destroyed.
    m_graphics->AddStrip(textured.get());
    m_graphics->DrawAll(true);
    ASSERT_EQ(Device().GetDraws().size(), 1u);
    EXPECT_EQ(Device().GetDraws()[0].type, EPrimitiveType::kTriangleStrip);
    // A strip of three vertices makes 3 - 2 = 1 triangle.
    EXPECT_EQ(Device().GetDraws()[0].primitives, 1);
    m_graphics->ClearStrips();
}

TEST_F(PieChartTest, PrimitivesFollowTheirTextureNames)
{
    CPrimitiveRequest request;
    request.points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    request.colors = {0xFFFFFFFF};
    request.textureCoordinates = {{0, 0}, {1, 0}};
    struct CCase
    {
        const char* first;
        const char* second;
        int stride;
        unsigned int format;
    };
    // The request stays the same but for the two names, so the differences in layout come from
    // them. The format does not tell the vertex size by itself: 0x112 goes with 40 bytes for two
    // textures and with 32 for the first alone.
    for (const CCase& entry : {CCase{"", "b.tga", 36, 0x152}, CCase{"a.tga", "b.tga", 40, 0x112},
                               CCase{"a.tga", "", 32, 0x112}, CCase{"", "", 28, 0x52}})
    {
        request.firstTexture = entry.first;
        request.secondTexture = entry.second;
        std::unique_ptr<CPrimitiveRecord> record = m_graphics->CreatePrimitive(request);
        EXPECT_EQ(record->layout.stride, entry.stride) << entry.first << entry.second;
        EXPECT_EQ(record->layout.format, entry.format);
        EXPECT_EQ(record->firstTexture >= 0, *entry.first != '\0');
        EXPECT_EQ(record->secondTexture >= 0, *entry.second != '\0');
    }
}

TEST_F(PieChartTest, IndexBuffersCountTheirTrianglesAndLogAFailure)
{
    CVertexIndexBuffer buffer;
    // As a list, 12 indices make 12 / 3 = 4 triangles, and passing true gives two bytes an index.
    buffer.CreateIndexBuffer(Device(), 12, true);
    EXPECT_EQ(buffer.m_primitiveCount, 4);
    EXPECT_EQ(buffer.m_indexBuffer->GetSize(), 24);
    // As a strip, the same 12 indices make 12 - 2 = 10 triangles, and passing false gives four
    // bytes an index.
    buffer.m_strip = 1;
    buffer.CreateIndexBuffer(Device(), 12, false);
    EXPECT_EQ(buffer.m_primitiveCount, 10);
    EXPECT_EQ(buffer.m_indexBuffer->GetSize(), 48);
    // The buffer object still holds the previous index buffer here, and a failed creation must
    // leave null in its place.
    Device().m_failIndexBuffers = true;
    buffer.CreateIndexBuffer(Device(), 12, false);
    EXPECT_EQ(buffer.m_indexBuffer, nullptr);
    EXPECT_TRUE(Logged(LOG_MORVANE_ERROR, "HRESULT: "));
}
} // namespace
