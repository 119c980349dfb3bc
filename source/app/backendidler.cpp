/*
 * Runs the screen shown after a game: the player's flag and name, the factions ranked by victory
 * progress, and closing music. The constructor registers the idler, Enter builds the camera and
 * window and fills them, Update then handles input and drawing once per frame, and the Exit button
 * leads back to the main menu through OnExit. The window pointer is shared by these steps and
 * stays null without a GUI, so most of them test it first. The destructor unbinds the button and
 * withdraws the registrations.
 */
#include "source/app/backendidler.h"

#include <algorithm>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/graphics/graphicalobject.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/gui/standardlistboxitem.h"
#include "morvanelib/platform/cursordevice.h"
#include "morvanelib/platform/music.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/platform/timer.h"
#include "source/app/kovapplication.h"
#include "source/app/kovgraphics.h"
#include "source/app/kovgui.h"
#include "source/app/messagehandler.h"
#include "source/app/returntomenu.h"
#include "source/common/localisedtext.h"
#include "source/config/settings.h"
#include "source/country/country.h"
#include "source/economy/faction.h"
#include "source/economy/ideology.h"
#include "source/game/gamestate.h"
#include "source/map/map.h"
#include "source/views/combatviewwidgets.h"
#include "source/views/widgetstate.h"

namespace
{

void ShowCountryFlag(const CFixedWindow* window, const char* name, const CCountryTag& tag)
{
    const CIcon* flag = FindIcon(window, name);
    if (CGraphicalObject* object = flag != nullptr ? flag->GetGraphicalObject() : nullptr)
        object->SetCountry(tag.GetIndex());
}

// The order of the ideology groups matters: RankFactions keeps it between factions of equal
// progress.
std::vector<CFaction*> CollectFactions()
{
    std::vector<CFaction*> factions;
    const CIdeologyDataBase& ideologies = GetIdeologyDataBase();
    for (int index = 0; index < ideologies.GetGroupCount(); ++index) {
        const CIdeologyGroup* group = ideologies.GetGroupByIndex(index);
        if (group != nullptr && group->IsValid())
            factions.push_back(group->GetFaction());
    }
    return factions;
}

} // namespace

// Works on its own copy of the list. The sort is stable, so progress of 30, 50 and 30 gives the 50
// first and then the two others in their former order.
std::vector<CFaction*> RankFactions(std::vector<CFaction*> factions)
{
    std::stable_sort(factions.begin(), factions.end(),
                     [](const CFaction* a, const CFaction* b) { return a->GetProgress() > b->GetProgress(); });
    return factions;
}

bool HasFactionWon(CFixedPoint progressPercent)
{
    // Strictly more than half: exactly 50 is no victory, while 50.5 is.
    return progressPercent > CFixedPoint(50);
}

// Factions are compared by address, so a player without a faction, passed as null, never matches
// the leader and gets the second track. With the volume at zero the result is an empty name, which
// ShowFactions takes as nothing to play.
CString ChooseEndMusic(const CFaction* playerFaction, const CFaction& leader, float masterVolume)
{
    if (masterVolume <= 0.0f)
        return CString();
    return playerFaction == &leader ? CString("music\\victorymarchverdi.mp3") : CString("music\\diesiraeintro.mp3");
}

// Members are initialised in the order the class declares them, so m_application must be declared
// ahead of m_graphics, and m_graphics ahead of m_mapCamera.
CBackEndIdler::CBackEndIdler(CKovApplication& application)
    : m_application(application), m_graphics(application.GetKovGraphics()),
      m_mapCamera(m_graphics != nullptr ? CMapCamera(*m_graphics) : CMapCamera()),
      m_exitGlue(this, &CBackEndIdler::OnExit)
{
    SetSession(application.GetSession());
    if (CMap* map = GetMap())
        map->SetIdler(this);
    SetCurrentIdler(this);
    CMessageHandler::GetInstance().ResetFlag();
    m_timer = GetSystemInterface()->CreateTimer();
    m_timer->Start();
}

CBackEndIdler::~CBackEndIdler()
{
    // The button is bound to m_exitGlue, a member that is destroyed with the idler, so the binding
    // has to go first.
    if (m_window != nullptr)
        UnbindButton(m_window, "Exit", m_exitGlue);
    m_pendingInput.RemoveAll();
    // Cleared only while it still points here, so that an idler that has already taken over keeps
    // its place.
    if (GetCurrentIdler() == this)
        SetCurrentIdler(nullptr);
    if (CMap* map = GetMap())
        map->SetIdler(nullptr);
}

CKovGui* CBackEndIdler::GetGui() const
{
    return m_application.GetGui();
}

CGraphicalMap* CBackEndIdler::GetGraphicalMap() const
{
    return m_application.GetGraphicalMap();
}

const CCountryTag* CBackEndIdler::GetPlayerCountry() const
{
    return &GetCurrentGameState().GetPlayerCountry();
}

// Update accepts a null pointer device and then gathers no pointer events.
void CBackEndIdler::SetContext(CCursorDevice* pointer, CKeyboardDevice* keyboard)
{
    m_pointer = pointer;
    m_keyboard = keyboard;
}

// Does its work once; later calls from Enter find the camera and return.
void CBackEndIdler::CreateCamera()
{
    if (m_camera != nullptr || m_graphics == nullptr)
        return;
    constexpr float kFieldOfView = 0.785f;
    constexpr float kNearPlane = 8.0f;
    constexpr float kFarPlane = 250.0f;
    const auto [width, height] = m_graphics->GetScreenSize();
    // The sizes are cast before the division: 1280 / 1024 in whole numbers would give 1 instead of
    // 1.25.
    m_camera = m_graphics->AddCamera({0, 0}, {width, height}, glm::vec3(0.0f, 0.0f, -3.0f), glm::vec3(0.0f),
                                     glm::vec3(0.0f, 0.0f, 1.0f), false, kFieldOfView,
                                     static_cast<float>(width) / static_cast<float>(height), kNearPlane, kFarPlane, 0);
}

// May be called again: the window is kept, so the button is bound only once, while its contents
// are filled afresh each time.
void CBackEndIdler::Enter()
{
    CreateCamera();
    CKovGui* gui = GetGui();
    if (m_window == nullptr && gui != nullptr) {
        m_window = gui->CreateWindow("back_end");
        BindButton(m_window, "Exit", m_exitGlue);
    }
    // ShowPlayer and ShowFactions use m_window without a test, so they must stay behind this one.
    if (m_window == nullptr)
        return;
    m_window->Show();
    ShowPlayer();
    ShowFactions();
}

void CBackEndIdler::ShowPlayer()
{
    const CCountryTag& player = GetCurrentGameState().GetPlayerCountry();
    for (const char* shield : {"player_shield", "player_shield_right"})
        ShowCountryFlag(m_window, shield, player);
    ::SetWindowText(*m_window, "country_value", player.GetName());
}

void CBackEndIdler::ShowFactions()
{
    const std::vector<CFaction*> ranking = RankFactions(CollectFactions());
    if (ranking.empty())
        return;
    // Rows of an earlier showing go first, or the factions would be listed twice.
    if (CGuiListbox* list = m_window->GetListbox("factions"))
        list->DeleteAll();
    for (const CFaction* faction : ranking)
        AddFactionRow(*faction);
    // Has to follow the rows, since AddFactionRow hides the victory widget of its faction, the
    // leader's included.
    const CFaction& leader = *ranking.front();
    if (HasFactionWon(leader.GetProgressPercent()))
        SetWidgetVisible(m_window->FindChild(leader.GetTag() + "_won"), true);
    const CCountry* country = GetCurrentGameState().GetPlayerCountry().GetCountry();
    // The music goes by who leads, even when no faction has passed half of its progress. A player
    // whose country is not found counts as one without a faction.
    const CString music =
        ChooseEndMusic(country != nullptr ? country->GetFaction() : nullptr, leader, GetSettings()->m_masterVolume);
    if (CMusic* player = GetMusic(); player != nullptr && !music.IsEmpty())
        player->Play(music);
}

void CBackEndIdler::AddFactionRow(const CFaction& faction)
{
    CGuiListbox* list = m_window->GetListbox("factions");
    // Tested before the row is allocated, so nothing is left without an owner when there is no
    // list.
    if (list == nullptr)
        return;
    // The faction's tag is part of the name, so each faction needs a row window defined for it.
    auto* row = new CStandardlistboxItem(GetGui(), nullptr, "backend_faction_box_" + faction.GetTag());
    if (const CFixedWindow* window = row->GetWindow()) {
        SetIconValue(FindIcon(window, "symbol"), faction.GetIcon());
        ::SetWindowText(*window, "name", faction.GetName());
        // The icon's state is the whole percentage: 62.9 shows state 62.
        if (CIcon* progress = FindIcon(window, "victory_progress"))
            progress->SetState(faction.GetProgressPercent().GetTruncated());
        if (CGuiListbox* members = window->GetListbox("faction_box")) {
            // Empties the member box before filling it, so that it holds just this faction's
            // members.
            members->DeleteAll();
            for (const auto* node = faction.GetMembers().GetHead(); node != nullptr; node = node->next) {
                auto* member = new CStandardlistboxItem(GetGui(), nullptr, CString("backend_faction_member_entry"));
                if (member->GetWindow() != nullptr)
                    ShowCountryFlag(member->GetWindow(), "flag", node->value);
                members->AddItem(member, true);
            }
        }
    }
    list->AddItem(row, true);
    // Undoes a victory mark left from an earlier showing; ShowFactions turns the leader's on again
    // when it is due.
    SetWidgetVisible(m_window->FindChild(faction.GetTag() + "_won"), false);
}

std::string CBackEndIdler::DumpWidgets() const
{
    const CKovGui* gui = GetGui();
    // The std::string is built before the full expression ends, so text held by a temporary is
    // still alive when it is copied.
    return gui != nullptr && m_window != nullptr ? gui->DumpWindow(*m_window).GetCharPtr() : "";
}

// The replay brackets the frame: it begins before input is read and ends after drawing, so a
// widget dump taken there shows the frame's final state.
void CBackEndIdler::Update()
{
    m_replay.BeginFrame(m_application.GetWindowHandle());
    CKovIdler::Update(0.0f);
    m_application.UpdateSession();
    if (m_pointer != nullptr) {
        if (m_pointer->Update())
            m_pendingInput.AddTail(CInputEvent(m_pointer, 1, 1));
        if (m_pointer->HadInput())
            m_pendingInput.AddTail(CInputEvent(m_pointer, 2, 1));
    }
    // Added in each frame, so the GUI gets at least one event even when the pointer was idle or
    // absent.
    m_pendingInput.AddTail(CInputEvent::CInputEventFromKey(CKeyStroke()));
    if (CKovGui* gui = GetGui())
        gui->HandleInput(m_pointer, m_keyboard, m_pendingInput);
    // Handled events are dropped even without a GUI; otherwise they would be delivered again in
    // the next frame.
    m_pendingInput.RemoveAll();
    Render();
    // Passed as a function, so the dump is made only if the replay calls for it.
    m_replay.EndFrame([this] { return DumpWidgets(); });
}

void CBackEndIdler::Render()
{
    // A frame is skipped whole when the device does not pass its test, so BeginScene is not called
    // without its EndScene.
    if (m_graphics == nullptr || !m_graphics->TestDevice())
        return;
    m_graphics->BeginScene(false);
    m_graphics->Clear();
    m_graphics->DrawAll(false);
    // The overlay follows the scene so that it is drawn over it.
    m_graphics->DrawOverlay(false);
    m_graphics->EndScene();
    m_graphics->Present();
}

void CBackEndIdler::OnExit()
{
    if (m_window != nullptr)
        m_window->Hide();
    ReturnToMainMenu(m_application);
}
