/*
 * Walks the bombing combats in list order and ties each unit to the first one that lists it,
 * taking it off the side of any later one.
 */
#include "source/game/gamestate.h"

#include <set>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "source/combat/combat.h"
#include "source/units/unit.h"

void CCurrentGameState::KeepUnitsInOneRaid()
{
    std::set<const CUnit*> raiding;
    for (const auto* node = GetCombatManager().GetCombats().GetHead(); node; node = node->next) {
        CCombat* raid = node->value;
        if (node->deleted || !raid->IsBombing())
            continue;
        for (CCombatant* side : {raid->GetAttacker(), raid->GetDefender()}) {
            // Units to drop are gathered first, because removing them at once would change the
            // list being walked.
            std::vector<CUnit*> dropped;
            for (const auto* unitNode = side->GetUnits().GetHead(); unitNode; unitNode = unitNode->next) {
                CUnit* unit = unitNode->value;
                // The set spans both sides of all raids; insert reports true only the first time a
                // unit is seen.
                if (raiding.insert(unit).second)
                    unit->AddCombat(raid);
                else
                    dropped.push_back(unit);
            }
            for (CUnit* unit : dropped) {
                CLogStream(__FILE__, __LINE__, LOG_ERROR)
                    << "The unit " << unit->GetName() << " is in more than one raid; it stays in the first.\n";
                side->RemoveUnit(*unit, false);
            }
        }
    }
}
