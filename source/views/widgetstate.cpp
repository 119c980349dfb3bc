/*
 * Looks up, switches and fills the widgets of a window on behalf of the views, so that a layout
 * lacking a widget does not stop them. The button functions take a missing window or button in
 * silence, while RequireWidget reports a lack.
 */
#include "source/views/widgetstate.h"

#include <set>
#include <string>

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "source/views/windowtext.h"

// An icon is a button that takes no input: it keeps its look.
void SetWidgetEnabled(CGuiObject* widget, bool enabled)
{
    // Tested before the button cast, which an icon would pass too.
    if (dynamic_cast<CIcon*>(widget) != nullptr)
        return;
    if (auto* button = dynamic_cast<TButton*>(widget))
        enabled ? button->Enable() : button->Disable();
    else if (auto* box = dynamic_cast<CCheckBox*>(widget))
        enabled ? box->Enable() : box->Disable();
}

void SetWidgetVisible(CGuiObject* widget, bool visible)
{
    if (widget == nullptr)
        return;
    if (visible)
        widget->Show();
    else
        widget->Hide();
}

bool SetWindowText(const CFixedWindow& window, const char* name, const CString& text)
{
    return CWindowText(&window, name).Set(text);
}

bool RequireWidget(const void* widget, const CString& windowType, const char* name)
{
    // Kept for the life of the program, so a view that is opened or refreshed again does not
    // repeat the line.
    static std::set<std::string> logged;
    if (widget != nullptr)
        return true;
    // The insertion succeeds only for a new pair, such as "unitpanel/org_bar", and only then is
    // the line written.
    if (logged.insert(windowType.GetString() + "/" + name).second)
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Layout " << windowType << " lacks " << name << "\n";
    return false;
}

void BindButton(CFixedWindow* window, const char* name, CButtonObserver& glue)
{
    if (TButton* button = window != nullptr ? window->GetButton(name) : nullptr)
        button->AddObserver(&glue);
}

void UnbindButton(CFixedWindow* window, const char* name, CButtonObserver& glue)
{
    if (TButton* button = window != nullptr ? window->GetButton(name) : nullptr)
        button->RemoveObserver(&glue);
}
