#pragma once

class CGuiObject;

// Enables or disables a button or a check box; any other widget, and none,
// stays as it is.
void SetWidgetEnabled(CGuiObject* widget, bool enabled);

// Shows or hides a widget; none is left alone.
void SetWidgetVisible(CGuiObject* widget, bool visible);
