#pragma once

#include <memory>
#include <vector>

#include "morvanelib/core/random.h"
#include "morvanelib/graphics/vertexindexbuffer.h"
#include "source/render/rivergeometry.h"

class CCameraView;
class CGraphics;
class CMap;
class CProvinceManager;
class CShaderEffect;
struct CMapCamera;

// The map's rivers: traced once from the river raster's sources, built into
// one ribbon each (and a mouth quad where a river meets the sea), then drawn
// every frame with "RiverShader" where they reach into the view.
class CRiverManager
{
public:
    static constexpr int kRandomSeed = 42;
    // The width of one cell of the mouth texture, in its pixels.
    static constexpr int kExitCellPixels = 128;

    CRiverManager(CProvinceManager& manager, CGraphics& graphics);
    ~CRiverManager();
    CRiverManager(const CRiverManager&) = delete;
    CRiverManager& operator=(const CRiverManager&) = delete;

    void Draw(const CMapCamera& camera, const CCameraView& view, float time);
    void ReloadEffect();
    void FetchParameterHandles();

    // What the trace reads of the map.
    static CRiverRaster MakeRaster(const CMap& map);
    // The view rectangle in map pixels around the camera's point.
    static CRiverRectangle GetViewRectangle(const CMapCamera& camera);
    // Rivers whose rectangles reach into the view, in river order.
    void FindVisibleRivers(const CMapCamera& camera, std::vector<int>& visible) const;

    const std::vector<CRiverRectangle>& GetRectangles() const { return m_rectangles; }
    const std::vector<CVertexIndexBuffer>& GetStrips() const { return m_strips; }
    const std::vector<CVertexIndexBuffer>& GetExitQuads() const { return m_exitQuads; }
    float GetExitCellWidth() const { return m_exitCellWidth; }

private:
    void LoadTextures();
    void BuildRivers();
    void DrawBuffers(const std::vector<CVertexIndexBuffer>& buffers, const std::vector<int>& visible) const;
    float GetDrawingHeight(int x, int y) const;

    CGraphics& m_graphics;
    CProvinceManager& m_manager;
    const CMap& m_map;
    CSimpleRandom m_random;
    float m_exitCellWidth = 0.0f;
    std::vector<CRiverRectangle> m_rectangles;
    std::vector<CVertexIndexBuffer> m_strips;
    std::vector<CVertexIndexBuffer> m_exitQuads;
    CShaderEffect* m_effect = nullptr;
    int m_colormapWaterTexture = -1;
    int m_bodyTexture = -1;
    int m_movementTexture = -1;
    int m_exitTexture = -1;
    // Kept between frames, so that a frame allocates nothing.
    std::vector<int> m_visible;
};
