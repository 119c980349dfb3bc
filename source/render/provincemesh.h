#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "morvanelib/core/point.h"
#include "source/render/shorepixels.h"
#include "source/render/terraincache.h"
#include "source/render/terrainquad.h"

// A vertex of a border mesh: the province vertex's corner point, the cell
// of the border colour table, the province id with the border bitmap's
// codes in its colour, and where the corner lies in its pixel.
struct CBorderVertex
{
    float x;
    float y;
    float u0;
    float v0;
    std::uint32_t colour;
    float u1;
    float v1;
};
static_assert(sizeof(CBorderVertex) == kBorderVertexBytes);

// What the province mesh builder reads of the map.
class CProvinceMeshMap
{
public:
    virtual ~CProvinceMeshMap() = default;
    // 0 outside the map.
    virtual int GetProvinceIdAt(int x, int y) const = 0;
    virtual bool IsSea(int provinceId) const = 0;
    virtual int GetAdjacencyCount(int provinceId) const = 0;
    // -1 when the province has no adjacency towards the neighbour.
    virtual int GetAdjacencyIndex(int provinceId, int neighbourId) const = 0;
    // The border bitmap's first and fourth byte at the pixel, times 8.
    virtual std::uint8_t GetBorderCodeLow(int x, int y) const = 0;
    virtual std::uint8_t GetBorderCodeHigh(int x, int y) const = 0;

    bool IsLand(int provinceId) const { return provinceId != 0 && !IsSea(provinceId); }
};

// The pixels of one land province inside a quad, as the piece builder
// (AddShorePixel) lists them: a pixel cut along a diagonal twice, its own
// half and its neighbour's.
struct CProvincePiece
{
    int provinceId = 0;
    std::vector<CShoreVertex> pixels;
};

// One province's index list of the quad being built.
struct CProvinceSlot
{
    int provinceId = 0;
    std::vector<std::uint16_t> indices;
};

// The province mesh, its terrain and province index lists and the border
// mesh of one quad, grown piece by piece around the quad centre. Corners
// found go into the corner cache, which outlives the quad.
class CProvinceMeshBuilder
{
public:
    // Each province owns this many cells of the border colour table, 512
    // cells to a row.
    static constexpr int kColourCells = 14;
    static constexpr int kColourTableWidth = 512;
    static constexpr int kMostCorners = 8;

    CProvinceMeshBuilder(const CProvinceMeshMap& map, CCornerCache& corners, CPoint<int> centre);

    void BuildPieceMesh(const CProvincePiece& piece);

    const std::vector<CProvinceVertex>& GetVertices() const { return m_vertices; }
    const std::vector<std::uint16_t>& GetTerrainIndices() const { return m_terrainIndices; }
    const std::vector<CProvinceSlot>& GetSlots() const { return m_slots; }
    const std::vector<CBorderVertex>& GetBorderVertices() const { return m_borderVertices; }
    const std::vector<std::uint16_t>& GetBorderIndices() const { return m_borderIndices; }

    // The colour table cell of a province's pixel: its first cell, plus the
    // adjacency or corner the pixel stands for.
    static CPoint<float> GetColourCellCoordinates(int cell);

private:
    struct CPixelBorder
    {
        bool border = false;
        int neighbour = 0;
        bool corner = false;
    };

    CProvinceSlot& FindSlot(int provinceId);
    CPixelBorder ClassifyBorder(int x, int y, int provinceId) const;
    int FindCornerNumber(int provinceId, CPoint<int> pixel);
    int GetColourCell(int provinceId, const CPixelBorder& border, int corner);
    void AddIndices(std::vector<std::uint16_t>& indices, int base);

    const CProvinceMeshMap& m_map;
    CCornerCache& m_corners;
    CPoint<int> m_centre;
    std::vector<CProvinceVertex> m_vertices;
    std::vector<std::uint16_t> m_terrainIndices;
    std::vector<CProvinceSlot> m_slots;
    std::vector<CBorderVertex> m_borderVertices;
    std::vector<std::uint16_t> m_borderIndices;
    // Provinces whose colour cells overflowed, logged once each.
    std::set<int> m_overflowLogged;
};
