/*
 * Decides which terrain quads and province objects are in view and places them relative to the
 * camera, which stands at the origin in x and z. UpdateVisibleQuads is the main entry: it
 * recomputes the quads when the camera has moved, lets the texture countdowns tick, updates the
 * province records and then sorts their objects into draw lists. The map wraps in x, so quads and
 * objects beyond the seam are shifted by one map width. RefreshChangedProvinces is the other
 * entry, which brings borders, trees, fog and labels up to date after provinces change.
 */
#include <algorithm>

#include <glm/ext/matrix_transform.hpp>

#include "morvanelib/graphics/cameraview.h"
#include "source/app/kovgraphics.h"
#include "source/country/countrytag.h"
#include "source/map/map.h"
#include "source/map/mapcamera.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"
#include "source/render/bordermanager.h"
#include "source/render/graphicalmap.h"
#include "source/render/maplayer.h"
#include "source/render/provincegraphics.h"
#include "source/render/provincemanager.h"
#include "source/render/provinceobjects.h"
#include "source/render/viewstexturemanager.h"

namespace
{
// Quads given a view matrix by the last recompute; the count stays while the camera rests.
int g_composedQuads = 0;

// Quads this near the seam, beyond the half view, show across it.
constexpr float kSeamMargin = 40.0f;
// Labels keep their slots from this far below the highest camera.
constexpr float kLabelKeepingHeight = 30.0f;
// Half of this is how far west of the camera an object may lie before it is moved a map width
// east.
constexpr int kObjectWindow = 800;
constexpr std::size_t kMostChangedProvinces = 100;
const CColor kFoggedColor(0.6f, 0.6f, 0.6f, 1.0f);
const CColor kClearColor(1.0f, 1.0f, 1.0f, 1.0f);

bool WithinHalfView(int edge, int halfView)
{
    return edge >= -halfView && edge <= halfView;
}
} // namespace

int CProvinceManager::GetComposedQuadCount()
{
    return g_composedQuads;
}

void CProvinceManager::UpdateVisibleQuads(const CMapCamera& camera, CCameraView& scene, bool force)
{
    const glm::vec3 position(camera.offsetX, 0.0f, camera.offsetY);
    const float height = camera.GetHeight();
    const bool changed = position != m_lastCameraPosition || height != m_lastCameraHeight;
    if (changed)
        RecomputeVisibleQuads(camera, scene);
    // Set before PlaceProvinceObjects, which tests objects against this scene's camera. The
    // pointer is kept after the call, so the scene has to outlive its use.
    m_scene = &scene;

    if (m_borderManager)
        m_borderManager->TickTextureRefresh(*m_viewsTextureManager);
    m_viewsTextureManager->TickRefill();
    if (height < kNearHeight)
    {
        RebuildTrees();
        UpdateLabels();
    }
    m_lastCameraPosition = position;
    m_lastCameraHeight = height;
    if (m_graphicalMap)
    {
        const bool far = height >= kNearHeight;
        for (std::size_t id = 1; id < m_provinceGraphics.size(); ++id)
        {
            if (m_provinceGraphics[id])
                m_provinceGraphics[id]->Update(m_graphics, Layer(0), *m_graphicalMap, far);
        }
    }
    // Placing empties and refills the draw lists, so a resting camera keeps the old ones; force
    // places the objects again all the same.
    if (changed || force)
        PlaceProvinceObjects(camera);
}

void CProvinceManager::RecomputeVisibleQuads(const CMapCamera& camera, CCameraView& scene)
{
    // The view volume must match the camera before UpdateQuadVisibility tests boxes against it.
    scene.camera.UpdateFrustum();
    g_composedQuads = 0;
    std::deque<int> visible;
    std::vector<int> linked;
    for (int index = 0; index < static_cast<int>(m_quads.size()); ++index)
    {
        CTerrainQuad& quad = m_quads[index];
        const bool wasVisible = quad.visible;
        float dx = 0.0f;
        float dz = 0.0f;
        quad.visible = UpdateQuadVisibility(index, camera, scene.camera, dx, dz);
        if (quad.visible)
        {
            visible.push_back(index);
            // Quads linked to a visible one join m_visibleQuads even if their own test fails. They
            // are gathered apart and added after the loop.
            for (int other : quad.linkedQuads)
            {
                if (other < 0 || other >= static_cast<int>(m_quads.size()))
                    continue;
                linked.push_back(other);
                m_quads[other].visible = true;
            }
        }
        for (CProvinceGraphics* record : quad.provinces)
            record->GetMeshObject()->SetInView(quad.visible);
        // dx and dz run from the camera to the quad's centre, seam shift included, so these
        // matrices hold for this camera position alone.
        quad.world = glm::translate(glm::mat4(1.0f), glm::vec3(dx, 0.0f, dz));
        quad.worldInverse = glm::translate(glm::mat4(1.0f), glm::vec3(-dx, 0.0f, -dz));
        // With a highest camera of 500, a quad dropping out of view frees its label slots below
        // 470 and keeps them from 470 up.
        if (quad.visible != wasVisible && !quad.visible &&
            camera.GetHeight() < camera.GetMaxHeight() - kLabelKeepingHeight)
            FreeLabelSlots(quad);
    }
    visible.insert(visible.end(), linked.begin(), linked.end());
    // A quad can be listed both in its own right and as another's link. unique removes
    // neighbouring copies only, so the list has to be sorted first.
    std::sort(visible.begin(), visible.end());
    visible.erase(std::unique(visible.begin(), visible.end()), visible.end());
    m_visibleQuads = visible;
    const glm::mat4 viewProjection = *scene.camera.GetProjectionMatrix() * *scene.camera.GetViewMatrix();
    for (int index : m_visibleQuads)
    {
        m_quads[index].worldViewProjection = viewProjection * m_quads[index].world;
        ++g_composedQuads;
    }
}

// The wrap rule first: a quad well away from the camera but near the seam
// shows on the camera's side of it. Otherwise the view volume decides.
bool CProvinceManager::UpdateQuadVisibility(int index, const CMapCamera& camera, const CCamera& view, float& dx,
                                            float& dz)
{
    // Quads are numbered row by row: with 10 across, quad 23 is column 3, row 2.
    const int column = index % m_quadsAcross;
    const int row = index / m_quadsAcross;
    const float cameraX = camera.offsetX;
    const float cameraZ = camera.offsetY;
    dx = static_cast<float>(column * m_quadWidth + m_quadWidth / 2) - cameraX;
    dz = static_cast<float>(row * m_quadHeight + m_quadHeight / 2) - cameraZ;
    const int halfView = static_cast<int>(camera.GetViewWidth()) / 2;
    const int left = static_cast<int>(static_cast<float>(column * m_quadWidth) - cameraX);
    const int right = static_cast<int>(static_cast<float>((column + 1) * m_quadWidth) - cameraX);
    const int near = static_cast<int>(static_cast<float>(row * m_quadHeight) - cameraZ);
    const int far = static_cast<int>(static_cast<float>((row + 1) * m_quadHeight) - cameraZ);
    if (!WithinHalfView(left, halfView) && !WithinHalfView(right, halfView))
    {
        const int mapWidth = m_map.GetMapWidth();
        const float seam = static_cast<float>(mapWidth - halfView);
        // On a map 1000 wide with a half view of 100, seam is 900: dx = 870 plus the margin of 40
        // passes it, and the quad moves to -130. The other side mirrors this, -870 becoming 130.
        // The view volume is not asked in either case.
        if (dx + kSeamMargin > seam)
        {
            dx -= static_cast<float>(mapWidth);
            return true;
        }
        if (dx - kSeamMargin < -seam)
        {
            dx += static_cast<float>(mapWidth);
            return true;
        }
    }
    // The box is relative to the camera in x and z, like the quad matrices, while its heights run
    // from -10 to 50. Ground outside that range does not count in the test.
    const glm::vec3 minimum(static_cast<float>(left), -10.0f, static_cast<float>(near));
    const glm::vec3 maximum(static_cast<float>(right), 50.0f, static_cast<float>(far));
    return view.IsBoxOutsideFrustum(minimum, maximum) != 1;
}

void CProvinceManager::FreeLabelSlots(CTerrainQuad& quad)
{
    for (std::unique_ptr<CProvinceLabel>& label : quad.labels)
    {
        if (label->slot < 0)
            continue;
        // A slot number past the table has no entry to clear, but the label still gives it up.
        if (label->slot < kLabelSlots)
            m_labelSlots[label->slot] = {};
        label->slot = -1;
    }
}

// A map narrower than the window would put every object west of the
// camera: the window is never wider than the map.
void CProvinceManager::PlaceProvinceObjects(const CMapCamera& camera)
{
    // Emptied first, because placing adds objects to these lists and would otherwise enter them
    // twice.
    if (m_graphicalMap)
        m_graphicalMap->ClearDrawLists();
    else
    {
        for (CMapLayer* layer : m_layers)
        {
            if (layer)
                layer->ClearDrawList();
        }
    }
    const glm::vec3 position(camera.offsetX, 0.0f, camera.offsetY);
    const int mapWidth = m_map.GetMapWidth();
    const int window = std::min(kObjectWindow, mapWidth);
    for (std::size_t id = 1; id < m_provinceGraphics.size(); ++id)
    {
        CProvinceGraphics* record = m_provinceGraphics[id];
        // Filter 1 lets through children with kind bit 1, and ~0 those with at least one kind bit
        // set.
        if (record)
            UpdateObjectTransforms(position, *record->GetMeshObject(), mapWidth, window, record->m_fogged ? 1u : ~0u);
    }
}

void CProvinceManager::UpdateObjectTransforms(const glm::vec3& cameraPosition, C3dObject& object, int mapWidth,
                                              int window, std::uint32_t kindFilter)
{
    const glm::mat4& local = object.GetLocalMatrix();
    float dx = local[3][0] - cameraPosition.x;
    if (mapWidth > 0)
    {
        const float half = static_cast<float>(window / 2);
        const float width = static_cast<float>(mapWidth);
        // Brings dx into the range from -half to width - half. On a map 5000 wide with half = 400,
        // an object at 4900 seen from 100 goes from 4800 to -200, and one at 100 seen from 4900
        // goes from -4800 to 200.
        while (dx > width - half)
            dx -= width;
        while (dx < -half)
            dx += width;
    }
    glm::mat4 world = local;
    world[3] = glm::vec4(dx, local[3][1] - cameraPosition.y, local[3][2] - cameraPosition.z, local[3][3]);
    object.SetWorldMatrix(world);
    const bool visible = object.IsInView(m_scene ? &m_scene->camera : nullptr);
    object.SetInView(visible);
    if (visible && object.GetGroup())
        object.GetGroup()->AddToDrawList(&object);
    // Runs for objects out of view too, so that their children get new matrices and lose the
    // in-view flag.
    UpdateChildTransforms(object, world, visible, kindFilter);
}

// In a province under fog of war only the objects of kind 1 show, dimmed.
void CProvinceManager::UpdateChildTransforms(C3dObject& object, const glm::mat4& parentWorld, bool parentVisible,
                                             std::uint32_t kindFilter)
{
    for (C3dObject* child = object.GetFirstChild(); child; child = child->GetNextSibling())
    {
        const glm::mat4 world = parentWorld * child->GetLocalMatrix();
        child->SetWorldMatrix(world);
        child->SetInView(parentVisible);
        if (parentVisible && (child->GetKindMask() & kindFilter) != 0)
        {
            child->SetColor(kindFilter == 1 ? kFoggedColor : kClearColor, 1);
            if (child->GetGroup())
                child->GetGroup()->AddToDrawList(child);
        }
        // A child left out by the filter still passes its matrix down, and its own children are
        // judged by their own kinds.
        UpdateChildTransforms(*child, world, parentVisible, kindFilter);
    }
}

void CProvinceManager::RefreshChangedProvinces(int changed, const std::deque<int>& provinceIds)
{
    const bool wholeMap = !provinceIds.empty() && provinceIds.front() == -1;
    const std::vector<CBounds> rectangles = GetChangedRectangles(provinceIds);
    if ((changed & kChangedBorders) && m_borderManager)
    {
        m_borderManager->UpdateDynamicBorders(changed, rectangles, wholeMap);
        // The lookup reads its key values from the border manager, so it is filled after the
        // borders are updated.
        m_viewsTextureManager->RenderBorderLookup();
    }
    if (changed & kChangedTrees)
    {
        if (wholeMap || !rectangles.empty())
            FreeTreeBuffers(rectangles.empty() ? CBounds() : rectangles.front(), wholeMap);
        RebuildTrees();
    }
    const bool hasCountry = m_map.GetViewTag().GetCountry() != nullptr;
    if (changed & kChangedFog)
    {
        // With no country behind the view tag, the fog and the labels stay as they are.
        if (!hasCountry)
            return;
        UpdateFogFlags();
        m_viewsTextureManager->FillFogOfWar();
    }
    if (!hasCountry)
        return;
    for (CTerrainQuad& quad : m_quads)
    {
        for (std::unique_ptr<CProvinceLabel>& label : quad.labels)
            label->active = true;
    }
}

// More than a hundred provinces, none, or -1 first, refresh the whole map;
// ids outside the map are left out.
std::vector<CBounds> CProvinceManager::GetChangedRectangles(const std::deque<int>& provinceIds) const
{
    // On a map 1000 wide, width is 1001 and the right limit, width - 2, is 999. The whole-map
    // rectangle starts at 1 and is 998 wide, so it ends at the same 999.
    const int width = m_map.GetMapWidth() + 1;
    const int height = m_map.GetMapHeight() + 1;
    if (provinceIds.empty() || provinceIds.front() == -1 || provinceIds.size() > kMostChangedProvinces)
        return {CBounds{1, 1, width - 3, height - 3}};
    std::vector<CBounds> rectangles;
    for (int id : provinceIds)
    {
        const CProvinceTemplate* provinceTemplate = m_map.GetProvinceTemplate(id);
        if (!provinceTemplate)
            continue;
        const CBounds& bounds = provinceTemplate->GetBounds();
        CBounds rectangle{bounds.minX - 2, bounds.minY - 2, bounds.width + 4, bounds.height + 4};
        // Moving the left edge in takes the same amount off the width, so the right edge stays.
        // Bounds from 0, 10 wide, grow to -2 and 14, then become 1 and 11: both end at 12.
        if (rectangle.minX < 1)
        {
            rectangle.width -= 1 - rectangle.minX;
            rectangle.minX = 1;
        }
        if (rectangle.minY < 1)
        {
            rectangle.height -= 1 - rectangle.minY;
            rectangle.minY = 1;
        }
        if (rectangle.minX + rectangle.width > width - 2)
            rectangle.width = width - rectangle.minX - 2;
        if (rectangle.minY + rectangle.height > height - 2)
            rectangle.height = height - rectangle.minY - 2;
        rectangles.push_back(rectangle);
    }
    return rectangles;
}

void CProvinceManager::FreeTreeBuffers(const CBounds& rectangle, bool wholeMap)
{
    for (TreePoolEntry& entry : m_treePool)
    {
        if (entry.quad < 0)
            continue;
        const int left = entry.quad % m_quadsAcross * m_quadWidth;
        const int top = entry.quad / m_quadsAcross * m_quadHeight;
        // Edges that merely touch count as overlapping.
        const bool overlaps = left <= rectangle.minX + rectangle.width && rectangle.minX <= left + m_quadWidth &&
                              top <= rectangle.minY + rectangle.height && rectangle.minY <= top + m_quadHeight;
        // -1 marks the entry as holding no quad, and the loop passes over such entries.
        if (wholeMap || overlaps)
            entry.quad = -1;
    }
}

void CProvinceManager::UpdateFogFlags()
{
    for (std::size_t id = 1; id < m_provinceGraphics.size(); ++id)
    {
        CProvinceGraphics* record = m_provinceGraphics[id];
        // PlaceProvinceObjects picks its filter by this flag, so the dimming follows when the
        // objects are next placed.
        if (record && record->GetProvince())
            record->m_fogged = record->GetProvince()->IsHiddenByFogOfWar();
    }
}
