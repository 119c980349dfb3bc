#include <algorithm>
#include <cmath>

#include "source/map/map.h"
#include "source/map/provincetemplate.h"
#include "source/render/provincegraphics.h"
#include "source/render/provincemanager.h"
#include "source/render/provinceobjects.h"
#include "source/render/viewstexturemanager.h"

namespace
{
constexpr int kQuadSize = 50;
} // namespace

// Stands in for world creation until it comes: the quad grid, every
// province's anchor at its template's centre, a bounding sphere over its
// box, the objects and the quads' contents. No meshes, textures or effects.
void CProvinceManager::CreateWorld()
{
    CreateQuadGrid(kQuadSize, kQuadSize);
    for (int id = 1; id < m_map.GetNumProvinces(); ++id)
    {
        if (const CProvinceTemplate* provinceTemplate = m_map.GetProvinceTemplate(id))
            SetMeshAnchor(id, provinceTemplate->GetCentre());
    }
    CreateProvinceObjects();
    for (CProvinceGraphics* record : m_provinceGraphics)
    {
        auto* object = record ? dynamic_cast<CProvinceObject*>(record->GetMeshObject()) : nullptr;
        if (!object)
            continue;
        const CBounds& box = record->GetTemplate()->GetBounds();
        const CPoint<int>& anchor = object->GetAnchor();
        const glm::vec3 centre(static_cast<float>(box.minX) + static_cast<float>(box.width) / 2.0f -
                                   static_cast<float>(anchor.x),
                               0.0f,
                               static_cast<float>(box.minY) + static_cast<float>(box.height) / 2.0f -
                                   static_cast<float>(anchor.y));
        const float radius = std::hypot(static_cast<float>(box.width), static_cast<float>(box.height)) / 2.0f + 1.0f;
        object->SetMesh(nullptr, centre, radius);
    }
    AssignProvincesToQuads();
    m_viewsTextureManager->SetColors(m_provinceGraphics);
}
