#pragma once

#include "source/script/valuetriggers.h"

class CCountry;

// How a country value trigger shows its value on its line.
enum ECountryValueShown
{
    kShownOneDecimal,      // text, the value with one decimal
    kShownPercent,         // text, the value with one decimal and a percent sign
    kShownShareAsPercent,  // text, the share x 100 with one decimal and a percent sign
    kShownAsTextVariable,  // the key's text with $VALUE$ set to the value
    kShownWhole,           // text, the value as a whole number
    kShownShareThenPercent,  // text, the share x 100 with one decimal, then a percent sign after the colour
    kShownShareOfCountry,  // the key's text with $COUNTRY$ and $VALUE$, the share x 100 with one decimal
};

// One keyword of a number of the scope's own country.
struct CCountryValueKeyword
{
    const char* className;
    // The number, or false when the country gives none.
    bool (*read)(CCountry& country, CFixedPoint& value);
    const char* key;
    const char* negatedKey;
    ECountryValueShown shown;
    // A count: the value is cut to a whole number before the comparison.
    bool isCount = false;
};

// A number of the scope's own country is at least the value; a scope
// without a country fails. One class serves every such keyword; its row
// tells which.
class CCountryValueTrigger final : public CValueTrigger
{
public:
    explicit CCountryValueTrigger(const CCountryValueKeyword& keyword) : m_keyword(keyword) {}

    bool IsTrue(CEventScope& scope) override;
    CString GetDescription(CEventScope& scope, bool negated, int indent) override;
    const char* GetClassName() const override { return m_keyword.className; }

private:
    const CCountryValueKeyword& m_keyword;
};

// The trigger of the class name, or none when no country value keyword
// makes that class.
CTrigger* MakeCountryValueTrigger(const char* className);
