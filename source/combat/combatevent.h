#pragma once

#include <memory>

#include "morvanelib/core/array.h"
#include "morvanelib/core/string.h"

class CTokenReader;

// Stand-in until land combat comes: a combat event known by its index and
// its name, the key of its entry in "combat_events.txt".
class CCombatEvent
{
public:
    CCombatEvent(const CString& name, int index) : m_name(name), m_index(index) {}
    virtual ~CCombatEvent() = default;

    virtual bool IsValid() const { return true; }
    const CString& GetName() const { return m_name; }
    int GetIndex() const { return m_index; }

private:
    CString m_name;
    int m_index;
};

// The event that no entry names.
class CNullCombatEvent : public CCombatEvent
{
public:
    CNullCombatEvent() : CCombatEvent("nullevent", -1) {}
    bool IsValid() const override { return false; }
};

// The combat events in file order, indexed from 0; the null event is not
// among them.
class CCombatEventDataBase
{
public:
    CCombatEventDataBase() = default;
    CCombatEventDataBase(const CCombatEventDataBase&) = delete;
    CCombatEventDataBase& operator=(const CCombatEventDataBase&) = delete;
    ~CCombatEventDataBase();

    // Reads the keys of the file's entries; their blocks are passed over.
    void Load(CTokenReader& reader);

    int GetCount() const { return m_events.GetSize(); }
    const CCombatEvent* GetByIndex(int index) const { return m_events.GetAt(index); }
    // The null event when no event has the name.
    const CCombatEvent* GetByName(const CString& name) const;

private:
    void RemoveAll();

    CArray<CCombatEvent*> m_events;
};

// Made empty on first use.
CCombatEventDataBase& GetCombatEventDataBase();
void DestroyCombatEventDataBase();
int GetDataBaseCount(const CCombatEventDataBase& dataBase);
const CCombatEvent* GetNullCombatEvent();

void LoadCombatEvents(std::unique_ptr<CTokenReader> reader);
