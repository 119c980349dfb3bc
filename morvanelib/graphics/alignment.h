#pragma once

class CTokenReader;

// Text alignment as the layout files store it.
enum EAlignment : int
{
    kAlignLeft = 0,
    kAlignRight = 1,
    kAlignCentre = 2,
};

// Reads the bare words left, right and centre into the alignment; any other
// value, a quoted "centre" among them, leaves it as it was.
void ReadAlignment(CTokenReader& reader, int& alignment);
