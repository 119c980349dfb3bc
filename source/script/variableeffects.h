#pragma once

#include "source/script/effect.h"
#include "source/script/variablekeys.h"

// A variable of the scope's own country, named by "which" and changed by
// "value"; a scope without a country changes nothing. No description line.
class CVariableEffect : public CEffect
{
public:
    void HandleToken(CTokenReader& reader, int key) override { m_keys.HandleToken(reader, key); }

protected:
    CVariableKeys m_keys;
};

// "set_variable"
class CSetVariableEffect final : public CVariableEffect
{
public:
    void Execute(CEventScope& scope, int argument) override;
    const char* GetClassName() const override { return "CSetVariableEffect"; }
};

// "change_variable": adds the value; a sum beyond 32 bits of thousandths
// stops at the bound.
class CChangeVariableEffect final : public CVariableEffect
{
public:
    void Execute(CEventScope& scope, int argument) override;
    const char* GetClassName() const override { return "CChangeVariableEffect"; }
};
