// The in-game idler's input: the shortcuts before and after the GUI, the
// pause keys and the mouse on the map.
#include "source/app/ingameidler.h"

#include <algorithm>

#include "morvanelib/graphics/graphics.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/gui.h"
#include "morvanelib/platform/cursordevice.h"
#include "morvanelib/platform/keyboard.h"
#include "morvanelib/window/windowmessage.h"
#include "source/app/dragoutline.h"
#include "source/app/fullscreen.h"
#include "source/app/kovapplication.h"
#include "source/app/kovgraphics.h"
#include "source/app/kovgui.h"
#include "source/app/selectedunits.h"
#include "source/config/selectable.h"
#include "source/country/country.h"
#include "source/game/controlcommands.h"
#include "source/game/gamestate.h"
#include "source/map/map.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"
#include "source/render/graphicalmap.h"
#include "source/render/provincegraphics.h"
#include "source/units/unit.h"
#include "source/views/console.h"

namespace
{

// Handles each batch of input events in two passes. ReadEventsBeforeGui takes the shortcuts that
// must work whatever the GUI does, and ReadUnusedEvents gives the events not marked as handled to
// the map pointer or the keys. On the map, a left press records where a drag starts, and the
// release either selects the units in the box or counts as a click. A right release sends the
// selection to a province, or opens the menu when nothing is selected.
constexpr int kHomeKey = 0x24;
constexpr int kEscapeKey = 0x1B;
constexpr int kTabKey = 0x09;
constexpr int kEnterKey = 0x0D;
constexpr int kAltKey = 0x12;
constexpr int kUpKey = 0x26;
constexpr int kDownKey = 0x28;
constexpr int kArmy = 0;
constexpr int kNavy = 1;
constexpr int kAirWing = 2;
// A unit is inside a box that comes this near its position.
constexpr int kBoxMargin = 2;

// Character messages are excluded because key codes and characters share numbers: 0x26 is the Up
// key as a key press but "&" as a character.
bool IsKeyPress(const CInputEvent& event, int key)
{
    return event.m_kind == CInputEvent::KIND_KEYBOARD && event.m_keyStroke.m_key == key &&
           !CInputEvent::IsCharMessage(event.m_keyStroke);
}

// Everything that is neither keyboard nor empty counts, the wheel included.
bool IsPointer(const CInputEvent& event)
{
    return event.m_kind != CInputEvent::KIND_KEYBOARD && event.m_kind != CInputEvent::KIND_NONE;
}

} // namespace

void CInGameIdler::ReadEventsBeforeGui()
{
    for (CInputEvent& event : m_inputEvents) {
        if (IsKeyPress(event, kScreenshotKey)) {
            // The request is only noted here. Marking the event as handled keeps the second pass
            // from reading it again.
            m_screenshotRequested = true;
            event.SetHandled();
        } else if (IsKeyPress(event, kMapLookKey)) {
            m_mapLookRequested = true;
            event.SetHandled();
        } else if (IsKeyPress(event, kEnterKey) && m_keyboard != nullptr && m_keyboard->IsKeyDown(kAltKey)) {
            ToggleFullScreen();
        } else if (event.m_kind == CInputEvent::KIND_KEYBOARD && event.m_keyStroke.m_key == kTabKey) {
            ToggleChatWindow();
        } else if (IsPointer(event) && IsShiftDown() && m_pointer != nullptr && m_pointer->IsRightButtonDown()) {
            CKovGui* gui = GetGui();
            OpenRightClickMenu(gui != nullptr ? gui->GetHoveredObject() : nullptr, m_rightClickProvince, GetCursorPoint());
        }
    }
}

void CInGameIdler::ToggleFullScreen()
{
    // The leading colons below pick the free function; without them the method would name itself.
    if (CKovGraphics* graphics = m_application != nullptr ? m_application->GetKovGraphics() : nullptr)
        ::ToggleFullScreen(*graphics);
}

void CInGameIdler::ReadUnusedEvents()
{
    for (CInputEvent& event : m_inputEvents) {
        if (event.m_handled)
            continue;
        if (IsPointer(event)) {
            // Handled separately from keys, so a pointer event never reaches the key stroke test
            // below.
            OnMapPointer(event);
            continue;
        }
        if (event.m_kind == CInputEvent::KIND_KEYBOARD && !event.m_keyStroke.IsEmpty())
            OnUnusedKey(event);
    }
}

// The pause keys, then the open console's history keys or else the
// console, group and speed keys by the key's low byte whatever the message,
// and Escape. A digit comes as a character, or as a key press while Ctrl
// holds back the character.
void CInGameIdler::OnUnusedKey(CInputEvent& event)
{
    const CKeyStroke& stroke = event.m_keyStroke;
    const bool isChar = CInputEvent::IsCharMessage(stroke);
    if ((!isChar && stroke.m_key == kPauseKey) || (isChar && stroke.m_key == kSpaceChar)) {
        // A single player's pause takes effect at once. In multiplayer it is posted to the session
        // as a command, by the pause key alone and only after the lobby has started; the space
        // character does nothing there.
        if (!IsMultiplayer())
            TogglePause();
        else if (m_lobbyStarted && !isChar)
            PostToSession(new CPauseGame(GetCurrentGameState().GetLocalPlayer().name, false, false));
    }
    // The digits have the same code as key and as character, so a low byte of 0x35, "5", reaches
    // group 5 either way.
    const int low = stroke.m_key & 0xFF;
    const bool console = m_console && m_console->IsVisible();
    if (console && IsKeyPress(event, kUpKey))
        m_console->HistoryUp();
    else if (console && IsKeyPress(event, kDownKey))
        m_console->HistoryDown();
    else if (CConsole::IsToggleKey(stroke))
        ToggleConsole();
    else if (low >= '0' && low <= '9')
        OnUnitGroupKey(low - '0');
    else if (low == '+')
        OnSpeedUp();
    else if (low == '-')
        OnSpeedDown();
    else if (!isChar && stroke.m_key == kHomeKey)
        CenterOnPlayerCapital();
    if (!event.m_handled && stroke.m_key == kEscapeKey)
        ClearSelection();
}

// Not while the menu is open, nor before the game has left its lobby.
void CInGameIdler::ToggleChatWindow()
{
    if (!m_lobbyStarted || !IsMultiplayer() || (m_menuWindow != nullptr && m_menuWindow->IsVisible()))
        return;
    if (IsChatWindowOpen())
        CloseChatWindow();
    else
        OpenChatWindow();
}

// Both a missing country and a missing capital leave the camera alone, the second through the null
// check in CenterOnProvince.
void CInGameIdler::CenterOnPlayerCapital()
{
    const CCountry* country = GetCurrentGameState().GetPlayerCountry().GetCountry();
    if (country != nullptr)
        CenterOnProvince(country->GetActingCapitalLocation());
}

void CInGameIdler::ToggleConsole()
{
    if (!m_console)
        return;
    if (m_console->IsVisible())
        m_console->Hide();
    else
        m_console->Show();
}

void CInGameIdler::ClearSelection()
{
    m_selection.Clear();
}

// Without a pointer device the cursor counts as being at (0, 0).
glm::vec2 CInGameIdler::GetCursorPoint() const
{
    int x = 0;
    int y = 0;
    if (m_pointer != nullptr)
        m_pointer->GetPosition(x, y);
    return {static_cast<float>(x), static_cast<float>(y)};
}

// Turns the screen point into a map position, which is the origin when no map is loaded.
glm::vec3 CInGameIdler::GetCursorMapPosition() const
{
    const glm::vec2 cursor = GetCursorPoint();
    const CMap* map = GetMap();
    return map != nullptr ? map->GetMouseMapPosition({static_cast<int>(cursor.x), static_cast<int>(cursor.y)})
                          : glm::vec3(0.0f);
}

// The distance is measured between map positions and not in pixels. It is true only while
// m_dragging is set.
bool CInGameIdler::IsBoxSelecting() const
{
    return m_dragging && IsDragPastThreshold(m_dragStart, GetCursorMapPosition());
}

void CInGameIdler::OnMapPointer(CInputEvent& event)
{
    const glm::vec2 cursor = GetCursorPoint();
    if (event.m_kind == CInputEvent::KIND_PRESSED && event.m_button == CInputEvent::BUTTON_LEFT) {
        // Both flags start together, but m_leftPressed falls before FinishDrag and m_dragging at
        // its end.
        m_dragging = true;
        m_leftPressed = true;
        m_dragStart = GetCursorMapPosition();
        return;
    }
    if (event.m_kind == CInputEvent::KIND_RELEASED) {
        // With nothing selected the release opens the menu. The same event goes on to
        // SendSelectionTo below, which returns at once for an empty selection.
        if (event.m_button == CInputEvent::BUTTON_RIGHT && !m_leftPressed && m_selection.GetCount() == 0) {
            OpenRightClickMenu(nullptr, PickProvince(cursor), cursor);
        }
        if (event.m_button == CInputEvent::BUTTON_LEFT && m_leftPressed) {
            HideRightClickMenu();
            m_leftPressed = false;
            FinishDrag(cursor);
        } else if (event.m_button == CInputEvent::BUTTON_RIGHT) {
            SendSelectionTo(cursor);
        }
    }
    if (event.m_button == CInputEvent::BUTTON_WHEEL && !event.m_handled)
        m_camera.MarkDirtyIfIdle();
}

void CInGameIdler::FinishDrag(glm::vec2 cursor)
{
    if (IsBoxSelecting())
        SelectInBox(m_dragStart, GetCursorMapPosition());
    else
        ClickOnMap(cursor);
    // Cleared last, because IsBoxSelecting above needs the flag to tell a box from a click.
    m_dragging = false;
}

bool CInGameIdler::IsShiftDown() const
{
    return m_keyboard != nullptr && m_keyboard->IsShiftDown();
}

void CInGameIdler::SelectInBox(const glm::vec3& start, const glm::vec3& end)
{
    // The drag may run in any direction, so the corners are sorted first.
    const float minX = std::min(start.x, end.x);
    const float maxX = std::max(start.x, end.x);
    const float minZ = std::min(start.z, end.z);
    const float maxZ = std::max(start.z, end.z);
    // Shift adds to a selection only if it already holds units; a selected province, for example,
    // is dropped even with Shift down.
    if (!IsShiftDown() || SelectedUnits(m_selection).IsEmpty())
        StartNewSelection();
    const CCountry* country = GetCurrentGameState().GetPlayerCountry().GetCountry();
    if (country == nullptr)
        return;
    // One pass for each kind offers armies first, then navies, then air wings, and CanAdd judges
    // each unit against what the earlier ones put in.
    for (int kind : {kArmy, kNavy, kAirWing}) {
        for (const auto* node = country->GetUnits().GetHead(); node; node = node->next) {
            CUnit* unit = node->value;
            // A unit without a location or template has no position to test, and an army in a
            // province that is not land is passed over.
            const CProvince* location = unit->GetLocationProvince();
            if (unit->GetSelectableType() != kind || location == nullptr || location->GetTemplate() == nullptr ||
                (kind == kArmy && !location->GetTemplate()->IsLand()))
                continue;
            // The template's y is compared with the map's z. With a margin of 2, a unit at x 100
            // is still inside a box that begins at 102, but not one that begins at 103.
            const CPoint<int>& at = location->GetTemplate()->GetUnitPosition();
            const bool inside = minX <= static_cast<float>(at.x + kBoxMargin) &&
                                static_cast<float>(at.x - kBoxMargin) <= maxX &&
                                minZ <= static_cast<float>(at.y + kBoxMargin) &&
                                static_cast<float>(at.y - kBoxMargin) <= maxZ;
            if (inside && m_selection.CanAdd(unit)) {
                // The selection is no longer just a recalled group, so the next press of that
                // digit recalls it instead of centring the camera.
                m_selection.Add(unit);
                m_lastRecalledGroup = -1;
            }
        }
    }
}

// A Shift click on a selected object deselects it; a plain click, or one on
// nothing, starts a new selection.
void CInGameIdler::ClickOnMap(glm::vec2 cursor)
{
    const CGraphicalMap* map = GetGraphicalMap();
    // While the orders view is visible it takes the click, and the selection stays untouched even
    // if no province was hit.
    if (m_ordersView && m_ordersView->IsVisible()) {
        const CProvinceGraphics* province =
            map != nullptr && map->GetActiveView() != nullptr ? map->PickProvince(cursor, *map->GetActiveView()) : nullptr;
        if (province != nullptr)
            m_ordersView->OnProvinceClicked(province->GetProvince(), IsShiftDown());
        return;
    }
    CSelectable* picked = map != nullptr ? map->PickUnit(cursor) : nullptr;
    if (IsShiftDown() && picked != nullptr) {
        if (picked->IsSelected()) {
            m_selection.Remove(picked);
            return;
        }
        // A Shift click on something that cannot join the current selection changes nothing. With
        // an empty selection it goes on and starts a new one.
        if (!m_selection.CanAdd(picked) && m_selection.GetCount() > 0)
            return;
    }
    if (!IsShiftDown() || picked == nullptr || !m_selection.CanAdd(picked))
        StartNewSelection();
    // CanAdd is asked again because the selection may have been emptied just above, which can
    // change its answer.
    if (picked != nullptr && m_selection.CanAdd(picked)) {
        m_selection.Add(picked);
        m_lastRecalledGroup = -1;
    }
}

// Returns null without a map or an active view as well as when the cursor is over no province, so
// callers need one test.
CProvince* CInGameIdler::PickProvince(glm::vec2 cursor) const
{
    const CGraphicalMap* map = GetGraphicalMap();
    if (map == nullptr || map->GetActiveView() == nullptr)
        return nullptr;
    const CProvinceGraphics* picked = map->PickProvince(cursor, *map->GetActiveView());
    return picked != nullptr ? picked->GetProvince() : nullptr;
}

// Every selected object is given the province under the cursor; Shift adds
// to the orders rather than replacing them.
void CInGameIdler::SendSelectionTo(glm::vec2 cursor)
{
    if (m_selection.GetCount() == 0)
        return;
    // A right click off the map gives no order and leaves the selection as it is.
    if (CProvince* province = PickProvince(cursor))
        m_selection.NotifyAll(province, IsShiftDown() ? 1 : 0);
}
