// The set-up's option window: the difficulty, which every machine plays
// by, and the areas the computer runs for this machine's player.
#include "source/frontend/gamesetup.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/instanttextbox.h"
#include "morvanelib/text/internationalizedtext.h"
#include "morvanelib/text/textdatabase.h"
#include "source/config/settings.h"
#include "source/frontend/frontend.h"
#include "source/game/automationcommand.h"
#include "source/game/gamestate.h"
#include "source/game/setupcommands.h"

namespace
{

// A missing window or box is passed over, so callers may write their texts before the option
// window exists.
void SetBoxText(CFixedWindow* window, const CString& name, const CString& text)
{
    if (CInstantTextBox* box = window ? window->GetInstantTextBox(name) : nullptr)
        box->SetText(text);
}

// Only the host and a single player choose the difficulty.
void EnableDifficultyButtons(CFixedWindow* window)
{
    // Sets the buttons both ways, as the game mode can change between calls: buttons disabled in
    // mode 2 must come back in the others.
    for (const char* name : {"difficulty_prev", "difficulty_next"}) {
        TButton* button = window ? window->GetButton(name) : nullptr;
        if (button == nullptr)
            continue;
        if (GetGameMode() == 2)
            button->Disable();
        else
            button->Enable();
    }
}

// The area's value as the player record keeps it.
int RecordValue(int area, int index)
{
    // The option counts in list positions. For the military area the record keeps the level
    // belonging to the position; for the others it keeps the position itself.
    return area == CGameSetup::kMilitaryArea ? MilitaryLevelOfIndex(index) : index;
}

// Gives the recorded value in the same form as RecordValue, so that ApplyArea can compare the two
// directly.
int RecordedValue(const CPlayer& player, int area)
{
    return area == CGameSetup::kMilitaryArea ? player.delegationLevel : player.GetAutomationFlag(area);
}

} // namespace

void CGameSetup::BindOptionButtons()
{
    if (m_optionWindow == nullptr)
        return;
    BindButton(m_optionWindow, "difficulty_prev", &m_difficultyPreviousGlue);
    BindButton(m_optionWindow, "difficulty_next", &m_difficultyNextGlue);
    for (int area = 0; area < kAreaCount; ++area) {
        // An area without a widget name has no buttons to bind. The areas are indexed by number,
        // so m_areas must already hold kAreaCount entries here.
        const CString name = GetAreaWidgetName(area);
        if (name.IsEmpty())
            continue;
        CSetupOptionArea& option = m_areas[area];
        option.next = m_optionWindow->GetButton(name + "_next");
        option.previous = m_optionWindow->GetButton(name + "_prev");
        // One glue serves the next buttons of all areas, and another the previous ones. OnAreaNext
        // and OnAreaPrevious find the area by the button pointers stored above.
        if (option.next)
            option.next->AddObserver(&m_areaNextGlue);
        if (option.previous)
            option.previous->AddObserver(&m_areaPreviousGlue);
    }
    EnableDifficultyButtons(m_optionWindow);
}

void CGameSetup::LoadOptionsFromPlayer()
{
    m_difficulty.SetIndex(GetCurrentGameState().GetGamePlaySettings().GetDifficulty());
    const CPlayer& player = GetCurrentGameState().GetLocalPlayer();
    // An id of -1 is taken to mean that the game has no local player; the copy held here then
    // stays, and the areas are filled from it.
    if (player.machineId != -1)
        m_localPlayer = player;
    for (int area = 0; area < kAreaCount; ++area) {
        // The reverse of RecordValue: the military level is turned back into a list position.
        if (area == kMilitaryArea)
            m_areas[area].option.SetIndex(IndexOfMilitaryLevel(m_localPlayer.delegationLevel));
        else
            m_areas[area].option.SetIndex(m_localPlayer.GetAutomationFlag(area));
    }
    if (m_optionWindow)
        m_optionWindow->Show();
    // Comes last because it writes the texts of the options set above into their boxes.
    OnGamePlayOptionsChanged();
}

void CGameSetup::OnDifficultyPrevious()
{
    m_difficulty.StepBackward();
    ApplyOptions();
}

void CGameSetup::OnDifficultyNext()
{
    m_difficulty.StepForward();
    ApplyOptions();
}

void CGameSetup::OnAreaNext(CButton* button)
{
    for (CSetupOptionArea& area : m_areas) {
        // The null test keeps a null button from matching an area that has no buttons.
        if (area.next != nullptr && area.next == button) {
            area.option.StepForward();
            ApplyOptions();
            return;
        }
    }
}

void CGameSetup::OnAreaPrevious(CButton* button)
{
    for (CSetupOptionArea& area : m_areas) {
        if (area.previous != nullptr && area.previous == button) {
            area.option.StepBackward();
            ApplyOptions();
            return;
        }
    }
}

// An area's change goes to every machine as a command of this machine's
// player; the difficulty only from the host or a single player.
void CGameSetup::ApplyOptions()
{
    CArray<int> options;
    options.Add(m_difficulty.GetIndex());
    // Compared with the game's own setting, which still holds the old difficulty until the command
    // posted below has run.
    if (GetCurrentGameState().GetGamePlaySettings().GetDifficulty() != m_difficulty.GetIndex())
        ReportOptionChanged(m_difficulty);
    // Every area is offered, but ApplyArea leaves at once where the value equals the record, so
    // unchanged areas post nothing.
    for (int area = 0; area < kAreaCount; ++area)
        ApplyArea(area);
    // Posted on each call in these modes, even when only an area was changed.
    if (GetGameMode() == 0 || GetGameMode() == 1)
        Post(new CSetGamePlayOptions(options));
}

void CGameSetup::ApplyArea(int area)
{
    const int value = RecordValue(area, m_areas[area].option.GetIndex());
    if (value == RecordedValue(m_localPlayer, area))
        return;
    ReportOptionChanged(m_areas[area].option);
    // The copy is updated at once, without waiting for the command; otherwise another click before
    // it runs would report and post the same change again.
    if (area == kMilitaryArea)
        m_localPlayer.delegationLevel = value;
    else
        m_localPlayer.SetAutomationFlag(area, value);
    // The military level travels under a number of its own in the command, not under its place in
    // m_areas, which is 5.
    const int commandArea = area == kMilitaryArea ? CSetAutomationCommand::kMilitaryLevelArea : area;
    Post(new CSetAutomationCommand(GetCurrentGameState().GetLocalPlayer().tag, m_localPlayer.machineId, commandArea,
                                   value));
}

void CGameSetup::ReportOptionChanged(const CSetupOption& option)
{
    // Must be called after the option has stepped: the message carries the option's title and its
    // new value, not the old one. It goes into this machine's log only.
    CInternationalizedText text = GetText(CSourceLocation(__FILE__, __LINE__), "OPTION_CHANGED");
    text.AddString("FROM", option.GetTitle());
    text.AddString("TO", option.GetValueText());
    AddChatLogText(text.GetString(GetSettings()->GetGuiBlock()));
}

void CGameSetup::OnGamePlayOptionsChanged()
{
    // The game's setting wins over a step made here that has not been accepted. The areas are not
    // read again; their boxes show what this machine last set.
    m_difficulty.SetIndex(GetCurrentGameState().GetGamePlaySettings().GetDifficulty());
    SetBoxText(m_optionWindow, "difficulty_box", m_difficulty.GetValueText());
    for (int area = 0; area < kAreaCount; ++area) {
        const CString name = GetAreaWidgetName(area);
        if (!name.IsEmpty())
            SetBoxText(m_optionWindow, name + "_box", m_areas[area].option.GetValueText());
    }
    EnableDifficultyButtons(m_optionWindow);
}

void CGameSetup::UpdateYearLabel()
{
    CInternationalizedText text = GetText(CSourceLocation(__FILE__, __LINE__), "WORLD_YEAR");
    text.AddInt("YEAR", m_shownDate.GetYear());
    // The day of the month counts from 0, so the first day, 0, is shown as 1.
    text.AddInt("DAY", m_shownDate.GetDayOfMonth() + 1);
    text.AddText("MONTH", m_shownDate.GetMonthName(false));
    text.AddString("NAME", GetTitle());
    SetBoxText(m_window, "year_label", text.GetString(GetSettings()->GetGuiBlock()));
    // The panel is only marked as out of date here, not redrawn.
    m_nationPanelDirty = true;
}
