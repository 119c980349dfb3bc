#include "source/script/flageffects.h"

#include "morvanelib/tokens/token.h"
#include "source/config/flags.h"
#include "source/country/country.h"
#include "source/country/countrytag.h"
#include "source/game/gamestate.h"
#include "source/script/eventscope.h"

namespace
{

// The flags of the scope's own country; a scope without a country changes
// none, as the null country is nobody's.
CFlags* FindCountryFlags(const CEventScope& scope)
{
    CCountry* country = CountryOf(scope.GetOwnCountry());
    return country ? &country->GetFlags() : nullptr;
}

} // namespace

void CFlagEffect::HandleValue(const CToken& value)
{
    m_name = value.text;
}

void CSetCountryFlagEffect::Execute(CEventScope& scope, int)
{
    if (CFlags* flags = FindCountryFlags(scope))
        flags->SetFlag(m_name);
}

void CClrCountryFlagEffect::Execute(CEventScope& scope, int)
{
    if (CFlags* flags = FindCountryFlags(scope))
        flags->ClrFlag(m_name);
}

void CSetGlobalFlagEffect::Execute(CEventScope&, int)
{
    GetCurrentGameState().GetFlags().SetFlag(m_name);
}

void CClrGlobalFlagEffect::Execute(CEventScope&, int)
{
    GetCurrentGameState().GetFlags().ClrFlag(m_name);
}
