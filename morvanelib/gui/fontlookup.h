#pragma once

class CFont;
class CGraphics;
class CString;

// The graphics object's font of that name. A name it does not know (or no
// graphics object) gives the fallback font, and the name is logged once.
CFont& FindFontOrFallback(CGraphics* graphics, const CString& name);
