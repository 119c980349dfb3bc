#pragma once

#include "morvanelib/gui/observerglue.h"
#include "morvanelib/lua/reloadableinterface.h"
#include "source/common/textline.h"

class CFixedWindow;
class CGuiObject;
class TInGameViewOwner;

// The base of the five country screens (diplomacy, production, technology,
// politics, espionage): the main window "country_<view>" and its thin
// top-colour window "topcolor_<view>", the close button, the country skin
// and the selector with which the player hands the view's area of
// government to the AI. The area is also the view's index among the
// in-game screen's views.
class CCountryView : public CReloadableInterface
{
public:
    CCountryView(TInGameViewOwner& owner, const CString& mainWindowType, const CString& topColorWindowType, int area);
    ~CCountryView() override;

    // Rebuilds both windows from their types; they stay hidden until the
    // next Show. Views bind their own widgets after the base.
    bool Reload() override;
    virtual void Show();
    // The next Show, when the screen asks to be shown again, leaves an open
    // child window as it is.
    virtual void GuardNextShow() {}
    virtual void MarkDirty() {}
    virtual void Hide();
    // Views with pending changes commit them here.
    virtual void OnClose() {}
    virtual void Refresh() = 0;
    virtual bool IsVisible() const;
    virtual void BringToFront();
    virtual void SetSkin();
    virtual CTextLine GetTooltip(const CGuiObject* widget) const;
    // With the area run by the AI, only the mode arrows and the close
    // button take input.
    virtual void UpdateAutomationLock();

    void OnModeArrowLeft();
    void OnModeArrowRight();
    void OnCloseButton();

    int GetArea() const { return m_area; }
    CFixedWindow* GetMainWindow() const { return m_mainWindow; }
    CFixedWindow* GetTopColorWindow() const { return m_topColorWindow; }

protected:
    TInGameViewOwner& GetOwner() const { return *m_owner; }
    // Every button and check box of the main window but its icons.
    void EnableControls(bool enabled);

private:
    void CreateWindows(const CString& mainWindowType, const CString& topColorWindowType);
    void BindControls();
    void UpdateAutomationSetting();
    // The local player's value for the area: 0 or 1; any other value
    // counts as 0.
    int GetAutomation() const;
    void PostAutomation(int value);
    void CloseWindows();

    CButtonObserverGlue<CCountryView> m_leftGlue;
    CButtonObserverGlue<CCountryView> m_rightGlue;
    int m_area;
    CButtonObserverGlue<CCountryView> m_closeGlue;
    CFixedWindow* m_mainWindow = nullptr;
    CFixedWindow* m_topColorWindow = nullptr;
    TInGameViewOwner* m_owner;
};

// The text of an automation value: "OPT_NORMAL" for 0, "OPT_AICONTROL"
// for 1, nothing for any other.
CString GetAutomationText(int value);

// The layout file that defines the window type, for the reload dispatcher;
// empty when the type is unknown.
CString GetLayoutFileOf(const TInGameViewOwner& owner, const CString& windowType);
