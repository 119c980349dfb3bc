#include "source/views/widgetstate.h"

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/icon.h"

// An icon is a button that takes no input: it keeps its look.
void SetWidgetEnabled(CGuiObject* widget, bool enabled)
{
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
