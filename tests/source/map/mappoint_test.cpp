/*
 * Checks the map point's conversions to whole pixels and to 3D, and its reading and writing as
 * tokens. Reading changes a point in place, so the tests start from known coordinates to show
 * which ones survive.
 */
#include "source/map/mappoint.h"

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "morvanelib/io/memoryfile.h"
#include "morvanelib/tokens/textlexer.h"
#include "morvanelib/tokens/tokenreader.h"
#include "tests/morvanelib/tokens/textsource.h"
#include "tests/morvanelib/tokens/writtenbytes.h"

namespace {

TEST(MapPointTest, IntPointsAreCutTowardZero)
{
    struct Case
    {
        float x, y;
        int intX, intY;
    };
    // Rounding down would give -1 for -0.5. 1e20 fits no int, a case a plain C++ cast leaves
    // undefined, and must give INT32_MIN.
    const Case cases[] = {{-0.5f, 2.9f, 0, 2}, {-3.99f, 1e20f, -3, INT32_MIN}, {7.0f, -0.0f, 7, 0}};
    for (const Case& c : cases) {
        const CPoint<int> point = CMapPoint(c.x, c.y).ToIntPoint();
        EXPECT_EQ(point, (CPoint<int>{c.intX, c.intY})) << c.x << " " << c.y;
    }
    EXPECT_EQ(CMapPoint(CPoint<int>{-4, 9}), CMapPoint(-4.0f, 9.0f));
}

TEST(MapPointTest, InThreeDimensionsThePointLiesOnTheMapPlane)
{
    // The map's y becomes z, and the height is fixed.
    EXPECT_EQ(CMapPoint(12.5f, -3.0f).ToVector3(), glm::vec3(12.5f, 0.52f, -3.0f));
}

TEST(MapPointTest, ReadingSetsOnlyTheKeysGiven)
{
    CMapPoint point(1.5f, 2.5f);
    // Read starts inside the object, so the text has the closing brace but no opening one.
    CTokenReader reader(new CTextLexer(MakeTextSource("x = 3 }")), "UNNAMED_SESSION");
    point.Read(reader);
    EXPECT_TRUE(reader.IsOk());
    EXPECT_EQ(point, CMapPoint(3.0f, 2.5f));

    CTokenReader bad(new CTextLexer(MakeTextSource("z = 1 y = 4 }")), "UNNAMED_SESSION");
    point.Read(bad);
    EXPECT_FALSE(bad.IsOk());
    // The unknown key z fails the reader but does not stop it: y is still read, and x remains from
    // the first read.
    EXPECT_EQ(point, CMapPoint(3.0f, 4.0f));
}

TEST(MapPointTest, WritingAndReadingBackGiveTheSamePoint)
{
    // Both values are exact in binary and in six decimals, so the exact comparison below holds.
    CMapPoint point(-12.25f, 3.5f);
    const std::string text = Written(false, [&](CTokenWriter& writer) { writer.WriteObject(31, point); });
    EXPECT_NE(text.find("x=-12.250000"), std::string::npos) << text;
    EXPECT_NE(text.find("y=3.500000"), std::string::npos) << text;

    CMapPoint read;
    CTokenReader reader(new CTextLexer(MakeTextSource(text)), "UNNAMED_SESSION");
    // ReadObject expects the key to have been passed already.
    reader.NextKey();
    reader.ReadObject(&read);
    EXPECT_TRUE(reader.IsOk());
    EXPECT_EQ(read, point);
}

} // namespace
