#pragma once

#include "source/script/effect.h"

// "country_event": fires the event with that id for the scope's own
// country, in a new scope whose FROM is where the run began.
class CCountryEventEffect final : public CIntEffect
{
public:
    void Execute(CEventScope& scope, int argument) override;
    const char* GetClassName() const override { return "CCountryEventEffect"; }
};
