#pragma once

#include "source/script/valuetriggers.h"

// "has_country_flag": the scope's own country has the flag named.
class CHasCountryFlagTrigger final : public CStringTrigger
{
public:
    bool IsTrue(CEventScope& scope) override;
    const char* GetClassName() const override { return "CHasCountryFlagTrigger"; }
};
