/*
 * Creates the render objects of the provinces and spreads them over a grid of terrain quads.
 * SetMeshAnchor must come first, because CreateProvinceObject gives no object to a province
 * without an anchor. CreateProvinceObjects then fills the list of records, and
 * AssignProvincesToQuads files them under the quads that CreateQuadGrid laid out. Records and grid
 * must therefore both exist before the assignment, and a new grid drops the earlier assignments.
 */
#include <glm/ext/matrix_transform.hpp>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "source/app/kovgraphics.h"
#include "source/common/localisedtext.h"
#include "source/map/map.h"
#include "source/map/provincetemplate.h"
#include "source/render/provincegraphics.h"
#include "source/render/provincemanager.h"
#include "source/render/provinceobjects.h"

namespace
{
constexpr int kLoadingStep = 100;
} // namespace

// Ids may arrive in any order: the list grows to the highest one and the gaps stay empty. An empty
// anchor clears an earlier one, and negative ids are ignored.
void CProvinceManager::SetMeshAnchor(int provinceId, std::optional<CPoint<int>> anchor)
{
    if (provinceId < 0)
        return;
    if (provinceId >= static_cast<int>(m_meshAnchors.size()))
        m_meshAnchors.resize(provinceId + 1);
    m_meshAnchors[provinceId] = anchor;
}

void CProvinceManager::CreateQuadGrid(int quadWidth, int quadHeight)
{
    m_quadWidth = quadWidth;
    m_quadHeight = quadHeight;
    m_quadsAcross = CountQuads(m_map.GetMapWidth(), quadWidth);
    m_quadsDown = CountQuads(m_map.GetMapHeight(), quadHeight);
    // Replaces all quads, so pointers into the old list become invalid. The cast makes the product
    // a size_t before it can overflow an int.
    m_quads = std::vector<CTerrainQuad>(static_cast<std::size_t>(m_quadsAcross) * m_quadsDown);
    for (int index = 0; index < static_cast<int>(m_quads.size()); ++index)
    {
        const CPoint<int> centre = GetQuadCentre(index, m_quadsAcross, quadWidth, quadHeight);
        // The map's y becomes the world's z; y is the height.
        m_quads[index].absoluteWorld = glm::translate(
            glm::mat4(1.0f), glm::vec3(static_cast<float>(centre.x), 0.0f, static_cast<float>(centre.y)));
    }
}

// The extra quad takes the remainder: 1000 pixels in quads of 256 need 3 + 1 = 4. An exact fit of
// 1024 gives 5, so pixel 1024 itself still has a column.
int CProvinceManager::CountQuads(int mapPixels, int quadPixels)
{
    return mapPixels / quadPixels + 1;
}

CPoint<int> CProvinceManager::GetQuadCentre(int quadIndex, int quadsAcross, int quadWidth, int quadHeight)
{
    // The operators run from left to right. Index 7 with 5 quads across and a size of 256 is
    // column 2, row 1, so its centre is (640, 384).
    return {quadIndex % quadsAcross * quadWidth + quadWidth / 2, quadIndex / quadsAcross * quadHeight + quadHeight / 2};
}

// A province without a template, or a land province without mesh data,
// keeps its place with a null record, so the records stay indexed by id.
std::unique_ptr<CProvinceCollisionObject> CProvinceManager::CreateProvinceObject(int provinceId) const
{
    const CProvinceTemplate* provinceTemplate = m_map.GetProvinceTemplate(provinceId);
    // The size test must come first, as the anchor list reaches only to the highest id set. Water
    // provinces need an anchor too.
    const bool hasMesh = provinceId < static_cast<int>(m_meshAnchors.size()) && m_meshAnchors[provinceId];
    if (!provinceTemplate || !hasMesh)
        return nullptr;
    const CPoint<int> anchor = *m_meshAnchors[provinceId];
    if (!provinceTemplate->IsLand())
        return std::make_unique<CProvinceWaterObject>(
            dynamic_cast<C3dObjectType*>(m_graphics.FindObjectType("ProvinceWater")), m_graphics, anchor, provinceId);
    return std::make_unique<CProvinceObject>(dynamic_cast<C3dObjectType*>(m_graphics.FindObjectType("Province")),
                                             m_graphics, anchor, provinceId);
}

void CProvinceManager::CreateProvinceObjects()
{
    const CString text = GetLocalisedText(CSourceLocation("provincemanager", __LINE__), "CREATING_PROVINCE");
    m_graphics.ShowLoadingScreen(text, true, true);
    try
    {
        for (int id = 1; id < m_map.GetNumProvinces(); ++id)
        {
            std::unique_ptr<CProvinceCollisionObject> object = CreateProvinceObject(id);
            CProvinceGraphics* record = nullptr;
            if (object)
            {
                object->Show();
                object->SetInView(false);
                CProvinceTemplate* provinceTemplate = m_map.GetProvinceTemplate(id);
                // The object is shown and put out of view before this line, because the move
                // leaves the local pointer empty.
                record = new CProvinceGraphics(provinceTemplate, m_map.GetProvince(id), std::move(object));
                record->m_primaryColor = static_cast<std::uint32_t>(provinceTemplate->GetColour());
            }
            // Pushed even when null. Index and id agree only if the list held exactly one entry,
            // for id 0, when the loop began.
            m_provinceGraphics.push_back(record);
            if (id % kLoadingStep == 0)
                m_graphics.ShowLoadingScreen(text + CString::FromInt(id), true, false);
        }
    }
    catch (...)
    {
        // The same exception goes on to the caller, and the records pushed so far stay in the
        // list.
        CLogStream("provincemanager", __LINE__, LOG_ERROR) << "Fatal error while creating provinces!";
        throw;
    }
}

void CProvinceManager::AssignProvincesToQuads()
{
    for (std::size_t id = 1; id < m_provinceGraphics.size(); ++id)
    {
        if (m_provinceGraphics[id])
            AssignProvinceToQuad(*m_provinceGraphics[id]);
    }
}

// The province goes to the quad of its anchor; a land province also grows
// that quad's rectangle and links the quad into every quad its box reaches,
// walking the grid as one list, not row by row.
void CProvinceManager::AssignProvinceToQuad(CProvinceGraphics& record)
{
    const CPoint<int>& anchor = record.GetMeshObject()->GetAnchor();
    const int column = anchor.x / m_quadWidth;
    const int row = anchor.y / m_quadHeight;
    const int quad = row * m_quadsAcross + column;
    const int quadCount = static_cast<int>(m_quads.size());
    if (quad < 0 || quad >= quadCount)
        return;
    m_quads[quad].provinces.push_back(&record);
    if (!record.GetMeshObject()->IsLand())
        return;
    const CBounds& box = record.GetTemplate()->GetBounds();
    CTerrainQuad& home = m_quads[quad];
    // A size of zero means no land province has been added yet. Merging with the empty rectangle
    // would stretch it to the map's origin.
    if (home.width == 0 && home.height == 0)
    {
        home.x = box.minX;
        home.y = box.minY;
        home.width = box.width;
        home.height = box.height;
    }
    else
    {
        // The far edges must be taken before x and y move. With home x 100, width 50 and a box
        // from 80 to 120, right is 150 and the width becomes 70; moving x first would give 130 and
        // a width of 50.
        const int right = std::max(home.x + home.width, box.minX + box.width);
        const int bottom = std::max(home.y + home.height, box.minY + box.height);
        home.x = std::min(home.x, box.minX);
        home.y = std::min(home.y, box.minY);
        home.width = right - home.x;
        home.height = bottom - home.y;
    }
    // With quads of 256, column 3 and a box starting at 300, this links columns 2 and 1: 768 and
    // 512 lie beyond 300, but 256 does not. A quad lists the home again for each further province
    // that reaches it.
    for (int k = 1; box.minX < m_quadWidth * (column - k + 1) && quad - k >= 0; ++k)
        m_quads[quad - k].linkedQuads.push_back(quad);
    // The box's end is exclusive, so a box that ends exactly on a quad's edge does not link the
    // next quad.
    for (int k = 1; m_quadWidth * (column + k) < box.minX + box.width && quad + k < quadCount; ++k)
        m_quads[quad + k].linkedQuads.push_back(quad);
    // Stepping by the grid's width moves up one row: with 5 across, home 12 reaches 7 and then 2.
    for (int k = 1; box.minY < m_quadHeight * (row - k + 1) && quad - k * m_quadsAcross >= 0; ++k)
        m_quads[quad - k * m_quadsAcross].linkedQuads.push_back(quad);
    for (int k = 1; m_quadHeight * (row + k) < box.minY + box.height && quad + k * m_quadsAcross < quadCount; ++k)
        m_quads[quad + k * m_quadsAcross].linkedQuads.push_back(quad);
}
