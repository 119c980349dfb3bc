/*
 * Draws the waves along the shores. Wave pixels are collected per map quad by AddWavePixel,
 * BuildWaveGeometry turns each into a four-cornered piece in that quad's vertex buffer, and Draw
 * renders the visible quads. All quads share one index buffer, made in the constructor, which
 * limits how many pieces of a quad can be drawn. Pixels added after the geometry was built don't
 * show until it is built again.
 */
#include "source/render/beachmanager.h"

#include <algorithm>

#include "morvanelib/graphics/cameraview.h"
#include "morvanelib/graphics/effecthandler.h"
#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/graphics/shadereffect.h"
#include "morvanelib/graphics/texturehandler.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "source/app/kovgraphics.h"
#include "source/config/directorysettings.h"
#include "source/map/map.h"
#include "source/map/mapcamera.h"
#include "source/render/provincemanager.h"

namespace
{
// Room for 5000 pieces of six indices each. It only sizes the reservation; the number actually
// made follows kMostWavePixels.
constexpr int kSharedIndices = 30000;
constexpr float kWaveHeight = 0.31f;
// Must describe the seven floats MakeWaveVertices writes per vertex: three for the position and
// two for each of the two texture coordinate pairs.
const CVertexLayout kWaveLayout{CBeachManager::kVertexStride, kVertexPosition | kVertexTexture2};

struct CCorner
{
    float x;
    float z;
};

// The outline of one piece as offsets from its pixel, before the pixel's own shifts are added.
// Where two neighbouring corners coincide, the piece collapses to a triangle.
struct CWaveKind
{
    // Selects the row of kShapeRules and so the texture coordinates; it is not an index into a
    // table.
    int shape;
    CCorner corners[4];
};

// Towards +z, -z, -x and +x seven kinds each, then four groups of six
// diagonal pieces.
const CWaveKind kWaveKinds[52] = {
    {0, {{-0.5f, 0}, {-0.5f, 1}, {0.5f, 1}, {0.5f, 0}}},
    {0, {{0, 0}, {-0.5f, 1}, {0.5f, 1}, {0, 0}}},
    {5, {{-0.5f, 0}, {0, 0.5f}, {0, 0.5f}, {0.5f, 0}}},
    {1, {{-0.5f, 0}, {0.5f, 0}, {0.5f, 1}, {0.5f, 1}}},
    {1, {{-0.5f, 0}, {0.5f, 0}, {-0.5f, 1}, {-0.5f, 1}}},
    {2, {{0.5f, 0}, {0.5f, 0}, {-0.5f, 1}, {0.5f, 1}}},
    {2, {{-0.5f, 0}, {-0.5f, 0}, {-0.5f, 1}, {0.5f, 1}}},
    {0, {{-0.5f, 0}, {-0.5f, -1}, {0.5f, -1}, {0.5f, 0}}},
    {0, {{0, 0}, {-0.5f, -1}, {0.5f, -1}, {0, 0}}},
    {5, {{-0.5f, 0}, {0, -0.5f}, {0, -0.5f}, {0.5f, 0}}},
    {1, {{-0.5f, 0}, {0.5f, 0}, {0.5f, -1}, {0.5f, -1}}},
    {1, {{-0.5f, 0}, {0.5f, 0}, {-0.5f, -1}, {-0.5f, -1}}},
    {2, {{0.5f, 0}, {0.5f, 0}, {-0.5f, -1}, {0.5f, -1}}},
    {2, {{-0.5f, 0}, {-0.5f, 0}, {-0.5f, -1}, {0.5f, -1}}},
    {0, {{0, 0.5f}, {-1, 0.5f}, {-1, -0.5f}, {0, -0.5f}}},
    {0, {{0, 0}, {-0.5f, -0.5f}, {-0.5f, 0.5f}, {0, 0}}},
    {5, {{0, 0.5f}, {-0.5f, 0}, {-0.5f, 0}, {0, -0.5f}}},
    {1, {{0, 0.5f}, {0, -0.5f}, {-1, -0.5f}, {-1, -0.5f}}},
    {1, {{0, 0.5f}, {0, -0.5f}, {-1, 0.5f}, {-1, 0.5f}}},
    {2, {{0, -0.5f}, {0, -0.5f}, {-1, -0.5f}, {-1, 0.5f}}},
    {2, {{0, 0.5f}, {0, 0.5f}, {-1, -0.5f}, {-1, 0.5f}}},
    {0, {{0, 0.5f}, {1, 0.5f}, {1, -0.5f}, {0, -0.5f}}},
    {0, {{0, 0}, {0.5f, -0.5f}, {0.5f, 0.5f}, {0, 0}}},
    {5, {{0, 0.5f}, {0.5f, 0}, {0.5f, 0}, {0, -0.5f}}},
    {1, {{0, 0.5f}, {0, -0.5f}, {1, -0.5f}, {1, -0.5f}}},
    {1, {{0, 0.5f}, {0, -0.5f}, {1, 0.5f}, {1, 0.5f}}},
    {2, {{0, -0.5f}, {0, -0.5f}, {1, 0.5f}, {1, -0.5f}}},
    {2, {{0, 0.5f}, {0, 0.5f}, {1, 0.5f}, {1, -0.5f}}},
    {0, {{-0.5f, 0}, {-1.5f, 1}, {-1, 1.5f}, {0, 0.5f}}},
    {10, {{0, 0.5f}, {-0.5f, 1}, {-1, 1}, {-0.25f, 0.25f}}},
    {11, {{0, 0.5f}, {-1, 1.5f}, {-1, 1}, {-0.25f, 0.25f}}},
    {12, {{-0.5f, 0}, {-1, 0.5f}, {-1, 1}, {-0.25f, 0.25f}}},
    {13, {{-0.5f, 0}, {-1.5f, 1}, {-1, 1}, {-0.25f, 0.25f}}},
    {0, {{0, -0.5f}, {-1, 0.5f}, {-0.5f, 1}, {0.5f, 0}}},
    {0, {{0, 0.5f}, {1, 1.5f}, {1.5f, 1}, {0.5f, 0}}},
    {10, {{0, 0.5f}, {0.5f, 1}, {1, 1}, {0.25f, 0.25f}}},
    {11, {{0, 0.5f}, {1, 1.5f}, {1, 1}, {0.25f, 0.25f}}},
    {12, {{0.5f, 0}, {1, 0.5f}, {1, 1}, {0.25f, 0.25f}}},
    {13, {{0.5f, 0}, {1.5f, 1}, {1, 1}, {0.25f, 0.25f}}},
    {0, {{-0.5f, 0}, {0.5f, 1}, {1, 0.5f}, {0, -0.5f}}},
    {0, {{0, -0.5f}, {-1, -1.5f}, {-1.5f, -1}, {-0.5f, 0}}},
    {10, {{-0.5f, 0}, {-1, -0.5f}, {-1, -1}, {-0.25f, -0.25f}}},
    {11, {{-0.5f, 0}, {-1.5f, -1}, {-1, -1}, {-0.25f, -0.25f}}},
    {12, {{0, -0.5f}, {-0.5f, -1}, {-1, -1}, {-0.25f, -0.25f}}},
    {13, {{0, -0.5f}, {-1, -1.5f}, {-1, -1}, {-0.25f, -0.25f}}},
    {0, {{0.5f, 0}, {-0.5f, -1}, {-1, -0.5f}, {0, 0.5f}}},
    {0, {{0.5f, 0}, {1.5f, -1}, {1, -1.5f}, {0, -0.5f}}},
    {10, {{0.5f, 0}, {1, -0.5f}, {1, -1}, {0.25f, -0.25f}}},
    {11, {{0.5f, 0}, {1.5f, -1}, {1, -1}, {0.25f, -0.25f}}},
    {12, {{0, -0.5f}, {0.5f, -1}, {1, -1}, {0.25f, -0.25f}}},
    {13, {{0, -0.5f}, {1, -1.5f}, {1, -1}, {0.25f, -0.25f}}},
    {0, {{0, 0.5f}, {1, -0.5f}, {0.5f, -1}, {-0.5f, 0}}},
};

// T0 to T15: four (u, v) pairs each, for corners 0 to 3.
const float kCoordinateSets[16][8] = {
    {0, 0, 0, 1, 1, 1, 1, 0},
    {1, 0, 0, 0, 0, 1, 1, 1},
    {0, 0, 0.5f, 0.5f, 0.5f, 0.5f, 1, 0},
    {0, 0, 0, 0.5f, 1, 0.5f, 1, 0},
    {0, 0, 0, 0.5f, 0.5f, 0.75f, 0.5f, 0},
    {0, 0, 0, 1, 0.5f, 0.75f, 0.5f, 0},
    {1, 0, 1, 0.5f, 0.5f, 0.75f, 0.5f, 0},
    {1, 0, 1, 1, 0.5f, 0.75f, 0.5f, 0},
    {0, 0, 0, 1.1f, 1.1f, 1.1f, 1.1f, 0},
    {1.1f, 0, 0, 0, 0, 1.1f, 1.1f, 1.1f},
    {0, 0, 0.55f, 0.55f, 0.55f, 0.55f, 1.1f, 0},
    {0, 0, 0, 0.55f, 1.1f, 0.55f, 1.1f, 0},
    {0, 0, 0, 0.55f, 0.6f, 0.825f, 0.6f, 0},
    {0, 0, 0, 1.1f, 0.55f, 0.825f, 0.55f, 0},
    {1.1f, 0, 1.1f, 0.55f, 0.55f, 0.825f, 0.55f, 0},
    {1.1f, 0, 1.1f, 1.1f, 0.55f, 0.825f, 0.55f, 0},
};

// The coordinate set a shape takes, and whether it moves corner 1 (else
// corner 3) by (c, d) or, for shape 2, by (a, b).
struct CShapeRule
{
    int shape;
    // Must stay within 0 to 7, because MakeWaveVertices adds 8 to reach the second half of
    // kCoordinateSets; 7 becomes 15, the last set.
    int set;
};

const CShapeRule kShapeRules[] = {{0, 0}, {1, 1}, {2, 1}, {5, 2}, {6, 3}, {10, 4}, {11, 5}, {12, 6}, {13, 7}};

// Gives null for a shape without a rule, in which case the piece keeps its table corners and
// coordinate set 0.
const CShapeRule* FindShapeRule(int shape)
{
    for (const CShapeRule& rule : kShapeRules)
    {
        if (rule.shape == shape)
            return &rule;
    }
    return nullptr;
}

// Without directory settings the path is relative to the working folder, and any folder other than
// the map folder is taken as "gfx/".
CString GetFolderFile(int folder, const char* relativePath)
{
    const CDirectorySettings* settings = GetDirectorySettings();
    return settings ? settings->GetFilePath(folder, relativePath)
                    : CString(folder == kFolderMap ? "map/" : "gfx/") + relativePath;
}
} // namespace

// Every per-quad container gets quadsX * quadsY entries, so a quad index is valid in all of them.
// Two of them take their size from m_wavePixels, which must therefore stay declared ahead of them
// in the class.
CBeachManager::CBeachManager(CKovGraphics& graphics, int quadWidth, int quadHeight, int quadsX, int quadsY)
    : m_graphics(graphics), m_quadWidth(quadWidth), m_quadHeight(quadHeight), m_quadsX(quadsX), m_quadsY(quadsY),
      m_wavePixels(static_cast<std::size_t>(quadsX) * quadsY), m_quadBuffers(m_wavePixels.size()),
      m_overflowLogged(m_wavePixels.size(), false)
{
    m_graphics.RegisterLostDeviceObject(this);
    // With no device the index buffer stays empty, and Draw then returns early.
    if (CGraphicsDevice* device = m_graphics.GetDevice())
    {
        std::vector<std::uint16_t> indices;
        indices.reserve(kSharedIndices);
        for (int quad = 0; quad < kMostWavePixels; ++quad)
        {
            // Two triangles per piece that share the edge between corners 0 and 2; piece 1 gets 4,
            // 5, 6, 6, 7, 4. The indices have 16 bits, so kMostWavePixels can't go above 16384
            // without wrapping.
            for (int corner : {0, 1, 2, 2, 3, 0})
                indices.push_back(static_cast<std::uint16_t>(quad * 4 + corner));
        }
        m_sharedIndexBuffer.CreateIndices(*device, indices);
    }
    LoadResources();
}

// Unregisters first, so that the graphics object no longer holds a pointer to this one, then gives
// back the texture slots taken in LoadResources.
CBeachManager::~CBeachManager()
{
    m_graphics.UnregisterLostDeviceObject(this);
    CTextureHandler& textures = m_graphics.GetTextureHandler();
    for (int slot : {m_shoreTexture, m_shoreAlphaTexture, m_shoreGradientTexture, m_shoreOutlineTexture})
        textures.ReleaseTexture(slot);
}

void CBeachManager::LoadResources()
{
    CTextureHandler& textures = m_graphics.GetTextureHandler();
    const CDirectorySettings* settings = GetDirectorySettings();
    // Only a map folder in extend mode uses a gradient file of its own; otherwise the gradient
    // slot loads the same file as the alpha texture.
    const bool extended = settings && settings->GetModMode(kFolderMap) == kModeExtend;
    m_shoreTexture = textures.LoadTexture(GetFolderFile(kFolderMap, "terrain/shore.tga"), true);
    m_shoreAlphaTexture = textures.LoadTexture(GetFolderFile(kFolderMap, "terrain/shore_alpha.tga"), true);
    m_shoreGradientTexture = textures.LoadTexture(
        GetFolderFile(kFolderMap, extended ? "terrain/shore_alpha_gradient.tga" : "terrain/shore_alpha.tga"), true);
    m_shoreOutlineTexture = textures.LoadTexture(GetFolderFile(kFolderMap, "terrain/shore_alpha_outline.tga"), true);
    CEffectHandler& effects = m_graphics.GetEffectHandler();
    m_beachEffect =
        effects.GetEffect(effects.LoadEffect(GetFolderFile(kFolderGfx, "FX/beach.fx"), "BeachShader", m_graphics.GetDevice()));
}

// The pixel is kept all the same; only its drawing stops at the shared
// index buffer's end.
void CBeachManager::AddWavePixel(int quadIndex, const WavePixel& pixel)
{
    // A pixel outside the map's quads is dropped silently.
    if (quadIndex < 0 || quadIndex >= static_cast<int>(m_wavePixels.size()))
        return;
    std::vector<WavePixel>& pixels = m_wavePixels[quadIndex];
    pixels.push_back(pixel);
    // The flag limits the message to one per quad, written when the first pixel beyond the limit
    // arrives, so the count it reports is not the final one.
    if (static_cast<int>(pixels.size()) > kMostWavePixels && !m_overflowLogged[quadIndex])
    {
        m_overflowLogged[quadIndex] = true;
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << "To many wave pixels " << static_cast<int>(pixels.size())
                                                  << " in quad " << quadIndex << "\n";
    }
}

// Writes 28 floats, four vertices of seven, so the caller must provide that much room. The number
// t is the pixel's position within its quad and only serves to vary the texture.
void CBeachManager::MakeWaveVertices(const WavePixel& pixel, int t, float centreX, float centreZ, float* vertices)
{
    // Checked before the table is indexed; the 52 has to follow the size of kWaveKinds. An unknown
    // kind is drawn as kind 0, without the pixel's shifts.
    const bool known = pixel.kind >= 0 && pixel.kind < 52;
    const CWaveKind& kind = kWaveKinds[known ? pixel.kind : 0];
    // A copy, because the shifts below belong to this pixel alone.
    CCorner corners[4] = {kind.corners[0], kind.corners[1], kind.corners[2], kind.corners[3]};
    const CShapeRule* rule = known ? FindShapeRule(kind.shape) : nullptr;
    int set = 0;
    int first = 0;
    if (rule)
    {
        corners[0].x += pixel.a;
        corners[0].z += pixel.b;
        // Corner 0 moves by (a, b), and a second corner moves with it. For shape 1 that is corner
        // 1, by (c, d). In shape 2 corners 0 and 1 are the same point, so both take (a, b) and the
        // piece stays a triangle. Every other shape moves corner 3 by (c, d).
        CCorner& second = kind.shape == 1 || kind.shape == 2 ? corners[1] : corners[3];
        second.x += kind.shape == 2 ? pixel.a : pixel.c;
        second.z += kind.shape == 2 ? pixel.b : pixel.d;
        set = rule->set;
        // Every fourth piece takes slightly larger coordinates for its first pair, while the
        // second pair keeps the normal set. Shape 10 uses set 4, so piece 4 reads sets 12 and 4,
        // and piece 5 reads set 4 twice.
        first = t % 4 == 0 ? set + 8 : set;
    }
    for (int corner = 0; corner < 4; ++corner)
    {
        float* vertex = vertices + corner * 7;
        // Positions are relative to the quad's centre, which is why Draw has to pass that quad's
        // world matrix. With a centre of 96, a pixel at x 100 and a corner at -0.5, the result is
        // 3.5.
        vertex[0] = static_cast<float>(pixel.x) - centreX + corners[corner].x;
        vertex[1] = kWaveHeight;
        vertex[2] = static_cast<float>(pixel.y) - centreZ + corners[corner].z;
        vertex[3] = kCoordinateSets[first][corner * 2];
        vertex[4] = kCoordinateSets[first][corner * 2 + 1];
        vertex[5] = kCoordinateSets[set][corner * 2];
        vertex[6] = kCoordinateSets[set][corner * 2 + 1];
    }
}

// Needs a device and does nothing without one. Quads without pixels get no vertex buffer, which
// Draw takes as the sign to skip them.
void CBeachManager::BuildWaveGeometry()
{
    CGraphicsDevice* device = m_graphics.GetDevice();
    if (!device)
        return;
    for (int quad = 0; quad < static_cast<int>(m_wavePixels.size()); ++quad)
    {
        const std::vector<WavePixel>& pixels = m_wavePixels[quad];
        if (pixels.empty())
            continue;
        // Quads are numbered row by row. With four quads per row, each 64 wide, quad 5 lies in
        // column 1 and row 1, and its centre x is 1 * 64 + 32 = 96. The halves are whole-number
        // divisions.
        const float centreX = static_cast<float>(quad % m_quadsX * m_quadWidth + m_quadWidth / 2);
        const float centreZ = static_cast<float>(quad / m_quadsX * m_quadHeight + m_quadHeight / 2);
        std::vector<float> vertices(pixels.size() * 4 * 7);
        for (std::size_t t = 0; t < pixels.size(); ++t)
            MakeWaveVertices(pixels[t], static_cast<int>(t), centreX, centreZ, &vertices[t * 28]);
        // All pixels go into the buffer, including those beyond the drawing limit; the cut is made
        // in Draw.
        m_quadBuffers[quad].CreateVertexBuffer(*device, vertices.data(), static_cast<int>(pixels.size() * 4),
                                               kWaveLayout);
    }
}

// The visible quads must be valid indices both here and in the manager's quad list, since neither
// access is checked.
void CBeachManager::Draw(CProvinceManager& manager, const CMapCamera& camera, CCameraView& scene,
                         const std::deque<int>& visibleQuads)
{
    CShaderEffect* effect = m_beachEffect;
    CGraphicsDevice* device = m_graphics.GetDevice();
    if (!effect || !device || !m_sharedIndexBuffer.m_indexBuffer)
        return;
    // The level follows from the camera height. Level 0 uses the plain technique with the alpha
    // texture, and the other levels use the colour technique with the outline texture.
    const int level = CProvinceManager::GetHeightLevel(manager.GetMap().GetTerrainSheetHeights(), camera.GetHeight());
    CTextureHandler& textures = m_graphics.GetTextureHandler();
    for (int quad : visibleQuads)
    {
        const CVertexIndexBuffer& buffer = m_quadBuffers[quad];
        if (!buffer.m_vertexBuffer)
            continue;
        effect->SetTechnique(level == 0 ? "BeachShader" : "BeachShaderColor");
        effect->Begin(0);
        effect->BeginPass(0);
        effect->SetMatrix("ViewMatrix", *scene.camera.GetViewMatrix());
        effect->SetMatrix("ProjectionMatrix", *scene.camera.GetProjectionMatrix());
        effect->SetTexture("tex0", textures.GetTexture(m_shoreTexture));
        effect->SetTexture("tex1", textures.GetTexture(level == 0 ? m_shoreAlphaTexture : m_shoreOutlineTexture));
        effect->SetTexture("tex2", textures.GetTexture(m_shoreGradientTexture));
        effect->SetFloat("vTime", static_cast<float>(manager.GetClockSeconds()));
        const CTerrainQuad& terrainQuad = manager.GetQuads()[quad];
        effect->SetMatrix("WorldMatrix", terrainQuad.world);
        effect->SetMatrix("AbsoluteWorldMatrix", terrainQuad.absoluteWorld);
        // The values above are set inside an open pass, so this has to come after the last of them
        // and before the draw call.
        effect->CommitChanges();
        // Four vertices make a piece and two triangles draw it: 100 vertices give 25 pieces and 50
        // triangles. The minimum keeps the draw call within the shared index buffer.
        const int pixels = std::min(buffer.m_vertexCount / 4, kMostWavePixels);
        device->DrawIndexedPrimitive(EPrimitiveType::kTriangleList, *buffer.m_vertexBuffer,
                                     *m_sharedIndexBuffer.m_indexBuffer, kWaveLayout, 0, pixels * 2);
        effect->EndPass();
        effect->End();
    }
}

void CBeachManager::ReloadEffects()
{
    CTextureHandler& textures = m_graphics.GetTextureHandler();
    for (int slot : {m_shoreTexture, m_shoreAlphaTexture, m_shoreGradientTexture})
        textures.ReloadTexture(slot);
    m_graphics.GetEffectHandler().ReloadEffect("BeachShader", m_graphics.GetDevice());
    // Draw uses this pointer directly, so it is fetched again after the reload. The name must
    // match the one given in LoadResources; if nothing is found, Draw leaves the waves out.
    m_beachEffect = m_graphics.GetEffectHandler().FindEffect("BeachShader");
}
