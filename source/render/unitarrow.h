#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "morvanelib/graphics/3dvisibleobject.h"
#include "morvanelib/graphics/vertexindexbuffer.h"

class CArrowType;

// A node of the path an arrow follows, as its creator links them.
struct CArrowPathNode
{
    glm::vec3 position{0.0f};
    const CArrowPathNode* previous = nullptr;
    const CArrowPathNode* next = nullptr;
};

// A corner of the ribbon: position; the progress along the arrow and a
// spare; the head coordinate (0.5 on the body, rising to 1 at the tip) and
// the edge (0 left, 0.5 right).
struct CArrowVertex
{
    float x;
    float y;
    float z;
    float progress;
    float spare;
    float head;
    float edge;
};

struct CArrowGeometry
{
    std::vector<CArrowVertex> vertices;
    // A triangle strip, left and right by turns.
    std::vector<std::uint32_t> indices;
};

// The drawing height of the map at (x, z).
using CArrowHeight = std::function<float(float x, float z)>;

// The positions of the path from its first node: the ends are always kept;
// an inner node within 0.1 on each axis of its next one is dropped together
// with it.
std::vector<glm::vec3> CollectArrowPoints(const CArrowPathNode* first);
// The ribbon over the Catmull-Rom spline of the points, from point 1 to
// point n - 2; empty under four points.
CArrowGeometry BuildArrowGeometry(const std::vector<glm::vec3>& points, bool raised, const CArrowHeight& height);

// A point of a unit's path, in whole map coordinates, and its province.
struct CArrowStop
{
    int province = 0;
    glm::ivec2 point{0};
};

// One arrow of a unit's path: its points with a control point at each end,
// and the province its last step starts from.
struct CArrowPiece
{
    std::vector<glm::ivec2> points;
    int province = 0;
};

// The arrows of the path from the start: a step longer than half the map's
// width crosses the seam, where one arrow runs on past the edge to the image
// of the step's end and the next starts from the image of its start.
std::vector<CArrowPiece> SplitArrowPath(const CArrowStop& start, const std::vector<CArrowStop>& path, int mapWidth);

// A unit's path on the map: a ribbon of constant width following the
// terrain, ending in an arrow head, drawn by its type's effect, which fills
// it up to the progress.
class CUnitArrow : public C3dVisibleObject
{
public:
    // The first value becomes the user value. Heights come from the current
    // graphical map; none gives 0.
    CUnitArrow(CArrowType& type, CGraphics& graphics, std::uint32_t value, std::uint32_t secondValue,
               const CArrowPathNode* first, bool raised);

    void Draw(CGraphics& graphics, CGraphicsDevice& device, const glm::mat4& world, float time, short frame,
              int extra) override;
    // Draws with the identity as world matrix.
    void DrawAlternate(CGraphics& graphics, int value) override;
    // Shown is enough, whatever the view.
    bool IsVisible() const override { return IsShown(); }
    void SetFrame(short frame) override { m_frame = frame; }
    short GetFrame() const override { return m_frame; }
    // The frame moves on by n, in 16 bits.
    void Advance(int steps);

    void SetProgress(float progress) { m_progress = progress; }
    float GetProgress() const { return m_progress; }
    const std::vector<glm::vec3>& GetPoints() const { return m_points; }
    const CVertexIndexBuffer& GetBuffers() const { return m_geometry; }
    int GetIndexCount() const { return m_indexCount; }

private:
    void BuildBuffers(CGraphicsDevice* device, bool raised);

    CArrowType& m_type;
    CGraphics& m_graphics;
    std::uint32_t m_secondValue;
    CVertexIndexBuffer m_geometry;
    std::vector<glm::vec3> m_points;
    int m_indexCount = 0;
    float m_progress = 0.0f;
    short m_frame = 0;
};
