// The battle as the player selects it on the map.
#include "morvanelib/core/sourcelocation.h"
#include "source/app/kovidler.h"
#include "source/combat/combat.h"
#include "source/common/localisedtext.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/units/unit.h"

void CCombat::OnSelect(CSelection&)
{
    // Selection goes through the current idler; while there is none, selecting the battle has no
    // effect.
    if (CKovIdler* idler = GetCurrentIdler())
        idler->SelectAndShowCombat(this);
}

void CCombat::OnDeselect()
{
    if (CKovIdler* idler = GetCurrentIdler())
        idler->CloseCombatView(*this);
}

void CCombat::ShowOrders(CProvince* province, int modifier)
{
    const CCountryTag& player = GetCurrentGameState().GetPlayerCountry();
    // The attacker's side is tried first, and the first side that counts the player's country ends
    // the search. Allied units on that side are passed over, and a player with no part in the
    // battle sees no orders.
    for (const CCombatant* side : {GetAttacker(), GetDefender()}) {
        if (side == nullptr || !side->GetCountries().Contains(player))
            continue;
        for (const auto* node = side->GetUnits().GetHead(); node; node = node->next) {
            if (node->value->GetOwner() == player)
                node->value->ShowOrders(province, modifier);
        }
        return;
    }
}
