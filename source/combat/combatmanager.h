#pragma once

#include "morvanelib/core/list.h"
#include "morvanelib/tokens/persistent.h"

class CCombat;
class CCountry;
class CKovIdler;
class CProvince;
class CUnit;

// The running battles, bombing raids first in the order they were made,
// then the other battles in order of creation; the order of the hourly
// update. Saved as the game state's "combat" block.
class CCombatManager : public CPersistent
{
public:
    CCombatManager() = default;
    CCombatManager(const CCombatManager&) = delete;
    CCombatManager& operator=(const CCombatManager&) = delete;
    ~CCombatManager() override;

    void WriteFields(CTokenWriter& writer) override;
    // A battle's keyword makes and reads the battle; any other key is
    // passed over.
    void ReadField(CTokenReader& reader, int key) override;

    // Deletes every battle without ending it: the world is being reset.
    void Clear();
    void Reset() { Clear(); }
    const CList<CCombat*>& GetCombats() const { return m_combats; }

    // Makes a battle of the kind (1 to 6) with its first two units and the
    // units of the province that can join; null for another kind.
    CCombat* CreateCombat(CProvince& province, int kind, CUnit& attacker, CUnit* defender);
    // The kind of the province's battle the unit joined; 0 for none.
    int JoinExistingBattle(CProvince& province, CUnit& unit);
    // The kind of the battle the unit fights in the province, made when the
    // province has none of the kind; 0 for none. No air battle is made
    // until air combat comes.
    int StartBattle(CProvince& province, CUnit& unit);
    // The kind of the raid (4 to 6) the air group starts over the province:
    // on the province itself or on its first unit the mission strikes; a
    // raid already there is not doubled. 0 for none.
    int StartBombing(CProvince& province, CUnit& unit);
    // The kind of the province's raid the unit joined; 0 for none.
    int JoinBombingRaid(CProvince& province, CUnit& unit);
    // The naval search: whether the fleet finds the target fleet.
    static bool GetAttackOdds(const CUnit& unit, const CUnit& target);
    // The unit arrives in or stands in the province: it joins or starts a
    // battle there, and an army alone with no enemy takes the province.
    void EngageUnitsInProvince(CUnit& unit, CProvince* province);
    // Ends, unlinks and deletes the battle.
    void RemoveBattle(CCombat* battle);
    // Removes the battle; the province's units then engage again, each once.
    void EndAndReengage(CCombat* battle);
    // Starts the new battles and fights an hour of each, battles made
    // meanwhile waiting for the next hour.
    void HourlyCombatUpdate();
    // After the country's wars or alliances changed: battles no longer
    // valid end, and the country's idle units engage where they stand.
    void ReevaluateCombatsOfCountry(CCountry* country);
    // Every unit of the country neither fighting nor retreating engages
    // where it stands.
    void EngageIdleUnits(CCountry& country);

private:
    void Add(CCombat* battle);
    void Occupy(CUnit& unit, CProvince& province);

    CList<CCombat*> m_combats;
};

// The hour's battle step of the game state's manager.
void HourlyCombatUpdate(CKovIdler* idler);
