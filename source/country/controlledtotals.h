#pragma once

#include "morvanelib/core/list.h"
#include "source/modifiers/modifier.h"

class CCountryTag;

// The modifier totals of the provinces a country controls, summed for its
// national modifier three times a day. The sum stands until the list changes,
// or one of its provinces changes its totals or its controller: those mark it
// stale. It is kept only while every listed province names the country as
// its controller, the one whose mark reaches it.
class CControlledTotals
{
public:
    CControlledTotals() = default;
    CControlledTotals(const CControlledTotals&) = delete;
    CControlledTotals& operator=(const CControlledTotals&) = delete;

    void MarkStale() { m_stale = true; }
    // Adds the totals of the provinces as sources of the national modifier,
    // in the list's order.
    void AddTo(CModifier& national, const CList<int>& provinces, const CCountryTag& controller);

private:
    void Rebuild(const CList<int>& provinces, const CCountryTag& controller);

    // Its sources are the provinces' totals.
    CModifier m_sum;
    bool m_stale = true;
};
