#pragma once

#include "morvanelib/core/hashtable.h"
#include "morvanelib/core/list.h"
#include "source/events/mission.h"

class CCountry;
class CEventScope;

// The missions of the "missions" folder in load order, the null mission
// first. Names are case-sensitive; of two missions of one name a lookup
// finds the one loaded last, and both take part in the choice.
class CMissionDataBase
{
public:
    CMissionDataBase();
    CMissionDataBase(const CMissionDataBase&) = delete;
    CMissionDataBase& operator=(const CMissionDataBase&) = delete;
    ~CMissionDataBase();

    // The mod's files, then the base files the mod does not replace.
    void Load();
    // Every top-level entry of the file is a mission.
    void LoadFile(const CString& path);

    // Null for a name the database does not hold.
    CMission* Find(const CString& name) const { return m_table.Find(name); }
    const CList<CMission*>& GetMissions() const { return m_missions; }

    // Draws a mission and its target among those the scope's country may
    // take, leaving out the excluded name, from the shared generator; sets
    // the scope's country and province to the target. The null mission,
    // and the scope untouched, when none may be taken.
    CMission* ChooseMission(CEventScope& scope, const CString& excluded) const;

    struct CKeyOf
    {
        const CString& operator()(const CMission& mission) const { return mission.GetName(); }
    };

private:
    void Clear();

    CHashTable<CMission, CKeyOf> m_table;
    // Owns every mission but the shared null one.
    CList<CMission*> m_missions;
};

// Made empty on first use.
CMissionDataBase& GetMissionDataBase();
void DestroyMissionDataBase();
