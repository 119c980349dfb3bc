#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "source/render/provincemesh.h"
#include "source/render/shoremesh.h"
#include "tests/morvanelib/log/logrecorder.h"

namespace
{
constexpr int kProvince = 100;

// A province bitmap drawn as text from y = 0: 'a' to 'f' are the land
// provinces 100 to 105, '~' the sea province 200, '.' no province. Province
// 100 has the adjacencies 101 to 105, in that order.
class CTextMeshMap : public CProvinceMeshMap
{
public:
    explicit CTextMeshMap(std::vector<std::string> rows) : m_rows(std::move(rows))
    {
        m_adjacencies[kProvince] = {101, 102, 103, 104, 105};
    }

    int GetProvinceIdAt(int x, int y) const override
    {
        if (y < 0 || y >= static_cast<int>(m_rows.size()) || x < 0 || x >= static_cast<int>(m_rows[y].size()))
            return 0;
        const char code = m_rows[y][x];
        return code == '~' ? 200 : code == '.' ? 0 : kProvince + (code - 'a');
    }
    bool IsSea(int provinceId) const override { return provinceId == 200; }
    int GetAdjacencyCount(int provinceId) const override
    {
        const auto found = m_adjacencies.find(provinceId);
        return found == m_adjacencies.end() ? 0 : static_cast<int>(found->second.size());
    }
    int GetAdjacencyIndex(int provinceId, int neighbourId) const override
    {
        const auto found = m_adjacencies.find(provinceId);
        if (found == m_adjacencies.end())
            return -1;
        for (std::size_t index = 0; index < found->second.size(); ++index)
        {
            if (found->second[index] == neighbourId)
                return static_cast<int>(index);
        }
        return -1;
    }
    std::uint8_t GetBorderCodeLow(int x, int) const override { return static_cast<std::uint8_t>(8 * x); }
    std::uint8_t GetBorderCodeHigh(int, int y) const override { return static_cast<std::uint8_t>(8 * y); }

    std::map<int, std::vector<int>> m_adjacencies;

private:
    std::vector<std::string> m_rows;
};

// The pixels of the province in the rows, uncut unless a shape is given.
CProvincePiece MakePiece(const CTextMeshMap& map, int provinceId, int height, int width)
{
    CProvincePiece piece{provinceId, {}};
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            if (map.GetProvinceIdAt(x, y) == provinceId)
                AddShorePixel(piece.pixels, x, y, 0);
        }
    }
    return piece;
}

int CellOf(const CBorderVertex& vertex)
{
    return static_cast<int>(vertex.v0 * 512.0f) * 512 + static_cast<int>(vertex.u0 * 512.0f);
}

TEST(ProvinceMesh, ProvinceColourCarriesTheIdInRedAndGreen)
{
    EXPECT_EQ(GetProvinceColour(0x1234), 0x00341200u);
    EXPECT_EQ(GetProvinceColour(300), 0x002C0100u);
    const CPoint<float> cell = CProvinceMeshBuilder::GetColourCellCoordinates(1400);
    EXPECT_NEAR(cell.x, 0.735352f, 1e-6f);
    EXPECT_NEAR(cell.y, 0.004883f, 1e-6f);
}

// An inner pixel takes a whole square and no border; a pixel beside the
// sea alone is no border pixel either.
TEST(ProvinceMesh, InnerAndSeaSidePixelsHaveNoBorder)
{
    const struct
    {
        std::vector<std::string> rows;
        int pixels;
    } cases[] = {{{"aaa", "aaa", "aaa"}, 9}, {{"~~~", "~a~", "~~~"}, 1}};
    for (const auto& test : cases)
    {
        const CTextMeshMap map(test.rows);
        CCornerCache corners;
        CProvinceMeshBuilder builder(map, corners, {1, 1});
        const CProvincePiece piece = MakePiece(map, kProvince, 3, 3);
        builder.BuildPieceMesh(piece);
        const int inner = test.pixels == 9 ? 4 : 0;
        EXPECT_EQ(builder.GetVertices().size(), 4u * test.pixels);
        EXPECT_EQ(builder.GetTerrainIndices().size(), 6u * test.pixels);
        ASSERT_EQ(builder.GetSlots().size(), 1u);
        EXPECT_EQ(builder.GetSlots()[0].provinceId, kProvince);
        EXPECT_EQ(builder.GetSlots()[0].indices, builder.GetTerrainIndices());
        if (test.pixels == 1) {
            EXPECT_TRUE(builder.GetBorderVertices().empty());
        }
        const CProvinceVertex* square = &builder.GetVertices()[4 * inner];
        EXPECT_FLOAT_EQ(square[0].x, -0.5f);
        EXPECT_FLOAT_EQ(square[0].y, -0.5f);
        EXPECT_FLOAT_EQ(square[2].x, 0.5f);
        EXPECT_FLOAT_EQ(square[2].y, 0.5f);
        EXPECT_EQ(square[0].colour, GetProvinceColour(kProvince));
    }
}

// A border pixel takes the cell of its neighbour's adjacency, the last one
// met along an edge; its border vertices carry the bitmap's codes and
// their place in the pixel.
TEST(ProvinceMesh, BorderPixelTakesItsNeighboursCell)
{
    const CTextMeshMap map({"aaa", "aae", "aab"});
    CCornerCache corners;
    CProvinceMeshBuilder builder(map, corners, {1, 1});
    CProvincePiece piece{kProvince, {}};
    AddShorePixel(piece.pixels, 1, 1, 0);
    builder.BuildPieceMesh(piece);
    const std::vector<CBorderVertex>& border = builder.GetBorderVertices();
    ASSERT_EQ(border.size(), 4u);
    EXPECT_EQ(builder.GetBorderIndices(), (std::vector<std::uint16_t>{0, 1, 2, 2, 3, 0}));
    EXPECT_EQ(CellOf(border[0]), 1403);
    const float expected[4][4] = {{-0.5f, -0.5f, 0.0f, 0.23f},
                                  {-0.5f, 0.5f, 0.0f, 0.02f},
                                  {0.5f, 0.5f, 1.0f, 0.02f},
                                  {0.5f, -0.5f, 1.0f, 0.23f}};
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_FLOAT_EQ(border[k].x, expected[k][0]);
        EXPECT_FLOAT_EQ(border[k].y, expected[k][1]);
        EXPECT_FLOAT_EQ(border[k].u1, expected[k][2]);
        EXPECT_FLOAT_EQ(border[k].v1, expected[k][3]);
        EXPECT_EQ(border[k].colour, 8u << 24 | GetProvinceColour(kProvince) | 8u);
    }
}

// Shape 1 draws the triangle A B D, with D twice; the cut pixel's other
// half takes the colour of the pixel to its left.
TEST(ProvinceMesh, CutPixelHalvesTakeTheirShapesAndColours)
{
    const CTextMeshMap map({"bba", "baa", "aaa"});
    CCornerCache corners;
    CProvinceMeshBuilder builder(map, corners, {0, 0});
    CProvincePiece piece{kProvince, {}};
    AddShorePixel(piece.pixels, 1, 1, 2);
    ASSERT_EQ(piece.pixels.size(), 2u);
    builder.BuildPieceMesh(piece);
    const std::vector<CProvinceVertex>& vertices = builder.GetVertices();
    ASSERT_EQ(vertices.size(), 8u);
    const float shapeOne[4][2] = {{0.5f, 0.5f}, {0.5f, 1.5f}, {1.5f, 0.5f}, {1.5f, 0.5f}};
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_FLOAT_EQ(vertices[4 + k].x, shapeOne[k][0]) << k;
        EXPECT_FLOAT_EQ(vertices[4 + k].y, shapeOne[k][1]) << k;
        EXPECT_EQ(vertices[4 + k].colour, GetProvinceColour(101));
    }
    EXPECT_EQ(vertices[0].colour, GetProvinceColour(kProvince));
}

// Where two other land provinces meet beside it, a pixel is a corner: the
// corners are numbered as found, the eighth is logged and every later one
// shares number 7.
TEST(ProvinceMesh, CornersAreNumberedAndTheEighthIsLogged)
{
    const CTextMeshMap map({"ccccccccccccccccccc", "bababababababababab", "ddddddddddddddddddd"});
    CCornerCache corners;
    CLogRecorder recorder;
    CProvinceMeshBuilder builder(map, corners, {0, 0});
    builder.BuildPieceMesh(MakePiece(map, kProvince, 3, 19));
    ASSERT_GE(corners.size(), 101u);
    EXPECT_EQ(corners[kProvince].size(), 9u);
    EXPECT_EQ(corners[kProvince][2], (CPoint<int>{5, 1}));
    const std::vector<CBorderVertex>& border = builder.GetBorderVertices();
    ASSERT_EQ(border.size(), 36u);
    const int expected[] = {1405, 1406, 1407, 1408, 1409, 1410, 1411, 1412, 1412};
    for (int corner = 0; corner < 9; ++corner)
        EXPECT_EQ(CellOf(border[4 * corner]), expected[corner]) << corner;
    int logged = 0;
    for (const std::string& line : recorder.GetLines(LOG_ERROR))
        logged += line.find("To many corners in province 100") != std::string::npos;
    EXPECT_EQ(logged, 2);
}

// A cell past a province's fourteen, or before them, is held to its own
// last or first, and logged once.
TEST(ProvinceMesh, ColourCellsStayWithinTheProvince)
{
    CTextMeshMap map({"ccc", "bab", "ddd"});
    map.m_adjacencies[kProvince] = {103, 101, 102, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113};
    CCornerCache corners;
    corners.resize(101);
    corners[kProvince] = {{9, 9}};
    CLogRecorder recorder;
    CProvinceMeshBuilder builder(map, corners, {0, 0});
    CProvincePiece piece{kProvince, {}};
    AddShorePixel(piece.pixels, 1, 1, 0);
    builder.BuildPieceMesh(piece);
    builder.BuildPieceMesh(piece);
    ASSERT_EQ(builder.GetBorderVertices().size(), 8u);
    EXPECT_EQ(CellOf(builder.GetBorderVertices()[0]), 14 * kProvince + 13);
    EXPECT_EQ(recorder.GetLines(LOG_ERROR).size(), 1u);
}
} // namespace
