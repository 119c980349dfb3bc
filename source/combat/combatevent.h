#pragma once

#include <memory>

#include "morvanelib/core/array.h"
#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/hashtable.h"
#include "morvanelib/core/string.h"
#include "morvanelib/tokens/persistent.h"

class CCombat;
class CTokenReader;

// A temporary condition of a land battle, one entry of "combat_events.txt":
// it widens the front, raises the damage of one side and changes the speed
// of the units in the battle.
class CCombatEvent : public CPersistent
{
public:
    CCombatEvent(const CString& key, int index);

    void ReadField(CTokenReader& reader, int key) override;

    // The localised name.
    virtual CString GetName() const { return m_name; }
    virtual bool IsValid() const { return true; }
    const CString& GetKey() const { return m_key; }
    int GetIndex() const { return m_index; }
    bool IsAttacker() const { return m_isAttacker; }
    CFixedPoint GetCombatWidth() const { return m_combatWidth; }
    CFixedPoint GetAttacker() const { return m_attacker; }
    CFixedPoint GetDefender() const { return m_defender; }
    CFixedPoint GetMovementSpeed() const { return m_movementSpeed; }
    // One coloured line per modifier that is not 0; empty for none.
    CString GetTooltip() const;

private:
    CString m_key;
    CString m_name;
    int m_index;
    bool m_isAttacker = false;
    CFixedPoint m_combatWidth;
    CFixedPoint m_attacker;
    CFixedPoint m_defender;
    CFixedPoint m_movementSpeed;
};

// The event a battle holds when none applies: index 0, every modifier 0.
class CNullCombatEvent : public CCombatEvent
{
public:
    CNullCombatEvent() : CCombatEvent("nullCombatEvent", 0) {}
    bool IsValid() const override { return false; }
};

struct CCombatEventKey
{
    const CString& operator()(const CCombatEvent& event) const { return event.GetKey(); }
};

// The combat events in file order after the null event at index 0.
class CCombatEventDataBase
{
public:
    CCombatEventDataBase();
    CCombatEventDataBase(const CCombatEventDataBase&) = delete;
    CCombatEventDataBase& operator=(const CCombatEventDataBase&) = delete;
    ~CCombatEventDataBase();

    // Replaces the events by those of the file and logs each. Refused while
    // a battle holds an event, which would be left dangling.
    void Load(CTokenReader& reader);

    int GetCount() const { return m_events.GetSize(); }
    // The null event outside 0 to the count.
    const CCombatEvent* GetByIndex(int index) const;
    // Case-sensitive; the later of two with one key; the null event when
    // none has it.
    const CCombatEvent* GetByName(const CString& name) const;

private:
    void DeleteEvents();
    void RemoveAll();

    CHashTable<CCombatEvent, CCombatEventKey> m_names{511};
    CArray<CCombatEvent*> m_events;
};

// Made with the null event alone on first use.
CCombatEventDataBase& GetCombatEventDataBase();
void DestroyCombatEventDataBase();
int GetDataBaseCount(const CCombatEventDataBase& dataBase);
// Shared and never deleted, so a battle's pointer to it never dangles.
const CCombatEvent* GetNullCombatEvent();

void LoadCombatEvents(std::unique_ptr<CTokenReader> reader);

// The battle's hourly draw: while its event lasts nothing; then each event
// in index order has one chance in a thousand plus the deciding country's
// technology for it, until one is taken.
void DrawCombatEvent(CCombat& battle);
