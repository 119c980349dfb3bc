/*
 * Builds, fades and draws the province names on the map. CreateQuadLabels makes the labels once
 * the quads know their provinces, and CreateLabelBuffers gives them empty vertex buffers.
 * UpdateLabels then hands free slots to labels in visible quads, at most one per call, and
 * BuildLabel fills the mesh, after which DrawLabels blends it with the alpha of its slot. Label
 * and slot refer to each other, so whoever frees a slot must also set the label's slot to -1.
 */
#include <algorithm>
#include <cmath>

#include "morvanelib/graphics/bitmapfont.h"
#include "morvanelib/graphics/graphicsdevice.h"
#include "source/app/kovgraphics.h"
#include "source/map/map.h"
#include "source/map/mappoint.h"
#include "source/map/provincetemplate.h"
#include "source/render/provincegraphics.h"
#include "source/render/provincemanager.h"

namespace
{
constexpr float kLabelHeight = 0.52f;
constexpr int kOpaque = 255;
// Alpha steps a second: a label is opaque 1.5 s after it took its slot.
constexpr double kFadeRate = 170.0;

const CVertexLayout& GetLabelLayout()
{
    static const CVertexLayout layout{CProvinceLabel::kVertexFloats * 4, kVertexPosition | kVertexTexture1};
    return layout;
}
} // namespace

// Only appends, so calling it twice over the same quads would double each name. List entries
// without a graphics record or a template get no label.
void CProvinceManager::CreateQuadLabels()
{
    for (int index = 0; index < static_cast<int>(m_quads.size()); ++index)
    {
        const CPoint<int> centre = GetQuadCentre(index, m_quadsAcross, m_quadWidth, m_quadHeight);
        for (CProvinceGraphics* record : m_quads[index].provinces)
        {
            const CProvinceTemplate* shape = record ? record->GetTemplate() : nullptr;
            if (!shape)
                continue;
            auto label = std::make_unique<CProvinceLabel>();
            label->text = shape->GetName();
            label->provinceId = shape->GetId();
            label->isSea = !shape->IsLand();
            const CMapPoint& point = shape->GetTextPosition();
            // Relative to the quad centre, because DrawLabels draws with the quad's world matrix.
            // A name at x 300 is stored as 44 in a quad centred at 256 and as -20 in one centred
            // at 320, and both land on the same spot.
            label->position = {point.x - static_cast<float>(centre.x), kLabelHeight,
                               point.y - static_cast<float>(centre.y)};
            label->angle = shape->GetTextRotation();
            label->scale = shape->GetTextScale();
            m_quads[index].labels.push_back(std::move(label));
        }
    }
}

void CProvinceManager::CreateLabelBuffers()
{
    // Clears the slots but not the labels' own slot numbers, which must already be -1;
    // ReleaseLabelBuffers sees to that when the device is lost. The slots are cleared even without
    // a device.
    m_labelSlots.fill({});
    CGraphicsDevice* device = m_graphics.GetDevice();
    if (!device)
        return;
    for (CTerrainQuad& quad : m_quads)
    {
        for (std::unique_ptr<CProvinceLabel>& label : quad.labels)
            label->mesh.CreateVertexBuffer(*device, nullptr, CProvinceLabel::kVertices, GetLabelLayout());
    }
}

void CProvinceManager::ReleaseLabelBuffers()
{
    for (CLabelSlot& slot : m_labelSlots)
    {
        // Alpha and start time may stay stale, since BuildLabel overwrites the whole slot when it
        // is taken.
        slot.inUse = false;
        slot.owner = nullptr;
    }
    for (CTerrainQuad& quad : m_quads)
    {
        for (std::unique_ptr<CProvinceLabel>& label : quad.labels)
        {
            label->mesh.Release();
            label->slot = -1;
        }
    }
}

// The fades first; then the first active label of the visible quads
// without a slot is built, if a slot is free.
void CProvinceManager::UpdateLabels()
{
    const double now = ReadLabelClock();
    for (CLabelSlot& slot : m_labelSlots)
    {
        // Computed from the start time and not added up per frame, so the fade does not depend on
        // the frame rate: after 0.5 s alpha is 85, and from 1.5 s on it is held at 255.
        if (slot.inUse && slot.alpha < kOpaque)
            slot.alpha = std::min(static_cast<int>((now - slot.startTime) * kFadeRate), kOpaque);
    }
    for (int index : m_visibleQuads)
    {
        for (std::unique_ptr<CProvinceLabel>& label : m_quads[index].labels)
        {
            if (label->slot != -1 || !label->active)
                continue;
            const auto free = std::find_if(m_labelSlots.begin(), m_labelSlots.end(),
                                           [](const CLabelSlot& slot) { return !slot.inUse; });
            if (free != m_labelSlots.end())
                BuildLabel(*label, static_cast<int>(free - m_labelSlots.begin()));
            // Leaves after the first waiting label, whether or not it got a slot. This limits the
            // work to one mesh per call, and if no slot was free, the labels after it would find
            // none either.
            return;
        }
    }
}

// The text runs along the baseline in the map plane, lines stacked across
// it; what the glyphs leave of the 300 vertices stays zero.
void CProvinceManager::BuildLabel(CProvinceLabel& label, int slot)
{
    label.slot = slot;
    m_labelSlots[slot] = {true, m_showLabelsInstantly ? kOpaque : 0, ReadLabelClock(), &label};
    // The flag works for one label only: the next one built appears opaque at once, and those
    // after it fade in again.
    m_showLabelsInstantly = false;
    std::vector<float> vertices;
    vertices.reserve(CProvinceLabel::kVertices * CProvinceLabel::kVertexFloats);
    if (m_nameFont)
    {
        // At six vertices per glyph, 300 vertices hold 50 glyphs. A name of 50 characters is kept
        // whole, while one of 51 is cut to its first 49.
        const CString text = label.text.GetLength() > CProvinceLabel::kLongestName
                                 ? CString(label.text.GetCharPtr(), CProvinceLabel::kCutName)
                                 : label.text;
        // Two perpendicular unit vectors in the map plane: angle 0 gives right (1, 0, 0) and up
        // (0, 0, 1), and a quarter turn gives (0, 0, 1) and (-1, 0, 0).
        const glm::vec3 right(std::cos(label.angle), 0.0f, std::sin(label.angle));
        const glm::vec3 up(-std::sin(label.angle), 0.0f, std::cos(label.angle));
        m_nameFont->BuildText3dVertices(vertices, text, label.position, up, right, label.scale * 0.5f);
    }
    // Brings the data to exactly 1500 floats, the size the buffer is created with. The zero
    // triangles have no area and draw nothing; without a font the whole mesh consists of them.
    vertices.resize(CProvinceLabel::kVertices * CProvinceLabel::kVertexFloats, 0.0f);
    if (CGraphicsDevice* device = m_graphics.GetDevice())
        label.mesh.CreateVertexBuffer(*device, vertices.data(), CProvinceLabel::kVertices, GetLabelLayout());
}

void CProvinceManager::DrawLabels(bool depthTest)
{
    CGraphicsDevice* device = m_graphics.GetDevice();
    if (!device)
        return;
    device->SetTextureStageState(0, kStageMinFilter, kFilterLinear);
    device->SetTextureStageState(0, kStageMagFilter, kFilterLinear);
    device->SetRenderState(kStateLighting, 0);
    device->SetRenderState(kStateAlphaBlendEnable, 1);
    device->SetRenderState(kStateSrcBlend, kBlendSrcAlpha);
    device->SetRenderState(kStateDestBlend, kBlendInvSrcAlpha);
    device->SetRenderState(kStateZWriteEnable, depthTest ? 1 : 0);
    device->SetRenderState(kStateZEnable, depthTest ? 1 : 0);
    device->SetTextureStageState(0, kStageColorOp, kStageOpModulate);
    device->SetTextureStageState(0, kStageColorArg1, kStageArgTexture);
    device->SetTextureStageState(0, kStageColorArg2, kStageArgTextureFactor);
    device->SetTextureStageState(1, kStageColorOp, kStageOpDisable);
    device->SetTextureStageState(0, kStageAlphaOp, kStageOpModulate);
    device->SetTextureStageState(0, kStageAlphaArg1, kStageArgTexture);
    device->SetTextureStageState(0, kStageAlphaArg2, kStageArgTextureFactor);
    device->SetTextureStageState(1, kStageAlphaOp, kStageOpDisable);
    device->SetTexture(0, m_nameFont ? GetTexture(m_nameFont->GetTextureSlot()) : nullptr);
    for (int index : m_visibleQuads)
    {
        const CTerrainQuad& quad = m_quads[index];
        for (const std::unique_ptr<CProvinceLabel>& label : quad.labels)
        {
            // The slot number is tested before it is used as an index, as -1 would read outside
            // the array. Labels at alpha 0 would be invisible and are skipped.
            if (!label->active || label->slot < 0 || m_labelSlots[label->slot].alpha == 0)
                continue;
            device->SetTransform(kTransformWorld, quad.world);
            const std::uint32_t saved = device->GetStates().render[kStateTextureFactor];
            const auto alpha = static_cast<std::uint32_t>(m_labelSlots[label->slot].alpha);
            // The texture is multiplied by this factor, so white keeps its colour and the top byte
            // scales its alpha: alpha 85 gives 0x55FFFFFF. The old factor is put back after each
            // label.
            device->SetRenderState(kStateTextureFactor, (alpha << 24) | 0x00FFFFFF);
            label->mesh.Draw(*device);
            device->SetRenderState(kStateTextureFactor, saved);
        }
    }
    device->SetTextureStageState(0, kStageColorArg2, kStageArgCurrent);
    device->SetTextureStageState(0, kStageAlphaArg2, kStageArgCurrent);
    device->SetTextureStageState(0, kStageAlphaOp, kStageOpModulate);
}

// Changes the stored text only. The glyphs follow when BuildLabel next runs for the label, so one
// that holds a slot keeps its mesh until then.
void CProvinceManager::SetProvinceName(int provinceId, const CString& name)
{
    for (CTerrainQuad& quad : m_quads)
    {
        for (std::unique_ptr<CProvinceLabel>& label : quad.labels)
        {
            if (label->provinceId == provinceId)
                label->text = name;
        }
    }
}

int CProvinceManager::MoveProvinceText(int provinceId, const CMapPoint& point, float angle, float scale)
{
    m_showLabelsInstantly = true;
    const int x = static_cast<int>(point.x);
    const int y = static_cast<int>(point.y);
    const bool inside = x >= 0 && y >= 0 && x < m_map.GetMapWidth() && y < m_map.GetMapHeight();
    // The height is read only for points inside the map; others get 0.
    const float height = inside ? m_map.GetHeightAt(x, y) : 0.0f;
    for (int index = 0; index < static_cast<int>(m_quads.size()); ++index)
    {
        const CPoint<int> centre = GetQuadCentre(index, m_quadsAcross, m_quadWidth, m_quadHeight);
        for (std::unique_ptr<CProvinceLabel>& label : m_quads[index].labels)
        {
            if (label->provinceId != provinceId || label->slot < 0)
                continue;
            // Freeing the slot on both sides makes the label look unbuilt, so that UpdateLabels
            // builds it again at the new place. The flag set above lets the next label built skip
            // its fade.
            m_labelSlots[label->slot].inUse = false;
            label->slot = -1;
            label->position = {point.x - static_cast<float>(centre.x), height, point.y - static_cast<float>(centre.y)};
            label->angle = angle;
            label->scale = scale;
        }
    }
    return static_cast<int>(m_quads.size());
}
