#pragma once

#include <cstdint>

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/string.h"

class CFixedWindow;
class CIcon;

// The widgets the combat window and its rows look up by name; each helper
// does nothing for a window or widget that is missing.
CIcon* FindIcon(const CFixedWindow* window, const char* name);
// The icon's value: a bar's whole percent or a strip's frame.
void SetIconValue(CIcon* icon, int value);
// The value last given; 0 for a missing icon.
int GetIconValue(const CIcon* icon);
void SetInstantText(const CFixedWindow* window, const char* name, const CString& text);
void SetBoxText(const CFixedWindow* window, const char* name, const CString& text);

// The whole percent of a fixed-point fraction held in its raw form: raw x
// 100000 / 1000 in 64 bits, then / 1000 with the fraction dropped.
int WholePercentOfRaw(std::int64_t raw);
inline int WholePercent(CFixedPoint fraction)
{
    return WholePercentOfRaw(fraction.GetRaw());
}
