#pragma once

#include "morvanelib/core/string.h"
#include "source/script/effect.h"

// A flag named by the value, set or cleared on the scope's own country or
// on the game. Flags have no description line and merge with nothing.
class CFlagEffect : public CEffect
{
public:
    void HandleValue(const CToken& value) override;
    const CString& GetName() const { return m_name; }

protected:
    CString m_name;
};

// "set_country_flag"
class CSetCountryFlagEffect final : public CFlagEffect
{
public:
    void Execute(CEventScope& scope, int argument) override;
    const char* GetClassName() const override { return "CSetCountryFlagEffect"; }
};

// "clr_country_flag"
class CClrCountryFlagEffect final : public CFlagEffect
{
public:
    void Execute(CEventScope& scope, int argument) override;
    const char* GetClassName() const override { return "CClrCountryFlagEffect"; }
};

// "set_global_flag"
class CSetGlobalFlagEffect final : public CFlagEffect
{
public:
    void Execute(CEventScope& scope, int argument) override;
    const char* GetClassName() const override { return "CSetGlobalFlagEffect"; }
};

// "clr_global_flag"
class CClrGlobalFlagEffect final : public CFlagEffect
{
public:
    void Execute(CEventScope& scope, int argument) override;
    const char* GetClassName() const override { return "CClrGlobalFlagEffect"; }
};
