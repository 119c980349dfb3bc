#include "source/units/unitname.h"

const char* GetOrdinalSuffixKey(int number)
{
    if (number >= 11 && number <= 13)
        return "TH";
    switch (number % 10) {
    case 1:
        return "ST";
    case 2:
        return "ND";
    case 3:
        return "RD";
    default:
        return "TH";
    }
}

CString FindGeneratedName(const std::function<CString(int)>& render,
                          const std::function<bool(const CString&)>& isTaken)
{
    CString previous;
    for (int number = 1;; ++number) {
        CString name = render(number);
        if (!isTaken(name) || (number > 1 && name == previous))
            return name;
        previous = name;
    }
}
