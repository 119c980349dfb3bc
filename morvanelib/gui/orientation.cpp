#include "morvanelib/gui/orientation.h"

#include <cstring>

#include "morvanelib/core/string.h"
#include "morvanelib/tokens/tokenreader.h"

int GetOrientationNumber(const CString& word)
{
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
    orientation = GetOrientationNumber(word);
}
