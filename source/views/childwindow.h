#pragma once

#include "morvanelib/lua/reloadableinterface.h"
#include "source/common/textline.h"

class CFixedWindow;
class TInGameViewOwner;

// A window of a screen made from one window type, hidden until shown and
// built again when its layout file is reloaded; the class binds its widgets
// each time the window is built.
class CChildWindow : public CReloadableInterface
{
public:
    CChildWindow(TInGameViewOwner& owner, const CString& windowType);
    ~CChildWindow() override;

    bool Reload() override;
    virtual void Show();
    virtual void Hide();
    bool IsVisible() const;
    CTextLine GetTooltip() const { return {}; }

    CFixedWindow* GetWindow() const { return m_window; }
    // A production builder's cancel button: the screen shows again.
    void OnBuilderCancel();

protected:
    // Makes the window, hidden, and binds it; the constructor of the class
    // calls it once its members are ready.
    void BuildWindow();
    virtual void BindWidgets(CFixedWindow& window) = 0;
    TInGameViewOwner& GetOwner() const { return *m_owner; }
    // Hides the window and brings the screen's panel back when it is closed.
    void ReturnToPanel(int panel);

private:
    TInGameViewOwner* m_owner;
    CString m_windowType;
    CFixedWindow* m_window = nullptr;
};
