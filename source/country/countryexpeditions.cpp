#include "morvanelib/core/sourcelocation.h"
#include "source/app/messagehandler.h"
#include "source/common/localisedtext.h"
#include "source/country/country.h"
#include "source/country/countryunits.h"
#include "source/game/gamestate.h"
#include "source/units/unit.h"

namespace
{

CUnit* FirstDueExpedition(const CList<CUnit*>& units, const CKovDate& today)
{
    for (const auto* node = units.GetHead(); node; node = node->next) {
        // A force whose lender is gone stays: it must not hold up the others.
        if (node->value->IsExpeditionary() && node->value->GetExpeditionaryDate() < today &&
            node->value->GetExpeditionaryOwner().GetCountry() != nullptr)
            return node->value;
    }
    return nullptr;
}

} // namespace

// Two forces due on one day go home on two days. Each force's own daily step
// runs in the game state's unit pass.
void CCountry::UpdateUnitsAndReturnExpeditions(const CKovDate& today)
{
    CUnit* due = FirstDueExpedition(m_units, today);
    if (due == nullptr || !(due->GetOwner() == m_tag))
        return;
    const CCountryTag origin = due->GetExpeditionaryOwner();
    HandOverUnitTree(*due, origin, false);
    const CCountryTag& player = GetCurrentGameState().GetPlayerCountry();
    if (player.IsNull() || !(player == m_tag || player == origin))
        return;
    CMessageHandler::GetInstance().ShowUnitMessageOfType(
        player == m_tag ? "EXPRETURNEDWE" : "EXPRETURNED", *due, m_tag, origin,
        {{"ACTOR", m_tag.GetName()},
         {"RECIPIENT", origin.GetName()},
         {"MESSENGER", GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "MESSAGE_HEAD_CHAN")},
         {"NAME", due->GetName()}});
}
