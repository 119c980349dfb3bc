/*
 * Gives numbers their ordinal suffix key and looks for a free generated name; the simple search is
 * the resumable one begun at 1, with an in-use test that is constantly false because it drops
 * nextStart.
 */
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
    return FindGeneratedNameFrom(render, isTaken, [](const CString&) { return false; }, 1).name;
}

CGeneratedName FindGeneratedNameFrom(const std::function<CString(int)>& render,
                                     const std::function<bool(const CString&)>& isTaken,
                                     const std::function<bool(const CString&)>& isInUse, int first)
{
    CGeneratedName found{CString(), first};
    bool inUseSoFar = true;
    // Rendering the name below first lets even the first pass notice a text that no longer
    // changes.
    CString previous = first > 1 ? render(first - 1) : CString();
    for (int number = first;; ++number) {
        CString name = render(number);
        if (!isTaken(name) || (number > 1 && name == previous)) {
            found.name = name;
            return found;
        }
        // One taken name that is not in use freezes nextStart: with 1 and 2 in use, 3 merely taken
        // and 4 in use, it stays 3.
        inUseSoFar = inUseSoFar && isInUse(name);
        if (inUseSoFar)
            found.nextStart = number + 1;
        previous = name;
    }
}
