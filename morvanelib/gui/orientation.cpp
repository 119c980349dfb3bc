/*
 * Turns an orientation word into its number, and a number into the offset it adds inside a parent
 * area.
 */
#include "morvanelib/gui/orientation.h"

#include <cstring>

#include "morvanelib/core/string.h"
#include "morvanelib/tokens/tokenreader.h"

int GetOrientationNumber(const CString& word)
{
    // The index found is returned as the number, so the order here must match EOrientation.
    static const char* const kWords[] = {"UPPER_LEFT", "UPPER_RIGHT", "LOWER_LEFT", "LOWER_RIGHT",
                                         "CENTER",     "CENTER_UP",   "CENTER_DOWN"};
    for (int number = 0; number < static_cast<int>(std::size(kWords)); ++number)
    {
        if (std::strcmp(word.GetCharPtr(), kWords[number]) == 0)
            return number;
    }
    return kOrientationUpperLeft;
}

void ReadOrientationNumber(CTokenReader& reader, int& orientation)
{
    CString word;
    reader.ReadString(word);
    // Overwrites the previous value even for an unknown word, which yields kOrientationUpperLeft.
    orientation = GetOrientationNumber(word);
}

CPoint<int> GetOrientationOffset(int orientation, int width, int height)
{
    switch (orientation)
    {
    case kOrientationUpperRight:
        return {width, 0};
    case kOrientationLowerLeft:
        return {0, height};
    case kOrientationLowerRight:
        return {width, height};
    case kOrientationCenter:
        // Integer division: an area of 101 by 50 gives (50, 25).
        return {width / 2, height / 2};
    case kOrientationCenterUp:
        return {width / 2, 0};
    case kOrientationCenterDown:
        return {width / 2, height};
    default:
        return {0, 0};
    }
}
