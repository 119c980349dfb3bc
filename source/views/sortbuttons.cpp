/*
 * Connects the buttons of a sortable list to its CTypeListSort by widget name, both for presses
 * and for tooltips.
 */
#include "source/views/sortbuttons.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "source/common/localisedtext.h"
#include "source/views/typesort.h"

bool PressSortButton(CTypeListSort& sort, const CButton* button)
{
    // A null button is passed on as an empty name, so it takes the same path as any other name.
    const CString name = button != nullptr ? button->GetName() : CString();
    if (sort.Press(name))
        return true;
    CLogStream(__FILE__, __LINE__, LOG_ERROR) << "No sort for button " << name.GetString() << "\n";
    return false;
}

CTextLine GetSortTooltip(const CTypeListSort& sort, const CGuiObject* widget)
{
    CTextLine line;
    const CTypeSortButton* button = widget != nullptr ? sort.Find(widget->GetName()) : nullptr;
    if (button != nullptr) {
        // The button holds text keys, which are localised at each call.
        line.text = GetLocalisedText(CSourceLocation(__FILE__, __LINE__), button->title);
        line.second = GetLocalisedText(CSourceLocation(__FILE__, __LINE__), button->description);
    }
    return line;
}
