/*
 * Points an icon at the picture of a country's faction, or force-hides it when the country is
 * null, has no faction or has the null faction.
 */
#include "source/views/factionsymbol.h"

#include "morvanelib/graphics/graphicalobject.h"
#include "morvanelib/gui/icon.h"
#include "source/country/country.h"
#include "source/economy/faction.h"

void ShowFactionSymbol(CIcon& symbol, const CCountry* country)
{
    const CFaction* faction = country != nullptr ? country->GetFaction() : nullptr;
    if (faction == nullptr || faction == GetNullFaction()) {
        symbol.ForceHide();
        return;
    }
    // Lifts the hiding left by an earlier call, so one icon can serve country after country.
    symbol.ReleaseForceHide();
    if (CGraphicalObject* object = symbol.GetGraphicalObject())
        object->SetFrame(static_cast<short>(faction->GetIcon()));
}
