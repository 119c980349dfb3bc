#pragma once

#include "source/views/countryview.h"

// A country view with nothing of its own yet: the base's frame, close
// button and automation selector. It stands for each of the five views
// until they come.
class CStandInCountryView : public CCountryView
{
public:
    using CCountryView::CCountryView;
    void Refresh() override {}
};
