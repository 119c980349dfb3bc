#include "tests/screens/screendriver.h"

#include <SDL2/SDL.h>

#include <filesystem>

#include "morvanelib/graphics/2dobject.h"
#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/windowtype.h"
#include "morvanelib/net/command.h"
#include "morvanelib/platform/system.h"
#include "morvanelib/platform/systeminterface.h"
#include "source/country/countrytag.h"
#include "source/game/gamestate.h"
#include "source/views/countryview.h"
#include "source/views/topbar.h"
#include "tests/display/sdlinput.h"

namespace
{

void WaitForNothing(int) {}

} // namespace

void CScreenOwner::SelectPanel(int index)
{
    const bool reopened = IsPanelVisible(index);
    CRecordingViewOwner::SelectPanel(index);
    for (CCountryView* panel : panels) {
        if (panel != nullptr && panel->IsVisible()) {
            panel->OnClose();
            panel->Hide();
        }
    }
    CCountryView* chosen = index >= 0 && index < static_cast<int>(panels.size()) ? panels[index] : nullptr;
    if (!reopened && chosen != nullptr)
        chosen->Show();
}

CScreenDriver::CScreenDriver(const char* country, const std::vector<const char*>& typeFiles,
                             const std::vector<const char*>& layoutFiles)
    : m_previous(std::filesystem::current_path())
{
    std::filesystem::current_path(MORVANE_GAME);
    SetSystemInterface(new CSystem());
    m_world = std::make_unique<CLoadedWorld>();
    const CCountryTag tag = LookupCountryTag(country);
    CPlayer player(CString("Player"), 1);
    player.tag = tag;
    GetCurrentGameState().AddPlayer(player);
    GetCurrentGameState().SetPlayerCountry(tag);
    m_owner.paused = true;

    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return;
    m_window = SDL_CreateWindow("morvane screens", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
    if (m_window == nullptr)
        return;
    m_settings.SetFullScreen(false);
    m_settings.m_multisampling = 0;
    m_settings.m_videoMemory = 256;
    m_settings.SetWindowResolution(kWidth, kHeight);
    m_graphics = std::make_unique<CKovGraphics>(m_window, m_settings);
    m_graphics->SetSleepFunction(WaitForNothing);
    for (const char* file : typeFiles) {
        if (!m_graphics->ReadTypeFile(file))
            return;
    }
    m_graphics->LoadStartupTypes();
    m_gui = std::make_unique<CKovGui>(m_graphics.get());
    CList<CString> layouts;
    for (const char* file : layoutFiles)
        layouts.AddTail(CString(file));
    m_gui->LoadLayouts(layouts);
    m_pointer = std::make_unique<CWindowCursorDevice>(m_window, false, 0, 0, 0, 0);
    m_owner.gui = m_gui.get();
    m_topBar = std::make_unique<CTopBar>(m_owner);
    m_topBar->Show();
    m_ready = true;
}

CScreenDriver::~CScreenDriver()
{
    m_owner.panels.clear();
    m_panels.clear();
    m_topBar.reset();
    if (m_gui)
        m_gui->DeleteAll();
    m_gui.reset();
    m_graphics.reset();
    if (m_window != nullptr)
        SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    m_world.reset();
    ReleaseSystemInterface();
    std::filesystem::current_path(m_previous);
}

void CScreenDriver::Frame()
{
    CInputEventList events;
    AddLeftButtonEvents(PollWindowMessages(), *m_pointer, events);
    m_gui->HandleInput(m_pointer.get(), &m_keyboard, events);
    RunPostedCommands();
    m_topBar->Update();
    for (CCountryView* panel : m_owner.panels) {
        if (panel != nullptr && panel->IsVisible())
            panel->Refresh();
    }
    m_graphics->BeginScene(false);
    m_graphics->ClearToColor(20, 24, 30);
    m_graphics->DrawAll(false);
    m_graphics->EndScene();
    m_graphics->Present();
}

void CScreenDriver::Frames(int count)
{
    for (int frame = 0; frame < count; ++frame)
        Frame();
}

bool CScreenDriver::Click(const CGuiObject* widget)
{
    const auto* button = dynamic_cast<const TButton*>(widget);
    const auto* object = button ? dynamic_cast<const C2dObject*>(button->GetGraphicalObject()) : nullptr;
    if (object == nullptr || !widget->IsVisible())
        return false;
    const glm::mat4& world = object->GetWorldMatrix();
    const int left = static_cast<short>(world[3][0]);
    const int top = static_cast<short>(-world[3][1]);
    const CPoint<short> size = object->GetOwnSize();
    WarpPointerTo(m_window, left + size.x / 2, top + size.y / 2);
    Frames(2);
    PushLeftButton(m_window, *m_pointer, true);
    Frame();
    PushLeftButton(m_window, *m_pointer, false);
    Frames(2);
    return true;
}

void CScreenDriver::RunPostedCommands()
{
    for (auto& command : m_owner.posted) {
        if (command->IsValid())
            command->Execute();
    }
    m_owner.posted.clear();
}

CFrameImage CScreenDriver::ReadFrame()
{
    CFrameImage frame;
    m_graphics->GetDevice()->ReadFrame(frame);
    return frame;
}

std::string CScreenDriver::DumpWindows(const std::vector<const char*>& windowTypes) const
{
    std::string dump;
    for (const char* type : windowTypes) {
        for (const auto* node = m_gui->GetObjects().GetHead(); node; node = node->next) {
            const auto* window = dynamic_cast<const CFixedWindow*>(node->value);
            if (node->deleted || window == nullptr || !window->IsVisible() || window->IsReleased() ||
                window->GetWindowType()->GetName() != type)
                continue;
            dump += m_gui->DumpWindow(*window).GetString();
        }
    }
    return dump;
}
