/*
 * Ties one named button of a list row to the row's own click handler for as long as the row lives.
 * The constructor attaches the row's glue to the button and the destructor detaches it, both
 * finding the button through GetButton. The display helpers look their widgets up by name at each
 * call and accept a row that has no window.
 */
#include "source/views/buttonrow.h"

#include "morvanelib/graphics/graphicalobject.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/gui/windowtype.h"
#include "source/views/widgetstate.h"

// The row keeps the pointer to the button's name, not a copy of the characters, so the name must
// outlive the row, as a string literal does.
CButtonRow::CButtonRow(CGui* gui, const CString& windowType, const char* button)
    : CStandardlistboxItem(gui, nullptr, windowType), m_button(button), m_glue(this, &CButtonRow::Clicked)
{
    TButton* bound = GetButton();
    if (GetWindow() != nullptr && RequireWidget(bound, windowType, button))
        bound->AddObserver(&m_glue);
}

CButtonRow::~CButtonRow()
{
    // The glue is a member of this row, so the button has to let go of it before the members are
    // destroyed.
    if (TButton* bound = GetButton())
        bound->RemoveObserver(&m_glue);
}

TButton* CButtonRow::GetButton() const
{
    return GetWindow() != nullptr ? GetWindow()->GetButton(m_button) : nullptr;
}

bool CButtonRow::IsWidget(const CGuiObject* widget, const char* name) const
{
    return widget != nullptr && GetWindow() != nullptr && GetWindow()->FindChild(name) == widget;
}

bool CButtonRow::OwnsWidget(const CGuiObject* widget) const
{
    return widget != nullptr && Owns(widget);
}

void CButtonRow::SetText(const char* box, const CString& text) const
{
    const CFixedWindow* window = GetWindow();
    // The window pointer only stands for success here: when the text cannot be set, null goes to
    // RequireWidget in its place.
    if (window != nullptr)
        RequireWidget(SetWindowText(*window, box, text) ? window : nullptr, window->GetWindowType()->GetName(), box);
}

void CButtonRow::ShowFlag(const char* button, int countryIndex) const
{
    const TButton* flag = GetWindow() != nullptr ? GetWindow()->GetButton(button) : nullptr;
    CGraphicalObject* object = flag != nullptr ? flag->GetGraphicalObject() : nullptr;
    if (object != nullptr)
        object->SetCountry(countryIndex);
}

void CButtonRow::MarkCurrent(bool current) const
{
    // The name picked is the one to hide, so a current row loses possible_indicator.
    CIcon* hidden = GetWindow() != nullptr ? GetWindow()->GetIcon(current ? "possible_indicator" : "current_indicator")
                                           : nullptr;
    if (hidden != nullptr)
        hidden->ForceHide();
}
