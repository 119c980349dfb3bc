/*
 * Finds which ideology's slice of a pie chart lies under the pointer and formats an ideology's
 * share as text.
 */
#include "source/views/ideologyslice.h"

#include "morvanelib/graphics/piechart.h"
#include "source/common/colourmark.h"
#include "source/economy/ideology.h"

const CIdeology* FindIdeologySlice(const CPieChart& chart, CPoint<int> pointer, int& share)
{
    int slice = 0;
    // Slice 0 is database item 1, so with five items slice 3 gives item 4 and slice 4 gives null.
    if (!chart.HitTest(static_cast<float>(pointer.x), static_cast<float>(pointer.y), slice, share) ||
        slice + 1 >= GetIdeologyDataBase().GetItems().GetSize())
        return nullptr;
    return GetIdeologyDataBase().GetItems().GetAt(slice + 1);
}

CString MakeIdeologyShareText(const CIdeology& ideology, const CCountryTag& country, int share)
{
    return ideology.GetFullName(country) + " - " + kColourNeutral + CString::FromInt(share) + "%" + kColourEnd;
}
