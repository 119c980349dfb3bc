// The in-game idler's map cursor: what a right click would do with the
// selection, or where the unit being deployed may go.
#include "source/app/ingameidler.h"

#include "morvanelib/gui/gui.h"
#include "morvanelib/platform/cursordevice.h"
#include "source/app/kovgui.h"
#include "source/app/mapcursor.h"
#include "source/app/selectedunits.h"
#include "source/config/selectable.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/render/graphicalmap.h"
#include "source/units/deployment.h"
#include "source/units/unit.h"

namespace
{

// Selectable types whose selection no right click moves.
constexpr int kProvince = 3;
constexpr int kPort = 4;

} // namespace

int CInGameIdler::ChooseCursor() const
{
    if (IsBoxSelecting())
        return kBoxCursor;
    const CSelectable* first = m_selection.GetFirst();
    if (first == nullptr || m_dragging)
        return ChooseDeploymentCursor();
    const int kind = first->GetSelectableType();
    if (kind == kProvince || kind == kPort)
        return kNormalCursor;
    const CKovGui* gui = GetViewGui();
    if (gui != nullptr && gui->GetHoveredObject() != nullptr)
        return kSelectedCursor;
    const CList<CUnit*> units = SelectedUnits(m_selection);
    const CUnit* panelFirst = units.IsEmpty() ? nullptr : units.GetHeadData();
    if (panelFirst != nullptr && panelFirst->GetControllingAIUnit() != nullptr)
        return kObjectiveCursor;
    const CGraphicalMap* map = GetGraphicalMap();
    const CSelectable* picked = map != nullptr ? map->PickUnit(GetCursorPoint()) : nullptr;
    return ChooseTargetCursor(*first, panelFirst, picked, GetCurrentGameState().GetPlayerCountry());
}

// Off the map the cursor stays as it was.
int CInGameIdler::ChooseDeploymentCursor() const
{
    const auto* deployment = dynamic_cast<const CDeployment*>(GetMapModeObject());
    if (deployment == nullptr)
        return kNormalCursor;
    const CProvince* province = PickProvince(GetCursorPoint());
    if (province == nullptr)
        return m_pointer != nullptr ? m_pointer->GetCursor() : kNormalCursor;
    return deployment->CanDeployIn(*province) ? kDeployValidCursor : kDeployNotValidCursor;
}
