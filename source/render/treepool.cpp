/*
 * Keeps tree meshes in a pool of vertex buffers that visible quads take in turn. Entry n of
 * m_treePool describes buffer n of m_treeSlotBuffers, and a quad of -1 marks it free. RebuildTrees
 * hands out entries, FillTreeSlot writes a quad's trees into one, and DrawTrees draws those whose
 * quad is visible. A quad that leaves the view keeps its entry until another quad takes it, so it
 * may come back without a refill.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "morvanelib/graphics/cameraview.h"
#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/graphics/shadereffect.h"
#include "source/app/kovgraphics.h"
#include "source/map/map.h"
#include "source/map/mapcamera.h"
#include "source/map/province.h"
#include "source/map/weather.h"
#include "source/render/provincemanager.h"

namespace
{
// Three position values and two texture coordinates. The copy loop in FillTreeSlot steps by a
// literal 5, which must change along with this.
constexpr int kTreeVertexFloats = 5;
constexpr int kWinterMapMode = 11;
// Added to the first texture coordinate, this moves a tree half a texture across; kVariantRow
// moves it a quarter along the second for each level value.
constexpr float kWinterColumn = 0.5f;
constexpr float kVariantRow = 0.25f;
} // namespace

// Opaque up to 0.3 of the fade height and gone above it. The slope between runs over 0.8 of that
// height, so the end is a jump: with a fade height of 100, a camera at 70 gives 127, at 100 gives
// 31, and just above gives 0.
int CProvinceManager::GetTreeAlpha(float cameraHeight, int fadeHeight)
{
    const float full = 0.3f * static_cast<float>(fadeHeight);
    if (cameraHeight > static_cast<float>(fadeHeight))
        return 0;
    if (cameraHeight <= full)
        return 255;
    const float share = 1.0f - (cameraHeight - full) / (0.8f * static_cast<float>(fadeHeight));
    return std::clamp(static_cast<int>(share * 255.0f), 0, 255);
}

// Frees the entries so that visible quads are filled anew. RebuildTrees alone leaves a held entry
// as it is, and the winter column is baked into the vertices, so a change of map mode or weather
// shows only after a refill.
void CProvinceManager::ResetTrees()
{
    for (TreePoolEntry& entry : m_treePool)
        entry.quad = -1;
    RebuildTrees();
}

// Free entries first, then those whose quad left the view; visible quads
// with trees take them in order until none is left.
void CProvinceManager::RebuildTrees()
{
    if (m_largestTreeCount == 0)
        return;
    std::vector<int> usable;
    for (int slot = 0; slot < static_cast<int>(m_treePool.size()); ++slot)
    {
        if (m_treePool[slot].quad < 0)
            usable.push_back(slot);
    }
    for (int slot = 0; slot < static_cast<int>(m_treePool.size()); ++slot)
    {
        // Entries of visible quads stay off the list, so no quad in view loses its trees to
        // another. This relies on the visible flags agreeing with m_visibleQuads.
        if (m_treePool[slot].quad >= 0 && !m_quads[m_treePool[slot].quad].visible)
            usable.push_back(slot);
    }
    std::size_t next = 0;
    for (int quadIndex : m_visibleQuads)
    {
        if (next == usable.size())
            return;
        const bool held = std::any_of(m_treePool.begin(), m_treePool.end(),
                                      [quadIndex](const TreePoolEntry& entry) { return entry.quad == quadIndex; });
        if (!held && m_quads[quadIndex].treeCount > 0)
            FillTreeSlot(usable[next++], quadIndex);
    }
}

// The templates in turn, each tree moved to its place, its row by its
// level value and its column by the season.
void CProvinceManager::FillTreeSlot(int slot, int quadIndex)
{
    const CTerrainQuad& quad = m_quads[quadIndex];
    TreePoolEntry& entry = m_treePool[slot];
    entry.quad = quadIndex;
    const std::size_t kinds = quad.treePositions.size();
    entry.firstVertex.assign(kinds, 0);
    entry.vertexCount.assign(kinds, 0);
    // Room for the largest quad; one with more trees than m_largestTreeCount would write past the
    // end. Places left over stay zero and lie outside the vertex counts.
    std::vector<float> vertices(static_cast<std::size_t>(m_largestTreeCount) * kTreeTemplateVertices *
                                    kTreeVertexFloats,
                                0.0f);
    const std::size_t templateFloats = m_treeTemplates.size();
    const bool winterMode = m_map.GetMapMode() == kWinterMapMode;
    int tree = 0;
    for (std::size_t kind = 0; kind < kinds; ++kind)
    {
        // Types lie one after another: if type 0 has 10 trees, type 1 starts at vertex 10 *
        // kTreeTemplateVertices.
        entry.firstVertex[kind] = tree * kTreeTemplateVertices;
        for (std::size_t local = 0; local < quad.treePositions[kind].size(); ++local)
        {
            const CProvince* province = m_map.GetProvince(quad.treeProvinces[local]);
            const float column =
                winterMode && province && province->GetWeather().IsFreezing() ? kWinterColumn : 0.0f;
            for (std::size_t index = 0; index < quad.treePositions[kind][local].size(); ++index, ++tree)
            {
                const glm::vec3& position = quad.treePositions[kind][local][index];
                const float row = kVariantRow * static_cast<float>(quad.treeLevels[kind][local][index]);
                const std::size_t offset =
                    static_cast<std::size_t>(tree) * kTreeTemplateVertices * kTreeVertexFloats;
                // Wraps round after the last template: with three of them, tree 4 takes template
                // 1. There must be at least one, and only whole ones, or the remainder would fall
                // inside a shape.
                const float* shape = &m_treeTemplates[offset % templateFloats];
                float* out = &vertices[offset];
                for (int vertex = 0; vertex < kTreeTemplateVertices; ++vertex, shape += 5, out += 5)
                {
                    out[0] = shape[0] + position.x;
                    out[1] = shape[1] + position.y;
                    out[2] = shape[2] + position.z;
                    out[3] = shape[3] + column;
                    out[4] = shape[4] + row;
                }
            }
        }
        entry.vertexCount[kind] = tree * kTreeTemplateVertices - entry.firstVertex[kind];
    }
    CVertexIndexBuffer& buffer = m_treeSlotBuffers[slot];
    CGraphicsDevice* device = m_graphics.GetDevice();
    std::uint8_t* bytes = buffer.LockVertices();
    if (!device || !bytes)
        return;
    std::memcpy(bytes, vertices.data(),
                std::min(buffer.m_vertexBytes.size(), vertices.size() * sizeof(float)));
    buffer.UnlockVertices(*device);
}

// One draw per tree type and entry, faded out as the camera rises.
void CProvinceManager::DrawTrees()
{
    CShaderEffect* effect = m_terrainEffect;
    const int alpha = GetTreeAlpha(m_camera->GetHeight(), m_map.GetTreeHeight());
    if (!effect || alpha <= 0 || !m_treeIndexBuffer.m_indexBuffer)
        return;
    CGraphicsDevice& device = *m_graphics.GetDevice();
    device.SetRenderState(kStateAlphaBlendEnable, 1);
    device.SetRenderState(kStateSrcBlend, kBlendSrcAlpha);
    device.SetRenderState(kStateDestBlend, kBlendInvSrcAlpha);
    effect->SetTechnique("TreeShader");
    effect->Begin(0);
    effect->BeginPass(0);
    effect->SetFloat("vAlpha", static_cast<float>(alpha) / 255.0f);
    effect->SetMatrix("ViewMatrix", *m_scene->camera.GetViewMatrix());
    effect->SetMatrix("ProjectionMatrix", *m_scene->camera.GetProjectionMatrix());
    for (std::size_t kind = 0; kind < m_treeTextures.size(); ++kind)
    {
        effect->SetTexture("tex0", GetTexture(m_treeTextures[kind]));
        for (std::size_t slot = 0; slot < m_treePool.size(); ++slot)
        {
            const TreePoolEntry& entry = m_treePool[slot];
            const CVertexIndexBuffer& buffer = m_treeSlotBuffers[slot];
            // An entry can have fewer types than there are textures, so the type is checked before
            // it is used as an index.
            if (entry.quad < 0 || !m_quads[entry.quad].visible || kind >= entry.vertexCount.size() ||
                entry.vertexCount[kind] == 0 || !buffer.m_vertexBuffer)
                continue;
            effect->SetMatrix("WorldMatrix", m_quads[entry.quad].world);
            effect->SetMatrix("AbsoluteWorldMatrix", m_quads[entry.quad].absoluteWorld);
            effect->CommitChanges();
            // Four vertices take six indices, so vertex 8 starts at index 12. One index buffer
            // serves all the slots.
            buffer.DrawIndexedTriangles(device, entry.firstVertex[kind] * 6 / 4, entry.vertexCount[kind] * 6 / 4,
                                        m_treeIndexBuffer);
        }
    }
    effect->CommitChanges();
    effect->EndPass();
    effect->End();
}
