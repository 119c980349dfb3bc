#pragma once

#include "source/views/standinbuilder.h"

// The production screen's division designer, for now only its window.
class CDivisionDesigner : public CStandInBuilder
{
public:
    explicit CDivisionDesigner(TInGameViewOwner& owner) : CStandInBuilder(owner, CString("division_designer")) {}
};
