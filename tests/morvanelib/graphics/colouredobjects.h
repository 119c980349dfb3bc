/*
 * Draws a flat rectangle and a cube in plain vertex colours. Both build their vertices anew at
 * each draw, in the object's own space, and pass them to one shared function. That function
 * switches the first texture stage to the vertex colour for the draw and sets it to modulate
 * afterwards. The matrix handed to Draw is not used by either shape.
 */
#pragma once

#include <cstdint>
#include <utility>

#include "morvanelib/graphics/2dobject.h"
#include "morvanelib/graphics/3dobjecttype.h"
#include "morvanelib/graphics/graphicsdevice.h"

// Test-only drawables, for pictures taken before sprites and meshes draw
// through their own types: both draw vertex colours alone.
struct CColouredVertex
{
    // The order must match kColouredLayout: three floats of position, then the diffuse colour,
    // with alpha in its top byte.
    float x, y, z;
    std::uint32_t color;
};

inline constexpr CVertexLayout kColouredLayout{sizeof(CColouredVertex), kVertexPosition | kVertexDiffuse};

// Draws the triangles with the vertex colour instead of the texture.
inline void DrawColoured(CGraphicsDevice& device, EPrimitiveType type, int primitives, const CColouredVertex* vertices)
{
    // No stage comes before the first, so its current value is the vertex's own colour, and
    // selecting it leaves the texture out.
    device.SetTextureStageState(0, kStageColorOp, kStageOpSelectArg2);
    device.SetTextureStageState(0, kStageAlphaOp, kStageOpSelectArg2);
    device.SetTextureStageState(0, kStageColorArg2, kStageArgCurrent);
    device.SetTextureStageState(0, kStageAlphaArg2, kStageArgCurrent);
    device.DrawPrimitiveUP(type, primitives, vertices, kColouredLayout);
    device.SetTextureStageState(0, kStageColorOp, kStageOpModulate);
    device.SetTextureStageState(0, kStageAlphaOp, kStageOpModulate);
}

// A rectangle of its own size whose top left corner is at its translation.
class CColouredRectangle : public C2dObject
{
public:
    CColouredRectangle(std::pair<int, int> screenSize, CPoint<short> size, std::uint32_t color)
        : C2dObject(screenSize), m_color(color)
    {
        SetOwnSize(size);
    }

    void Draw(CGraphics&, CGraphicsDevice& device, const glm::mat4&, float, short, int) override
    {
        const auto width = static_cast<float>(GetOwnSize().x);
        const auto height = static_cast<float>(GetOwnSize().y);
        // y grows upwards, so the bottom edge lies at -height. The order top left, top right,
        // bottom left, bottom right lets a strip form both triangles.
        const CColouredVertex vertices[4] = {{0.0f, 0.0f, 0.0f, m_color},
                                             {width, 0.0f, 0.0f, m_color},
                                             {0.0f, -height, 0.0f, m_color},
                                             {width, -height, 0.0f, m_color}};
        DrawColoured(device, EPrimitiveType::kTriangleStrip, 2, vertices);
    }

private:
    std::uint32_t m_color;
};

// A cube of side 2 round the origin, each pair of opposite faces in one of
// three colours.
class CColouredCubeType : public C3dObjectType
{
public:
    void Load(CGraphics&) override {}
    void Unload(CGraphics&) override {}

    void Draw(CGraphics&, CGraphicsDevice& device, const glm::mat4&, float, short, int) override
    {
        constexpr std::uint32_t kColors[3] = {0xFFD03020, 0xFF20A040, 0xFF2040D0};
        CColouredVertex vertices[36];
        int count = 0;
        for (int axis = 0; axis < 3; ++axis)
        {
            for (float side : {-1.0f, 1.0f})
            {
                const glm::vec3 corners[4] = {Corner(axis, side, -1.0f, -1.0f), Corner(axis, side, 1.0f, -1.0f),
                                              Corner(axis, side, -1.0f, 1.0f), Corner(axis, side, 1.0f, 1.0f)};
                // The two triangles share corners 1 and 2 and wind the same way in u and v. Seen
                // from outside, opposite faces therefore wind opposite ways, and both show only
                // where back faces are not culled.
                for (int index : {0, 1, 2, 2, 1, 3})
                    vertices[count++] = {corners[index].x, corners[index].y, corners[index].z, kColors[axis]};
            }
        }
        DrawColoured(device, EPrimitiveType::kTriangleList, 12, vertices);
    }

private:
    static glm::vec3 Corner(int axis, float side, float u, float v)
    {
        // The three indices differ modulo 3, so all components get a value: axis 2 puts side in z,
        // u in x and v in y.
        glm::vec3 corner;
        corner[axis] = side;
        corner[(axis + 1) % 3] = u;
        corner[(axis + 2) % 3] = v;
        return corner;
    }
};
