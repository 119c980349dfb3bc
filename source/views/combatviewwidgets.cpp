/*
 * Finds widgets by name and sets or reads their values, passing over missing ones so that callers
 * need no checks, and turns raw fixed-point fractions into whole percents.
 */
#include "source/views/combatviewwidgets.h"

#include "morvanelib/graphics/graphicalobject.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/gui/instanttextbox.h"
#include "morvanelib/gui/textbox.h"

CIcon* FindIcon(const CFixedWindow* window, const char* name)
{
    return window ? window->GetIcon(name) : nullptr;
}

// A progress bar takes the percent as its frame, a strip shows the frame.
void SetIconValue(CIcon* icon, int value)
{
    // The frame is a short, so larger values would not survive the cast.
    if (CGraphicalObject* object = icon ? icon->GetGraphicalObject() : nullptr)
        object->SetFrame(static_cast<short>(value));
}

int GetIconValue(const CIcon* icon)
{
    const CGraphicalObject* object = icon ? icon->GetGraphicalObject() : nullptr;
    return object ? object->GetFrame() : 0;
}

void SetInstantText(const CFixedWindow* window, const char* name, const CString& text)
{
    if (CInstantTextBox* box = window ? window->GetInstantTextBox(name) : nullptr)
        box->SetText(text);
}

void SetBoxText(const CFixedWindow* window, const char* name, const CString& text)
{
    if (CTextBox* box = window ? window->GetTextBox(name) : nullptr)
        box->SetText(text);
}

int WholePercentOfRaw(std::int64_t raw)
{
    // Multiplying first keeps the digits until the last division: raw 455 becomes 45500000, then
    // 45500, then 45.
    return static_cast<int>(raw * 100000 / 1000 / 1000);
}
