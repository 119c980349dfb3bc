#pragma once

#include "source/views/standinbuilder.h"

// The production screen's air wing builder, for now only its window.
class CAirBuilder : public CStandInBuilder
{
public:
    explicit CAirBuilder(TInGameViewOwner& owner) : CStandInBuilder(owner, CString("air_builder_window")) {}
};
