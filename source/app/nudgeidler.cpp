// The nudge tool's life and frame: the world made fully visible, the
// window, the camera, input and drawing (the edits: nudgeidleredits.cpp).
#include "source/app/nudgeidler.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "morvanelib/graphics/cameraview.h"
#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/standardlistboxitem.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/platform/cursordevice.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/tokens/cid.h"
#include "morvanelib/window/application.h"
#include "source/app/fogofwarupdate.h"
#include "source/app/kovapplication.h"
#include "source/app/kovgraphics.h"
#include "source/app/kovgui.h"
#include "source/config/settings.h"
#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/map/building.h"
#include "source/map/map.h"
#include "source/map/mapcameraview.h"
#include "source/map/maprenderingoptions.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"
#include "source/render/graphicalmap.h"
#include "source/render/provincegraphics.h"
#include "source/units/unit.h"
#include "source/views/console.h"
#include "source/views/widgetstate.h"

namespace
{

const CString kLayoutFile("interface/nudge.gui");
const char* const kWindowType = "nudge_window";
const char* const kBuildingRowType = "building_item";
const char* const kHostTag = "SWE";
constexpr float kStartX = 1000.0f;
constexpr float kStartZ = 600.0f;
constexpr int kEveryLayer = 0xffff;
constexpr int kLoadingPauseMilliseconds = 1000;

struct CNudgeButton
{
    const char* name;
    void (CNudgeIdler::*handler)();
};

const CNudgeButton kButtons[] = {
    {"nudge_up", &CNudgeIdler::OnNudgeUp},
    {"nudge_zero", &CNudgeIdler::OnNudgeZero},
    {"nudge_down", &CNudgeIdler::OnNudgeDown},
    {"nudge_x_plus", &CNudgeIdler::OnXPlus},
    {"nudge_x_minus", &CNudgeIdler::OnXMinus},
    {"nudge_z_plus", &CNudgeIdler::OnZPlus},
    {"nudge_z_minus", &CNudgeIdler::OnZMinus},
    {"nudge_save", &CNudgeIdler::OnSave},
    {"nudge_rotation_plus", &CNudgeIdler::OnRotationPlus},
    {"nudge_rotation_plus_plus", &CNudgeIdler::OnRotationPlusPlus},
    {"nudge_rotation_minus", &CNudgeIdler::OnRotationMinus},
    {"nudge_rotation_minus_minus", &CNudgeIdler::OnRotationMinusMinus},
};

const char* const kModeBoxes[] = {"nudge_selection_city", "nudge_selection_unit", "nudge_selection_text"};

void SelectCursor(int cursor)
{
    if (CApplication* application = GetApplication())
        application->GetInput()->SetCursor(cursor);
}

} // namespace

CNudgeIdler::CNudgeIdler(CKovApplication& application)
    : CReloadableInterface(kLayoutFile), m_graphics(application.GetKovGraphics()), m_application(application),
      m_mapCamera(m_graphics ? CMapCamera(*m_graphics) : CMapCamera()), m_selectionGroup(application.GetGui()),
      m_selectionGlue(this, &CNudgeIdler::OnSelectionChanged)
{
    for (const CNudgeButton& button : kButtons)
        m_buttonGlues.push_back(std::make_unique<CButtonObserverGlue<CNudgeIdler>>(this, button.handler));
    GetCurrentGameState().SetFogOfWar(false);
    m_mapCamera.SetMapPosition({kStartX, kStartZ});
    m_mapCamera.SetActive(true);
    if (CGraphicalMap* map = GetGraphicalMap())
        map->SetCamera(&m_mapCamera);
    SetSession(application.GetSession());
}

CNudgeIdler::~CNudgeIdler()
{
    m_selectionGroup.RemoveObserver(&m_selectionGlue);
    ReleaseWindow();
    m_console.reset();
    if (m_camera != nullptr && m_graphics != nullptr)
        m_graphics->RemoveCamera(m_camera);
    if (CGraphicalMap* map = GetGraphicalMap())
        map->SetCamera(nullptr);
    if (CCountry* country = LookupCountryTag(kHostTag).GetCountry())
        country->SetIdler(nullptr);
    if (CMap* map = GetMap())
        map->SetIdler(nullptr);
    GetCurrentGameState().SetIdler(nullptr);
    if (GetCurrentIdler() == this)
        SetCurrentIdler(nullptr);
}

CKovGui* CNudgeIdler::GetGui() const
{
    return m_application.GetGui();
}

CGraphicalMap* CNudgeIdler::GetGraphicalMap() const
{
    return m_application.GetGraphicalMap();
}

void CNudgeIdler::SetContext(CCursorDevice* pointer, CKeyboardDevice* keyboard)
{
    m_cursorDevice = pointer;
    m_inputDevice = keyboard;
}

void CNudgeIdler::Enter()
{
    SetCurrentIdler(this);
    if (m_graphics != nullptr)
        m_graphics->ShowLoadingScreen("Nudge nudge... ", true, false);
    std::this_thread::sleep_for(std::chrono::milliseconds(kLoadingPauseMilliseconds));
    // The front end, left after this tool was made, took its camera away.
    if (CGraphicalMap* map = GetGraphicalMap())
        map->SetCamera(&m_mapCamera);
    CreateCameraView();
    m_console = std::make_unique<CConsole>(m_graphics, GetGui());
    m_console->Hide();
    CreateTestArmy();
    CCurrentGameState& state = GetCurrentGameState();
    CMap* map = GetMap();
    if (map != nullptr)
        map->SetIdler(this);
    state.SetIdler(this);
    ClearPostedRefreshes();
    PrepareWorld();
    BuildWindow();
    m_selectionGroup.Select(kModeBoxes[2]);
    m_selectionGroup.AddObserver(&m_selectionGlue);
    if (map != nullptr)
        map->SetIdler(this);
    CMapRenderingOptions& options = GetSettings()->GetMapRenderingOptions();
    options.SetLayerMask(kEveryLayer);
    options.SetMapMode(0);
    state.RecomputeIntel();
    ApplyFogOfWar(state, state.GetPlayerCountry());
    if (CGraphicalMap* graphicalMap = GetGraphicalMap()) {
        graphicalMap->ShowMapMode0();
        graphicalMap->ApplyMapModeColors();
    }
    SelectCursor(0);
}

void CNudgeIdler::CreateCameraView()
{
    if (m_camera != nullptr || m_graphics == nullptr)
        return;
    // As the other screens': from the camera's first height (330) a far
    // plane of 250 would draw no map at all.
    constexpr float kFarPlane = 1200.0f;
    m_camera = AddMapCameraView(*m_graphics, m_mapCamera, kFarPlane);
    if (CGraphicalMap* map = GetGraphicalMap())
        map->SetActiveView(m_camera);
}

// The army that shows where the selected province's units stand; without
// the host country there is none.
void CNudgeIdler::CreateTestArmy()
{
    CCountry* country = LookupCountryTag(kHostTag).GetCountry();
    if (country == nullptr) {
        CLogStream(__FILE__, __LINE__, LOG_KERNEL_RELEASE)
            << "Nudge tool: no country " << kHostTag << ", so no test army and no unowned land shown.\n";
        return;
    }
    m_testArmy = new CArmy();
    m_testArmy->SetID(CID::New());
    country->SetIdler(this);
    country->AddUnit(m_testArmy);
}

// Every unowned land province goes to the host country, which becomes the
// player's, so that every province draws its objects.
void CNudgeIdler::PrepareWorld()
{
    const CCountryTag host = LookupCountryTag(kHostTag);
    CMap* map = GetMap();
    if (map == nullptr || host.GetCountry() == nullptr)
        return;
    for (int id = 1; id < map->GetNumProvinces(); ++id) {
        CProvince* province = map->GetProvince(id);
        const CProvinceTemplate* shape = map->GetProvinceTemplate(id);
        if (province != nullptr && shape != nullptr && shape->IsLand() && province->GetOwner().IsNull())
            province->TransferTo(host, CKovDate(), false, false);
    }
    GetCurrentGameState().SetPlayerCountry(host);
}

void CNudgeIdler::BuildWindow()
{
    CKovGui* gui = GetGui();
    m_window = gui != nullptr ? gui->CreateWindow(kWindowType) : nullptr;
    if (!RequireWidget(m_window, kWindowType, "window"))
        return;
    m_window->Hide();
    for (std::size_t index = 0; index < m_buttonGlues.size(); ++index)
        BindButton(m_window, kButtons[index].name, *m_buttonGlues[index]);
    m_selectionGroup.Clear();
    for (const char* name : kModeBoxes)
        m_selectionGroup.AddMember(m_window->GetCheckBox(name), name);
    AddBuildingRows();
}

void CNudgeIdler::AddBuildingRows()
{
    CGuiListbox* list = m_window->GetListbox("buildings_list");
    const CBuildingDataBase& buildings = GetBuildingDataBase();
    for (int index = 1; list != nullptr && index < buildings.GetBuildingCount(); ++index) {
        const CBuilding* type = buildings.GetBuilding(index);
        if (type == nullptr || !type->IsOnMap())
            continue;
        auto* row = new CStandardlistboxItem(GetGui(), nullptr, CString(kBuildingRowType));
        list->AddItem(row, true);
        if (CFixedWindow* rowWindow = row->GetWindow()) {
            ::SetWindowText(*rowWindow, "building_label", type->GetName());
            m_selectionGroup.AddMember(rowWindow->GetCheckBox("building_checkbox"), type->GetKey());
        }
    }
}

void CNudgeIdler::ReleaseWindow()
{
    if (m_window == nullptr)
        return;
    for (std::size_t index = 0; index < m_buttonGlues.size(); ++index)
        UnbindButton(m_window, kButtons[index].name, *m_buttonGlues[index]);
    m_selectionGroup.Clear();
    m_window->Hide();
    m_window->ReleaseWindow();
    m_window = nullptr;
}

bool CNudgeIdler::Reload()
{
    ReleaseWindow();
    BuildWindow();
    return m_window != nullptr;
}

void CNudgeIdler::Leave()
{
    CLogStream(__FILE__, __LINE__, LOG_KERNEL_RELEASE) << "Nudge tool closed.\n";
    std::fflush(nullptr);
    std::exit(0);
}

std::string CNudgeIdler::DumpWidgets() const
{
    CKovGui* gui = GetGui();
    std::string text = gui != nullptr && m_window != nullptr ? gui->DumpWindow(*m_window).GetCharPtr() : "";
    if (m_console != nullptr) {
        // A copy: the nodes must outlive the loop.
        const CList<CString> lines = m_console->GetLines();
        for (const auto* node = lines.GetHead(); node != nullptr; node = node->next)
            text += std::string("console: ") + node->value.GetCharPtr() + "\n";
    }
    return text;
}

void CNudgeIdler::Update()
{
    m_replay.BeginFrame(m_application.GetWindowHandle());
    m_application.UpdateSession();
    const float now = static_cast<float>(GetTimeInSeconds());
    const float frameSeconds = m_lastFrameTime > 0.0f ? now - m_lastFrameTime : 0.0f;
    m_lastFrameTime = now;
    CKovIdler::Update(frameSeconds);
    HandleEvents(frameSeconds);
    Render();
    m_replay.EndFrame([this] { return DumpWidgets(); });
}

// The GUI first: what its widgets took goes no further, so a click on a
// button picks nothing on the map under it. A left press and its release
// pick on the map; the console key shows or hides the console; the wheel
// moves the camera.
void CNudgeIdler::HandleEvents(float frameSeconds)
{
    if (CKovGui* gui = GetGui())
        gui->HandleInput(m_cursorDevice, m_inputDevice, m_pendingEvents);
    for (auto* node = m_pendingEvents.GetHead(); node; node = node->next) {
        CInputEvent& event = node->value;
        if (node->deleted || event.IsHandled())
            continue;
        int x = 0;
        int y = 0;
        if (m_cursorDevice != nullptr)
            m_cursorDevice->GetPosition(x, y);
        if (event.m_kind == CInputEvent::KIND_PRESSED && event.m_button == CInputEvent::BUTTON_LEFT) {
            m_pickArmed = true;
        } else if (event.m_kind == CInputEvent::KIND_RELEASED && event.m_button == CInputEvent::BUTTON_LEFT &&
                   m_pickArmed) {
            m_pickArmed = false;
            const CGraphicalMap* map = GetGraphicalMap();
            const CProvinceGraphics* picked =
                map != nullptr && m_camera != nullptr
                    ? map->PickProvince(glm::vec2(static_cast<float>(x), static_cast<float>(y)), *m_camera)
                    : nullptr;
            const CPoint<int> pixel = GetMap() != nullptr ? GetMap()->PickMapPosition({x, y}) : CPoint<int>{};
            OnMapClick(picked != nullptr ? picked->GetProvince() : nullptr, pixel);
        } else if (event.m_kind == CInputEvent::KIND_KEYBOARD && m_console != nullptr &&
                   CConsole::IsToggleKey(event.m_keyStroke)) {
            m_console->IsVisible() ? m_console->Hide() : m_console->Show();
        }
        if (event.m_kind != CInputEvent::KIND_KEYBOARD && event.m_button == CInputEvent::BUTTON_WHEEL)
            m_mapCamera.MarkDirtyIfIdle();
    }
    if (m_inputDevice != nullptr && m_cursorDevice != nullptr) {
        std::vector<CInputEvent> events;
        for (const auto* node = m_pendingEvents.GetHead(); node; node = node->next) {
            if (!node->deleted)
                events.push_back(node->value);
        }
        m_mapCamera.Update(*m_inputDevice, *m_cursorDevice, GetMap() ? GetMap()->GetMapWidth() : 0, events,
                           frameSeconds);
    }
    m_pendingEvents.RemoveAll();
    if (m_cursorDevice != nullptr)
        m_cursorDevice->Update();
    if (m_console != nullptr && m_console->IsVisible())
        m_console->KeepOnTop();
}

void CNudgeIdler::Render()
{
    if (m_graphics == nullptr)
        return;
    CGraphicalMap* map = GetGraphicalMap();
    if (m_camera != nullptr) {
        AimViewAtCamera(m_mapCamera, *m_camera);
        m_camera->camera.UpdateFrustum();
        if (map != nullptr)
            map->UpdateVisibility(m_mapCamera, *m_camera);
    }
    if (!m_graphics->TestDevice())
        return;
    m_graphics->BeginScene(false);
    m_graphics->ClearToColor(24, 40, 72);
    if (map != nullptr && m_camera != nullptr)
        map->Render(m_mapCamera, *m_camera);
    m_graphics->DrawAll(false);
    m_graphics->EndScene();
    m_graphics->Present();
    m_graphics->UpdateAnimatedObjects();
}
