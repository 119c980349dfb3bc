/*
 * Runs the window pair that the country screens share, from creation through reload to release.
 * The constructor and Reload both go through CreateWindows, which hides the new windows, attaches
 * the button glues and lets BindControls bring the automation selector up to date. An arrow click
 * posts a command and changes nothing in the view itself; the label and the enabled state of the
 * widgets follow the player's flag at the next UpdateAutomationSetting, which Show calls.
 */
#include "source/views/countryview.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/gui/instanttextbox.h"
#include "source/app/kovgui.h"
#include "source/common/localisedtext.h"
#include "source/game/automationcommand.h"
#include "source/game/gamestate.h"
#include "source/views/ingameviewowner.h"
#include "source/views/skinsprite.h"
#include "source/views/widgetstate.h"

namespace
{

constexpr int kPlayerRuns = 0;
constexpr int kAIRuns = 1;

} // namespace

CString GetAutomationText(int value)
{
    if (value == kPlayerRuns)
        return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "OPT_NORMAL");
    if (value == kAIRuns)
        return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "OPT_AICONTROL");
    return CString();
}

// Called while the base class is being constructed, so it takes the owner as a parameter: m_owner
// is not set yet at that point.
CString GetLayoutFileOf(const TInGameViewOwner& owner, const CString& windowType)
{
    const CKovGui* gui = owner.GetViewGui();
    const CGuiType* type = gui ? gui->FindType(windowType) : nullptr;
    return type ? type->GetSourceFile() : CString();
}

CCountryView::CCountryView(TInGameViewOwner& owner, const CString& mainWindowType,
                           const CString& topColorWindowType, int area)
    : CReloadableInterface(GetLayoutFileOf(owner, mainWindowType)),
      m_leftGlue(this, &CCountryView::OnModeArrowLeft), m_rightGlue(this, &CCountryView::OnModeArrowRight),
      m_area(area), m_closeGlue(this, &CCountryView::OnCloseButton), m_owner(&owner)
{
    CreateWindows(mainWindowType, topColorWindowType);
}

CCountryView::~CCountryView()
{
    // The destructor body runs before the members are destroyed, so the windows are released while
    // the glues their buttons were given still exist.
    CloseWindows();
}

void CCountryView::CloseWindows()
{
    if (m_mainWindow != nullptr)
        m_mainWindow->ReleaseWindow();
    if (m_topColorWindow != nullptr)
        m_topColorWindow->ReleaseWindow();
    // Cleared pointers make a second call do nothing and let the null checks elsewhere see that
    // the windows are gone.
    m_mainWindow = nullptr;
    m_topColorWindow = nullptr;
}

void CCountryView::CreateWindows(const CString& mainWindowType, const CString& topColorWindowType)
{
    CKovGui* gui = m_owner->GetViewGui();
    if (gui == nullptr)
        return;
    m_mainWindow = gui->CreateWindow(mainWindowType);
    m_topColorWindow = gui->CreateWindow(topColorWindowType);
    if (m_mainWindow != nullptr)
        m_mainWindow->Hide();
    if (m_topColorWindow != nullptr)
        m_topColorWindow->Hide();
    if (TButton* close = m_mainWindow ? m_mainWindow->GetButton("close_button") : nullptr)
        close->AddObserver(&m_closeGlue);
    BindControls();
}

void CCountryView::BindControls()
{
    if (m_mainWindow == nullptr)
        return;
    if (TButton* left = m_mainWindow->GetButton("mode_arrow_left"))
        left->AddObserver(&m_leftGlue);
    if (TButton* right = m_mainWindow->GetButton("mode_arrow_right"))
        right->AddObserver(&m_rightGlue);
    UpdateAutomationSetting();
}

bool CCountryView::Reload()
{
    // The type names are copied first, because CloseWindows clears the pointers they are read
    // through and CreateWindows needs them to build the same pair again.
    const CString mainType = m_mainWindow ? m_mainWindow->GetWindowType()->GetName() : CString();
    const CString topType = m_topColorWindow ? m_topColorWindow->GetWindowType()->GetName() : CString();
    Hide();
    CloseWindows();
    CreateWindows(mainType, topType);
    return m_mainWindow != nullptr;
}

void CCountryView::Show()
{
    if (m_topColorWindow != nullptr)
        m_topColorWindow->Show();
    if (m_mainWindow != nullptr)
        m_mainWindow->Show();
    UpdateAutomationSetting();
}

void CCountryView::Hide()
{
    if (m_mainWindow != nullptr)
        m_mainWindow->Hide();
    if (m_topColorWindow != nullptr)
        m_topColorWindow->Hide();
}

bool CCountryView::IsVisible() const
{
    return m_mainWindow != nullptr && m_mainWindow->IsVisible();
}

void CCountryView::BringToFront()
{
    if (m_topColorWindow != nullptr)
        m_topColorWindow->RaiseWindow();
    // Raised second, the main window ends up in front of the top-colour window.
    if (m_mainWindow != nullptr)
        m_mainWindow->RaiseWindow();
}

CTextLine CCountryView::GetTooltip(const CGuiObject*) const
{
    return {};
}

int CCountryView::GetAutomation() const
{
    const int value = GetCurrentGameState().GetLocalPlayer().GetAutomationFlag(m_area);
    // Folding unknown flags to 0 lets the arrows step from a valid value: a flag of 5 counts as 0,
    // and either arrow then posts 1.
    return value == kAIRuns ? kAIRuns : kPlayerRuns;
}

void CCountryView::UpdateAutomationLock()
{
    if (m_mainWindow == nullptr)
        return;
    EnableControls(GetCurrentGameState().GetLocalPlayer().GetAutomationFlag(m_area) != kAIRuns);
}

void CCountryView::EnableControls(bool enabled)
{
    if (m_mainWindow == nullptr)
        return;
    for (auto* node = m_mainWindow->GetConstructedChildren().GetHead(); node != nullptr; node = node->next)
        SetWidgetEnabled(node->value, enabled);
}

void CCountryView::UpdateAutomationSetting()
{
    CInstantTextBox* text = m_mainWindow ? m_mainWindow->GetInstantTextBox("automation_setting") : nullptr;
    if (text == nullptr)
        return;
    text->SetText(GetAutomationText(GetCurrentGameState().GetLocalPlayer().GetAutomationFlag(m_area)));
    UpdateAutomationLock();
    // This has to follow the lock. With the flag at 1 the lock has just disabled the window's
    // children, and without this step the player could neither take the area back nor close the
    // view with its button.
    for (const char* name : {"mode_arrow_left", "mode_arrow_right", "close_button"})
        SetWidgetEnabled(m_mainWindow->FindChild(name), true);
}

// With two values both arrows toggle; the change reaches the game as a
// command, whose execution has the view reopened.
void CCountryView::OnModeArrowLeft()
{
    const int next = GetAutomation() + 1;
    // From 0 the left arrow gives 1; from 1 it gives 2, which wraps to 0.
    PostAutomation(next >= 2 ? kPlayerRuns : next);
}

void CCountryView::OnModeArrowRight()
{
    const int next = GetAutomation() - 1;
    // From 0 the right arrow gives -1, which wraps to 1; from 1 it gives 0.
    PostAutomation(next < 0 ? kAIRuns : next);
}

void CCountryView::PostAutomation(int value)
{
    const CPlayer& player = GetCurrentGameState().GetLocalPlayer();
    m_owner->PostViewCommand(new CSetAutomationCommand(player.tag, player.machineId, m_area, value));
}

void CCountryView::OnCloseButton()
{
    if (m_owner->IsAnyPanelOpen())
        m_owner->SelectPanel(m_owner->GetActivePanel());
}

void CCountryView::SetSkin()
{
    const CString tag = GetCurrentGameState().GetPlayerCountry().GetString();
    CIcon* icon = m_mainWindow ? m_mainWindow->GetIcon("bg_countryskin") : nullptr;
    // The tag is part of the file name: a tag of ABC gives gfx/interface/skins/country_bg_ABC.dds.
    ApplySkin(icon, CString("gfx/interface/skins/country_bg_") + tag + ".dds", CString("GFX_country_bg"),
              IsVisible());
}
