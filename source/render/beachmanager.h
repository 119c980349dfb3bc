#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "morvanelib/graphics/lostdeviceinterface.h"
#include "morvanelib/graphics/vertexindexbuffer.h"

class CCameraView;
class CKovGraphics;
class CProvinceManager;
class CShaderEffect;
struct CMapCamera;

// One coastal pixel that gets a wave: its map pixel, its kind (0 to 51) and
// the corner offsets some shapes use. 28 bytes, as the quad caches keep it.
struct WavePixel
{
    std::int32_t x;
    std::int32_t y;
    std::int32_t kind;
    float a;
    float b;
    float c;
    float d;
};

// The surf along the coasts: every terrain quad's wave pixels, turned once
// into small textured squares and drawn for the visible quads with the
// beach effect. The squares share one index buffer.
class CBeachManager : public CLostDeviceInterface
{
public:
    // Quads of more wave pixels than this draw only their first ones.
    static constexpr int kMostWavePixels = 5000;
    static constexpr int kVertexStride = 28;

    CBeachManager(CKovGraphics& graphics, int quadWidth, int quadHeight, int quadsX, int quadsY);
    ~CBeachManager() override;
    CBeachManager(const CBeachManager&) = delete;
    CBeachManager& operator=(const CBeachManager&) = delete;

    // A quad index outside the grid is refused.
    void AddWavePixel(int quadIndex, const WavePixel& pixel);
    const std::vector<WavePixel>& GetWavePixels(int quadIndex) const { return m_wavePixels[quadIndex]; }
    void BuildWaveGeometry();
    void Draw(CProvinceManager& manager, const CMapCamera& camera, CCameraView& scene,
              const std::deque<int>& visibleQuads);
    void ReloadEffects();

    // The four vertices of the pixel with index t in its quad, around the
    // quad centre: position, then the first and the second coordinates.
    static void MakeWaveVertices(const WavePixel& pixel, int t, float centreX, float centreZ, float* vertices);
    const CVertexIndexBuffer& GetQuadBuffer(int quadIndex) const { return m_quadBuffers[quadIndex]; }
    CShaderEffect* GetEffect() const { return m_beachEffect; }
    // The slots of the shore, alpha, gradient and outline textures.
    int GetShoreTexture() const { return m_shoreTexture; }
    int GetShoreGradientTexture() const { return m_shoreGradientTexture; }

    // The textures and the effect are taken again by ReloadEffects.
    void OnDeviceLost() override {}
    void OnDeviceReset() override {}

private:
    void LoadResources();

    CKovGraphics& m_graphics;
    int m_quadWidth;
    int m_quadHeight;
    int m_quadsX;
    int m_quadsY;
    std::vector<std::vector<WavePixel>> m_wavePixels;
    CVertexIndexBuffer m_sharedIndexBuffer;
    std::vector<CVertexIndexBuffer> m_quadBuffers;
    CShaderEffect* m_beachEffect = nullptr;
    int m_shoreTexture = -1;
    int m_shoreAlphaTexture = -1;
    int m_shoreGradientTexture = -1;
    int m_shoreOutlineTexture = -1;
    // Quads whose overflow was logged already.
    std::vector<bool> m_overflowLogged;
};
