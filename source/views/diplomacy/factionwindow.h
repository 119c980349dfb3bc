#pragma once

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/observerglue.h"
#include "source/economy/faction.h"

class CContinent;

// The faction of a key among the game's factions; null when none has it.
CFaction* FindFactionOfKey(const CString& key);

// A faction's window in a view T: a click on its symbol, or on the big
// button of a sort window, lists the faction's members through the view's
// ShowFaction. It keeps the faction's key, not the faction, and looks the
// faction up on use. The view removes the window before deleting this.
template <typename T>
class CFactionWindow
{
public:
    CFactionWindow(const CFaction& faction, CFixedWindow* window, T* view)
        : m_key(faction.GetTag()), m_window(window), m_view(view), m_glue(this, &CFactionWindow::OnClick)
    {
        TButton* button = window->GetButton("faction_symbol_button");
        if (button == nullptr)
            button = window->GetButton("faction_symbol_big_button");
        if (button != nullptr)
            button->AddObserver(&m_glue);
    }
    CFactionWindow(const CFactionWindow&) = delete;
    CFactionWindow& operator=(const CFactionWindow&) = delete;

    void OnClick()
    {
        if (CFaction* faction = GetFaction())
            m_view->ShowFaction(faction);
    }

    CFaction* GetFaction() const { return FindFactionOfKey(m_key); }
    const CString& GetKey() const { return m_key; }
    CFixedWindow* GetWindow() const { return m_window; }

private:
    CString m_key;
    CFixedWindow* m_window;
    T* m_view;
    CButtonObserverGlue<CFactionWindow> m_glue;
};

// A continent's button in a view T: a click lists the countries whose
// capital lies on it through the view's ShowContinent.
template <typename T>
class CContinentButtonContainer
{
public:
    CContinentButtonContainer(CContinent* continent, TButton* button, T* view)
        : m_continent(continent), m_glue(this, &CContinentButtonContainer::OnClick), m_button(button), m_view(view)
    {
        button->AddObserver(&m_glue);
    }
    CContinentButtonContainer(const CContinentButtonContainer&) = delete;
    CContinentButtonContainer& operator=(const CContinentButtonContainer&) = delete;

    void OnClick() { m_view->ShowContinent(m_continent); }
    TButton* GetButton() const { return m_button; }

private:
    CContinent* m_continent;
    CButtonObserverGlue<CContinentButtonContainer> m_glue;
    TButton* m_button;
    T* m_view;
};
