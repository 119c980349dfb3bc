#pragma once

#include "morvanelib/core/string.h"

class CGui;
class CGuiListbox;

// Appends the text to a chat log, one row of the row type per line as the
// row's "messagelogtext" box breaks it (its font, its width less a margin).
// Without the row type the text is one row.
void AppendChatLogRows(CGui& gui, CGuiListbox& log, const CString& rowType, const CString& text);
