#pragma once

#include "morvanelib/core/point.h"

class CString;

// The corner or edge of the parent area that a position is taken from.
enum EOrientation : int
{
    kOrientationUpperLeft = 0,
    kOrientationUpperRight = 1,
    kOrientationLowerLeft = 2,
    kOrientationLowerRight = 3,
    kOrientationCenter = 4,
    kOrientationCenterUp = 5,
    kOrientationCenterDown = 6,
};

// The number of an orientation word, compared exactly ("UPPER_LEFT" ...
// "CENTER_DOWN"); every other word gives the upper left corner.
int GetOrientationNumber(const CString& word);

// What the orientation adds to a position in an area of that size, the
// halves rounded toward zero; an unknown number adds nothing.
CPoint<int> GetOrientationOffset(int orientation, int width, int height);

class CTokenReader;

// Reads an orientation word and keeps only its number.
void ReadOrientationNumber(CTokenReader& reader, int& orientation);
