#pragma once

#include "morvanelib/core/string.h"
#include "source/script/effect.h"

class CStaticModifier;

// Whether a modifier effect puts or takes its modifier, and where: the scope's province
// or the scope's own country.
struct CModifierHolderKeyword
{
    const char* className;
    bool adds;
    bool onProvince;
};

// "add_province_modifier" and "add_country_modifier": a block naming the
// modifier and its days. A holder that has it already keeps it as it is.
// Days past the game's end end with the game; negative days never end.
class CAddModifierEffect final : public CEffect
{
public:
    explicit CAddModifierEffect(const CModifierHolderKeyword& keyword) : m_keyword(keyword) {}

    void HandleToken(CTokenReader& reader, int key) override;
    void Execute(CEventScope& scope, int argument) override;
    CString GetDescription(CEventScope& scope, const CString& prefix, int extra) override;
    const char* GetClassName() const override { return m_keyword.className; }

private:
    bool CanAdd(const CEventScope& scope) const;
    // The days the modifier is given, kept within the game.
    int GetDays() const;

    const CModifierHolderKeyword& m_keyword;
    int m_duration = 0;
    const CStaticModifier* m_modifier = nullptr;
};

// "remove_province_modifier" and "remove_country_modifier": every timed
// modifier of the one named goes.
class CRemoveModifierEffect final : public CEffect
{
public:
    explicit CRemoveModifierEffect(const CModifierHolderKeyword& keyword) : m_keyword(keyword) {}

    void ReadValue(CTokenReader& reader) override;
    void Execute(CEventScope& scope, int argument) override;
    CString GetDescription(CEventScope& scope, const CString& prefix, int extra) override;
    const char* GetClassName() const override { return m_keyword.className; }

private:
    const CModifierHolderKeyword& m_keyword;
    const CStaticModifier* m_modifier = nullptr;
};

// The effect of the class name, or none when no modifier keyword makes that
// class.
CEffect* MakeModifierEffect(const char* className);
