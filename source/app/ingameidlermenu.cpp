// The in-game menu: its main page and sub-pages, and the pause it holds in
// a single-player game.
#include "source/app/ingameidler.h"

#include "morvanelib/gui/fixedwindow.h"
#include "source/frontend/settingsscreen.h"
#include "source/views/messages/messagesettingwindow.h"

namespace
{

const char* const kSubPages[] = {"menu_save", "menu_message_settings"};

} // namespace

void CInGameIdler::ShowMenuPanel()
{
    if (m_menuWindow != nullptr && m_menuWindow->IsVisible()) {
        CloseMenu();
        return;
    }
    OpenMenuPanel(true);
}

// The pause memory of the first opening stands while the player goes to a
// sub-page and back, so that closing resumes a game the menu paused.
void CInGameIdler::OpenMenuPanel(bool firstOpening)
{
    if (m_menuWindow == nullptr)
        return;
    if (firstOpening) {
        m_menuPauseMemory = IsPaused();
        if (!IsPaused() && !IsMultiplayer())
            TogglePause();
    }
    m_menuWindow->Show();
    m_menuWindow->HideSubwindows();
    if (CGuiObject* main = m_menuWindow->FindChild("menu_panel"))
        main->Show();
    m_menuWindow->BringToFront();
    ClearSelection();
    if (IsAnyPanelOpen())
        SelectPanel(m_activePanel);
}

bool CInGameIdler::IsMenuSubPageOpen() const
{
    if (m_messageSettingWindow && m_messageSettingWindow->GetWindow() != nullptr &&
        m_messageSettingWindow->GetWindow()->IsVisible())
        return true;
    for (const char* page : kSubPages) {
        const CGuiObject* window = m_menuWindow != nullptr ? m_menuWindow->FindChild(page) : nullptr;
        if (window != nullptr && window->IsVisible())
            return true;
    }
    return false;
}

void CInGameIdler::CloseMenu()
{
    if (m_menuWindow == nullptr)
        return;
    if (IsMenuSubPageOpen()) {
        m_menuWindow->Hide();
        OpenMenuPanel(false);
        return;
    }
    if (IsPaused() && !IsMultiplayer() && !m_menuPauseMemory)
        TogglePause();
    m_menuPauseMemory = false;
    m_menuWindow->Hide();
}

void CInGameIdler::ClosePanelAndMenu()
{
    if (IsAnyPanelOpen())
        SelectPanel(m_activePanel);
    CloseMenu();
}

void CInGameIdler::OpenSettingsScreen()
{
    if (m_settingsScreen == nullptr)
        return;
    if (m_menuWindow != nullptr)
        m_menuWindow->Hide();
    m_settingsScreen->Show();
}

void CInGameIdler::BuildSaveMenu()
{
    if (m_settingsScreen != nullptr)
        m_settingsScreen->Hide();
    OpenMenuPanel(false);
}
