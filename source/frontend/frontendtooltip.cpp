/*
 * Chooses the front end's tooltip and where it stands. A hovered widget comes first: the set-up
 * view or the store supplies its text, and the record is placed at the widget. Only with no widget
 * hovered does the province under the cursor count, and its record gets a fixed spot near a screen
 * corner. ShowTooltip is the separate step that passes cursor, time and screen size to the tooltip
 * update.
 */
#include "source/frontend/frontend.h"

#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guiobject.h"
#include "morvanelib/platform/cursordevice.h"
#include "morvanelib/platform/systeminterface.h"
#include "source/app/kovgraphics.h"
#include "source/app/kovgui.h"
#include "source/app/tooltips.h"
#include "source/frontend/frontendview.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/store/microtransactioninterface.h"

CTextLine CFrontEnd::GetTooltipText(CGuiObject* widget) const
{
    if (widget == nullptr)
        return {};
    CTextLine record;
    const CString name = widget->GetName();
    // Widgets carry no tags: the set-up screen's are those its window holds.
    CFrontEndView* setup = GetView(kGameSetupView);
    const CFixedWindow* setupWindow = setup != nullptr ? setup->GetWindow() : nullptr;
    // The set-up view is asked before the store, and "gamesetup" reaches it even when it has no
    // window. A widget that neither claims leaves the record as constructed, yet it is still
    // placed below.
    if (setup != nullptr && (name == "gamesetup" || (setupWindow != nullptr && setupWindow->Owns(widget))))
        record = setup->GetTooltip(widget);
    else if (m_store != nullptr && m_store->OwnsWidget(widget))
        record = m_store->GetTooltip(widget);
    const int screenHeight = m_graphics != nullptr ? m_graphics->GetScreenSize().second : 0;
    return PlaceAtAnchor(record, GetWidgetScreenPosition(*widget), screenHeight);
}

namespace
{

// The province tooltip's place: this far left of and above the screen's
// bottom-right corner.
constexpr CPoint<int> kProvinceTooltipOffset{244, 188};

} // namespace

CTextLine CFrontEnd::GetMapTooltip()
{
    const CKovGui* gui = GetGui();
    if (gui != nullptr && gui->GetHoveredObject() != nullptr)
        return GetTooltipText(gui->GetHoveredObject());
    const CProvince* province = m_currentView == kGameSetupView ? GetProvinceUnderCursor() : nullptr;
    if (province == nullptr || m_graphics == nullptr)
        return {};
    CTextLine record;
    record.text = province->GetTooltip();
    // One line is added per player whose tag is the owner's, so several players of one country are
    // all listed. The null check keeps an unowned province from matching a player without a tag.
    for (const auto* node = GetCurrentGameState().GetPlayers().GetHead(); node != nullptr; node = node->next) {
        if (!province->GetOwner().IsNull() && node->value.tag == province->GetOwner())
            record.text += CString("\n\xA7Y") + node->value.name + "\xA7W";
    }
    // On a 1920 by 1080 screen this gives 1920 - 244 = 1676 and 1080 - 188 = 892.
    const auto [width, height] = m_graphics->GetScreenSize();
    record.values[0] = static_cast<std::int16_t>(width - kProvinceTooltipOffset.x);
    record.values[1] = static_cast<std::int16_t>(height - kProvinceTooltipOffset.y);
    record.flag = false;
    return record;
}

void CFrontEnd::ShowTooltip()
{
    if (m_pointer == nullptr || m_graphics == nullptr)
        return;
    int x = 0;
    int y = 0;
    m_pointer->GetPosition(x, y);
    const auto [width, height] = m_graphics->GetScreenSize();
    UpdateTooltip({x, y}, GetTimeInSeconds(), {width, height});
}
