// The in-game idler's tooltips: the widget under the pointer answers first,
// then the unit on the map.
#include "source/app/ingameidler.h"

#include "morvanelib/gui/guiobject.h"
#include "source/app/kovapplication.h"
#include "source/app/kovgui.h"
#include "source/map/province.h"
#include "source/render/graphicalmap.h"
#include "source/render/provincegraphics.h"
#include "source/views/countryview.h"
#include "source/views/kovminimap.h"
#include "source/views/ledger/ledgertooltip.h"
#include "source/views/messages/messagesettingsitem.h"
#include "source/views/topbar.h"

namespace
{

// From the minimap's corner: a unit's tooltip, and the empty one.
constexpr CPoint<int> kUnitTooltipOffset{50, 20};
constexpr CPoint<int> kEmptyTooltipOffset{60, 20};

CTextLine PlacedAt(CTextLine record, CPoint<int> corner, CPoint<int> offset)
{
    record.values[0] = static_cast<std::int16_t>(corner.x - offset.x);
    record.values[1] = static_cast<std::int16_t>(corner.y - offset.y);
    record.flag = false;
    return record;
}

} // namespace

CTextLine CInGameIdler::GetMapTooltip()
{
    const CKovGui* gui = m_application != nullptr ? m_application->GetGui() : nullptr;
    if (gui != nullptr && gui->GetHoveredObject() != nullptr)
        return GetTooltipText(gui->GetHoveredObject());
    const CPoint<int> corner = m_minimap != nullptr ? m_minimap->GetPosition() : CPoint<int>{};
    const CGraphicalMap* map = GetGraphicalMap();
    const glm::vec2 cursor = GetCursorPoint();
    if (map == nullptr || map->GetActiveView() == nullptr || map->PickUnit(cursor) == nullptr)
        return PlacedAt({}, corner, kEmptyTooltipOffset);
    // The unit's own text comes with the units' tooltips; until then the
    // province it stands in names it.
    CTextLine record;
    const CProvinceGraphics* picked = map->PickProvince(cursor, *map->GetActiveView());
    if (const CProvince* province = picked != nullptr ? picked->GetProvince() : nullptr)
        record.text = province->GetName();
    return PlacedAt(record, corner, kUnitTooltipOffset);
}

CTextLine CInGameIdler::GetTooltipText(const CGuiObject* widget) const
{
    CTextLine record = GetWindowTooltip(widget);
    if (record.text.IsEmpty() && m_ledger)
        record = GetLedgerTooltip(widget);
    if (record.text.IsEmpty() && m_topBar)
        record = m_topBar->GetTooltipText(widget);
    if (record.text.IsEmpty() && IsPanelVisible(m_activePanel))
        record = GetPanel(m_activePanel)->GetTooltip(widget);
    if (const CMessageSettingsItem* row = record.text.IsEmpty() ? FindMessageSettingsRow(widget, false) : nullptr)
        record = row->GetTooltipText(widget);
    if (record.text.IsEmpty())
        record = GetShieldTooltipText(widget);
    if (record.values[0] == 0 && record.values[1] == 0) {
        const glm::vec2 cursor = GetCursorPoint();
        record.values[0] = static_cast<std::int16_t>(cursor.x);
        record.values[1] = static_cast<std::int16_t>(cursor.y);
    }
    return record;
}
