#pragma once

#include <cstddef>
#include <cstring>

#include "morvanelib/core/string.h"

class CInternationalizedText;

// The texts of conditions and effects.
// A key's text in the player's language.
CString GetScriptText(const char* key);
// A key's text to fill with variables, then to render.
CInternationalizedText GetScriptTemplate(const char* key);
CString RenderScriptText(CInternationalizedText& text);
// A name or number between the yellow and the closing colour marks.
CString Highlighted(const CString& text);

// The row of a keyword table whose class name is the name; null when none.
template <class TRow, std::size_t N>
const TRow* FindRowOfClass(const TRow (&rows)[N], const char* className)
{
    for (const TRow& row : rows) {
        if (std::strcmp(row.className, className) == 0)
            return &row;
    }
    return nullptr;
}
