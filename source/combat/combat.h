#pragma once

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/list.h"
#include "morvanelib/tokens/persistent.h"
#include "source/combat/battlemodifierkinds.h"
#include "source/config/selectable.h"
#include "source/country/countrylist.h"
#include "source/game/ref.h"

class CCombat;
class CCombatEvent;
class CLeader;
class CProvince;
class CReferenceObject;
class CSubUnit;
class CTerrain;
class CUnit;

// The kinds of battle; a bombing raid is 4 to 6.
enum ECombatKind
{
    kCombatLand = 1,
    kCombatNaval = 2,
    kCombatAir = 3,
    kCombatGroundBombing = 4,
    kCombatLandBombing = 5,
    kCombatNavalBombing = 6,
};

// One side of a battle: its units and the countries they belong to.
class CCombatant : public CPersistent
{
public:
    CCombatant(CCombat& combat, bool attacker);
    CCombatant(const CCombatant&) = delete;
    CCombatant& operator=(const CCombatant&) = delete;

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

    virtual bool IsNavalSide() const { return false; }
    virtual bool IsAirSide() const { return false; }
    virtual void OnBattleEnd() {}
    // Organisation x strength of every sub-unit, weighted by its hour's
    // attack and defence factors.
    virtual CFixedPoint GetPower() const;
    // The unit joins once; its sub-units forget their targets.
    virtual void AddUnit(CUnit& unit);
    // The countries are rebuilt from the units left.
    virtual void RemoveUnit(CUnit& unit, bool destroyed);
    virtual void OnSubUnitDestroyed(CSubUnit&) {}
    virtual void Attack(CCombatant&) {}
    // Forced, without strength, or disorganised.
    virtual bool IsBeaten() const;
    // Every unit of the side can fight the unit.
    virtual bool CanEngage(const CUnit& unit) const;
    virtual void PrepareHour(CCombatant& enemy);
    // The terrain's and the unit's adjuster's value for this side, as a
    // battle modifier when not 0.
    void ApplyTerrain(CUnit& unit);
    virtual CFixedPoint GetOrganisation() const;
    virtual bool IsDisorganised() const;
    bool IsWavering() const;
    virtual bool HasFrontline() const { return true; }
    // The distinct provinces the side fights from.
    virtual int GetAttackDirectionCount() const { return 1; }
    // The unit leaves the side's own lists, not its units.
    virtual void RemoveFromLists(CUnit&) {}
    // The crossing, landing and fort modifiers of an attacking unit.
    virtual void ApplyUnitModifiers(CUnit&, CCombatant&) {}

    // The beaten unit leaves the battle and falls back, or is deleted when
    // it finds no way back.
    void RetreatUnit(CUnit& unit);
    void RetreatAll();
    // Visits each unit that is still on the side when its turn comes: a
    // visit may make units leave the battle.
    template <typename Visit>
    void ForEachStayingUnit(Visit visit)
    {
        const CList<CUnit*> units = m_units;
        for (const auto* node = units.GetHead(); node; node = node->next) {
            if (m_units.Contains(node->value))
                visit(*node->value);
        }
    }
    // Floats the text over the battle's province on the side's corner, for
    // the local player only.
    void ShowFloatingText(const CString& text) const;

    // The most skilled real leader of the side's units; the first on ties.
    CLeader* GetCommander() const;
    // Every country of the side gains in the technology category of the
    // name; nothing when none has it.
    void AddTechnologyGain(const CString& categoryName, CFixedPoint amount);
    // Every unit leaves the battle.
    void ReleaseUnits();
    // Applies the units' pending damage: the hour's casualties.
    CFixedPoint ApplyHourLosses();

    bool IsAttacker() const { return m_attacker; }
    CCombat& GetCombat() const { return m_combat; }
    const CList<CUnit*>& GetUnits() const { return m_units; }
    const CCountryList& GetCountries() const { return m_countries; }
    void AddCountry(const CCountryTag& tag);
    int GetDice() const { return m_dice; }
    void RollDice();
    CFixedPoint GetLosses() const { return m_losses; }
    CFixedPoint GetLossesOfType(int typeIndex) const;
    const std::vector<int>& GetSize() const { return m_size; }
    void SetBeaten() { m_beaten = true; }
    // The flag alone, not the strength and organisation tests.
    bool HasBeatenFlag() const { return m_beaten; }
    // The whole part of each sub-unit type's size, summed.
    int GetReportedStrength() const;
    // The whole losses; a side forced off the field loses what it still
    // had: a land side 100 x its strength, a naval side its ships, an air
    // side its wings.
    int GetReportedLoss(int kind) const;
    bool HasModifierFlag(int kind) const { return m_modifierFlags.at(kind); }
    const CList<CRef>& GetSunkShips() const { return m_sunkShips; }
    void AddSunkShip(CSubUnit& ship);

protected:
    // Applies the modifier to the unit and marks its kind for the hour.
    void AddModifier(CUnit& unit, int kind, CFixedPoint attack, CFixedPoint defence);
    // The same for one ship or wing.
    void AddModifier(CSubUnit& subUnit, int kind, CFixedPoint attack, CFixedPoint defence);
    void AddToSize(int typeIndex, int amount);
    // The targets of a read unit's sub-units, to set back once adding the
    // unit to the side has cleared them.
    using CSubUnitTargets = std::vector<std::pair<CSubUnit*, CReferenceObject*>>;
    static CSubUnitTargets GetSubUnitTargets(const CUnit& unit);
    static void RestoreSubUnitTargets(const CSubUnitTargets& targets);
    // Reads an integer list of exactly the values' count into them; another
    // count is logged with its line and refuses the save.
    static void ReadFixedCountList(CTokenReader& reader, std::vector<int>& values, const char* name,
                                   const char* entries);

private:
    void ReadUnit(CTokenReader& reader);
    void ReadSunkShip(CTokenReader& reader);
    void ReadDice(CTokenReader& reader);
    CFixedPoint ApplyLandLosses(CUnit& unit);

    std::array<bool, kBattleModifierKindCount> m_modifierFlags{};
    CList<CRef> m_sunkShips;
    bool m_attacker;
    CCombat& m_combat;
    CList<CUnit*> m_units;
    int m_dice = 0;
    CCountryList m_countries;
    std::vector<int> m_size;
    CFixedPoint m_losses;
    std::vector<CFixedPoint> m_lossesByType;
    bool m_beaten = false;
};

// A battle in one province between an attacking and a defending side. The
// player selects it on the map to see it in the combat window.
class CCombat : public CPersistent, public CSelectable
{
public:
    static constexpr int kSelectableType = 7;

    CCombat();
    CCombat(const CCombat&) = delete;
    CCombat& operator=(const CCombat&) = delete;
    // Every unit of both sides leaves the battle first.
    ~CCombat() override;

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    // Started, each unit told, registered with the province.
    void AfterRead() override;

    virtual void CreateCombatants();
    virtual bool IsBombing() const { return false; }
    // Both sides have countries, none at war within its side and each at
    // war with a country of the other side.
    virtual bool IsValid() const;
    virtual int GetTypeToken() const = 0;
    virtual int GetKind() const = 0;
    // Tells the local player that the battle began.
    virtual void Start();
    // Both sides let their units go; the province forgets the battle.
    virtual void End();
    // The province and every unit of both sides forget the battle, which
    // may then be deleted.
    void Unlink();
    // One combat hour; true when the battle ended.
    virtual bool HourlyRound();
    virtual void SetProvince(CProvince* province);
    // The attacker's part of both sides' power, each at least 0.001.
    virtual CFixedPoint GetAttackerShare() const;
    // A unit arriving while the battle runs takes the side whose units it
    // can all fight; refused when it could fight either or neither.
    virtual bool JoinUnit(CUnit& unit);

    // The selectable part (combatselection.cpp): the in-game screen shows
    // the selected battle and closes its window when it is deselected.
    int GetSelectableType() const override { return kSelectableType; }
    bool CanBeSelected() const override { return true; }
    CString GetTooltip() const override { return CString(); }
    void OnSelect(CSelection& selection) override;
    void OnDeselect() override;
    // To the local player's units of the side it takes part on.
    void ShowOrders(CProvince* province, int modifier) override;
    // "BATTLE_OF", or "BOMBING_OF" for a raid, and the province's name.
    CString GetName() const override;

    CCombatant* GetAttacker() const { return m_attacker.get(); }
    CCombatant* GetDefender() const { return m_defender.get(); }
    CProvince* GetProvince() const { return m_province; }
    CTerrain* GetTerrain() const { return m_terrain; }
    const CCombatEvent* GetEvent() const { return m_event; }
    bool IsStarted() const { return m_started; }
    bool IsReported() const { return m_reported; }
    int GetElapsed() const { return m_elapsed; }
    int GetDuration() const { return m_duration; }
    bool IsInterception() const { return m_interception; }
    void SetInterception() { m_interception = true; }

    void AddAttackerUnit(CUnit& unit);
    // Nothing for null.
    void AddDefenderUnit(CUnit* unit);
    // The unit moved away or was destroyed: it leaves both sides.
    void UnitLeft(CUnit& unit, bool destroyed);
    // The end of a land, air or naval battle, once per battle: relations on
    // every machine, the message for the local player only.
    void ReportBattleEnd(bool attackerLost);
    // "label: " and the value with two decimals, coloured by value x factor.
    static CString FormatPercentChange(const CString& label, CFixedPoint value, CFixedPoint factor);
    // One entry per army, ship or wing; up to 20 entries a line each cut
    // short, beyond that one line of full names.
    static CString GetUnitListText(const CList<CUnit*>& units, int limit);
    // The side's counts by the kind of its first unit, with the unit list
    // before them when asked.
    static CString GetUnitAttackInfo(const CList<CUnit*>& units, bool withNames);
    // What the attackers' mission strikes in the province.
    CString GetBombingInfo() const;
    // Every war between the two sides' countries is dated today.
    void UpdateWarDates();
    // Both sides' units, attackers first.
    void ForEachUnit(void (*visit)(CUnit&)) const;

    // The front's width of both sides: the event's, then the base width for
    // the attackers' first province of origin and more for each other one.
    CFixedPoint GetCombatWidth() const;
    // Of the units attacking in the battle.
    CFixedPoint GetMovementSpeed() const;
    // A defender pushed back damages each standing building by chance.
    void DamageProvinceBuildings();
    // The event's hours left, one fewer.
    int CountDownEvent() { return --m_eventCounter; }
    int GetEventCounter() const { return m_eventCounter; }
    void SetEvent(const CCombatEvent& event, int counter);

protected:
    void SetCombatants(std::unique_ptr<CCombatant> attacker, std::unique_ptr<CCombatant> defender);
    // The common combat hour after the kind's own opening.
    bool RunCommonHour();
    void RegisterWithProvince();
    void UnregisterFromProvince();
    void UnlinkUnits();
    // A battle saved before its first hour opens on that hour once loaded.
    void MarkNotStarted() { m_started = false; }

private:
    void ReadLocation(CTokenReader& reader);
    void ReadTerrain(CTokenReader& reader);
    void ReadEvent(CTokenReader& reader);
    void SendStartMessage();
    void SendBombingMessage(const CCountryTag& player, const std::vector<std::pair<CString, CString>>& variables);
    void SendBattleMessage(const char* type, const CCountryTag& from, const CCountryTag& to,
                           const std::vector<std::pair<CString, CString>>& variables) const;
    void ChangeWinnersRelations(const CCombatant& winners, const CCombatant& losers) const;

    std::unique_ptr<CCombatant> m_attacker;
    std::unique_ptr<CCombatant> m_defender;
    CProvince* m_province = nullptr;
    int m_elapsed = -1;
    int m_duration = 0;
    CTerrain* m_terrain = nullptr;
    bool m_reported = false;
    const CCombatEvent* m_event;
    int m_eventCounter = 0;
    bool m_started = false;
    bool m_interception = false;
};

// A battle of the kind; null for a kind outside 1 to 6.
std::unique_ptr<CCombat> MakeCombat(int kind);
// The kind saved under the keyword; 0 for any other.
int GetCombatKindOfToken(int keyword);
