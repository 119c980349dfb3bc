#pragma once

#include <stdexcept>
#include <string>

#include "morvanelib/gui/fixedwindow.h"
#include "source/views/unitviewbaseentry.h"

// The named widget of a unit row's window; a missing one ends the test.
inline const CGuiObject& Widget(const CStandardlistboxItem& row, const char* name)
{
    const CGuiObject* widget = row.GetWindow()->FindChild(name);
    if (widget == nullptr)
        throw std::runtime_error(name);
    return *widget;
}

inline std::string Tooltip(const CUnitViewBaseEntry& row, const char* name)
{
    return row.GetTooltip(&Widget(row, name)).text.GetString();
}
