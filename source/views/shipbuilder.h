#pragma once

#include "source/views/standinbuilder.h"

// The production screen's ship builder, for now only its window.
class CShipBuilder : public CStandInBuilder
{
public:
    explicit CShipBuilder(TInGameViewOwner& owner) : CStandInBuilder(owner, CString("ship_builder_window")) {}
};
