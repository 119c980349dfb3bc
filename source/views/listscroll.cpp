/*
 * The read and the write pair up around a rebuild: a list without a scrollbar yields the sentinel,
 * which the write then ignores.
 */
#include "source/views/listscroll.h"

#include "morvanelib/gui/scrollbar.h"
#include "morvanelib/gui/scrolllistbox.h"

float GetScrollValue(const CScrollListbox& list)
{
    const CScrollbar* scrollbar = list.GetScrollbar();
    return scrollbar != nullptr ? scrollbar->GetValue() : kNoScrollValue;
}

void SetScrollValue(CScrollListbox& list, float value)
{
    CScrollbar* scrollbar = list.GetScrollbar();
    if (scrollbar != nullptr && value > kNoScrollValue)
        scrollbar->SetValue(value, true);
}
