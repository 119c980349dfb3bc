/*
 * Converts screen points to map points and answers what lies at a map position, such as its height
 * and tree density. Picking sends a ray through the camera's matrices to the plane y = 0, adds the
 * camera's scroll offset and wraps the result once around the map. The camera comes from the
 * idler, so until SetIdler has supplied one, both picking functions return the origin. The rest
 * are searches through lists the map owns.
 */
#include "source/map/map.h"

#include <algorithm>
#include <optional>

#include <glm/ext/matrix_projection.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "morvanelib/core/truncate.h"
#include "source/app/kovidler.h"
#include "source/map/continent.h"
#include "source/map/mapcamera.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"
#include "source/map/terrain.h"
#include "source/map/tree.h"

namespace {

constexpr float kLandHeight = 0.02f;
constexpr int kMostTrees = 4;

// Linear search: the first of several equal names wins, null means none. The list keeps ownership.
template <typename T>
T* FindByName(const std::vector<std::unique_ptr<T>>& objects, const CString& name)
{
    for (const std::unique_ptr<T>& object : objects) {
        if (object->GetName() == name)
            return object.get();
    }
    return nullptr;
}

// The point of the map plane under the screen point, the camera's scroll
// offset added.
std::optional<glm::vec2> PickMapPlane(const CMapCamera& camera, const CPoint<int>& screen)
{
    const std::optional<glm::vec2> point =
        PickCameraPlane(camera.view, camera.projection, camera.viewport,
                        glm::vec2(static_cast<float>(screen.x), static_cast<float>(screen.y)));
    if (!point)
        return std::nullopt;
    return glm::vec2(camera.offsetX + point->x, camera.offsetY + point->y);
}

// Wraps a coordinate once around the map; empty when it is still outside.
template <typename T>
std::optional<T> WrapOnce(T value, int size)
{
    // With size 1000, -30 becomes 970 and 1030 becomes 30, while 2300 becomes 1300 and is refused
    // below.
    if (value < 0)
        value += static_cast<T>(size);
    else if (value >= static_cast<T>(size))
        value -= static_cast<T>(size);
    // Also catches a tiny negative float such as -0.000001, which rounds to exactly 1000 when the
    // size is added.
    if (value < 0 || value >= static_cast<T>(size))
        return std::nullopt;
    return value;
}

} // namespace

std::optional<glm::vec2> PickCameraPlane(const glm::mat4& view, const glm::mat4& projection, const glm::vec4& viewport,
                                         glm::vec2 screen)
{
    // The mouse counts y downwards, unprojecting counts it upwards. In a viewport at 0 with height
    // 600, a mouse y of 100 becomes 500.
    const float windowY = 2.0f * viewport.y + viewport.w - screen.y;
    // In this zero-to-one depth convention 0 is the near plane and 1 the far plane.
    const glm::vec3 nearPoint = glm::unProjectZO(glm::vec3(screen.x, windowY, 0.0f), view, projection, viewport);
    const glm::vec3 farPoint = glm::unProjectZO(glm::vec3(screen.x, windowY, 1.0f), view, projection, viewport);
    // Equal heights would make the division below one by zero.
    if (nearPoint.y == farPoint.y)
        return std::nullopt;
    // Scales the ray to where y is 0: from 300 down to -100 the factor is 300 / 400 = 0.75. It is
    // not limited to 1, so a plane beyond the far plane is still met.
    const glm::vec3 onPlane = nearPoint + (farPoint - nearPoint) * (nearPoint.y / (nearPoint.y - farPoint.y));
    return glm::vec2(onPlane.x, onPlane.z);
}

float CMap::GetHeightAt(int x, int y) const
{
    const CProvinceTemplate* provinceTemplate = GetProvinceTemplate(GetProvinceIdAt(x, y));
    // A position without a province template counts as land.
    return !provinceTemplate || provinceTemplate->IsLand() ? kLandHeight : 0.0f;
}

float CMap::GetHeightAtPoint(float x, float y) const
{
    return GetHeightAt(TruncateToInt(x), TruncateToInt(y));
}

// An entry without its own density thins out along its colour list.
int CMap::GetTreeDensityAt(int x, int y) const
{
    const int colour = GetTerrainIndexAt(x, y);
    const CTerrainGraphical* entry = GetTerrainByColourIndex(colour);
    if (!entry)
        return 0;
    // A negative density means the entry has none of its own; 0 is a real value and means no
    // trees.
    if (entry->GetTreeDensity() >= 0)
        return entry->GetTreeDensity();
    const CArray<int>& colours = entry->GetColours();
    const auto found = std::find(colours.begin(), colours.end(), colour);
    // The first colour in the list gives 4, the next ones 3, 2 and 1, and from the fifth on the
    // result stays 0.
    return std::max(kMostTrees - static_cast<int>(found - colours.begin()), 0);
}

const CMapCamera* CMap::GetCamera() const
{
    return m_idler ? m_idler->GetCamera() : nullptr;
}

glm::vec3 CMap::GetMouseMapPosition(const CPoint<int>& screen) const
{
    const CMapCamera* camera = GetCamera();
    const std::optional<glm::vec2> point = camera ? PickMapPlane(*camera, screen) : std::nullopt;
    const std::optional<float> x = point ? WrapOnce(point->x, m_mapWidth) : std::nullopt;
    const std::optional<float> y = point ? WrapOnce(point->y, m_mapHeight) : std::nullopt;
    // The plane's second coordinate becomes z. The origin also stands for a miss, so callers
    // cannot tell the two apart.
    return x && y ? glm::vec3(*x, 0.0f, *y) : glm::vec3(0.0f);
}

CPoint<int> CMap::PickMapPosition(const CPoint<int>& screen) const
{
    const CMapCamera* camera = GetCamera();
    const std::optional<glm::vec2> point = camera ? PickMapPlane(*camera, screen) : std::nullopt;
    // Cut to whole pixels before wrapping, which keeps the result a valid index: on a map 1000
    // wide, -1.2 becomes -1 and then 999.
    const std::optional<int> x = point ? WrapOnce(TruncateToInt(point->x), m_mapWidth) : std::nullopt;
    const std::optional<int> y = point ? WrapOnce(TruncateToInt(point->y), m_mapHeight) : std::nullopt;
    return x && y ? CPoint<int>{*x, *y} : CPoint<int>{0, 0};
}

CTree* CMap::FindTree(const CString& name) const
{
    return FindByName(m_trees, name);
}

CContinent* CMap::FindContinent(const CString& name) const
{
    return FindByName(m_continents, name);
}

// The colour table repeats an entry for each colour it holds, so repeats are dropped; the order
// follows each entry's lowest colour index.
std::vector<CTerrainGraphical*> CMap::GetDistinctTerrainGraphicals() const
{
    std::vector<CTerrainGraphical*> entries;
    for (CTerrainGraphical* entry : m_terrainByColourIndex) {
        if (entry && std::find(entries.begin(), entries.end(), entry) == entries.end())
            entries.push_back(entry);
    }
    return entries;
}

// Reaches only the provinces that exist at the time of the call.
void CMap::SetIdler(CKovIdler* idler)
{
    m_idler = idler;
    for (const std::unique_ptr<CProvince>& province : m_provinces)
        province->SetInterface(idler);
}

float GetMapHeightAtI(int x, int y)
{
    return GetMap()->GetHeightAt(x, y);
}

float GetMapHeightAtF(float x, float y)
{
    return GetMap()->GetHeightAtPoint(x, y);
}
