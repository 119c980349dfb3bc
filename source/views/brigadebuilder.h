#pragma once

#include "source/views/standinbuilder.h"

// The production screen's brigade builder, for now only its window.
class CBrigadeBuilder : public CStandInBuilder
{
public:
    explicit CBrigadeBuilder(TInGameViewOwner& owner) : CStandInBuilder(owner, CString("brigade_builder_window")) {}
};
