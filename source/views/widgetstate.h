#pragma once

class CGuiObject;

// Enables or disables a button or a check box; any other widget, and none,
// stays as it is.
void SetWidgetEnabled(CGuiObject* widget, bool enabled);

// Shows or hides a widget; none is left alone.
void SetWidgetVisible(CGuiObject* widget, bool visible);

class CButtonObserver;
class CFixedWindow;
class CString;

// Adds the observer to the window's button of the name, or takes it off;
// a missing window or button is left alone.
void BindButton(CFixedWindow* window, const char* name, CButtonObserver& glue);
void UnbindButton(CFixedWindow* window, const char* name, CButtonObserver& glue);

// Sets the text of the window's instant text box of the name, else of its
// text box of the name; false when it has neither.
bool SetWindowText(const CFixedWindow& window, const char* name, const CString& text);

// True for a widget; for none logs once per window type and name that the
// layout lacks it.
bool RequireWidget(const void* widget, const CString& windowType, const char* name);
