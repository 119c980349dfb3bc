/*
 * Asks the graphics object for a font by name and otherwise hands out one static fallback shared
 * by all callers, so the result is a reference nobody has to free.
 */
#include "morvanelib/gui/fontlookup.h"

#include <set>
#include <string>

#include "morvanelib/graphics/fixedmetricsfont.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"

CFont& FindFontOrFallback(CGraphics* graphics, const CString& name)
{
    if (graphics)
    {
        // A font whose class does not derive from CFont fails this cast and counts as unknown.
        if (auto* font = dynamic_cast<CFont*>(graphics->GetFont(name)))
            return *font;
    }
    static CFixedMetricsFont fallback;
    static std::set<std::string> logged;
    if (logged.insert(name.GetString()).second)
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Unknown font " << name << ", the fallback font is used\n";
    return fallback;
}
