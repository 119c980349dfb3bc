#pragma once

#include "morvanelib/core/list.h"
#include "morvanelib/core/string.h"
#include "morvanelib/tokens/persistent.h"
#include "source/history/diplomatichistory.h"

class CRelation;

// The game's list of every relation between countries, in the order they
// were added, which is also the saved order. The list owns the relations;
// the status records of their countries point to them once registered.
class CDiplomacy : public CPersistent
{
public:
    CDiplomacy() = default;
    CDiplomacy(const CDiplomacy&) = delete;
    CDiplomacy& operator=(const CDiplomacy&) = delete;
    ~CDiplomacy() override;

    // A list that only checks a save reads and keeps its relations but
    // registers none: the countries are the running game's.
    void SetRegistering(bool registering) { m_registering = registering; }

    // Neither registers, unregisters nor deletes the relation. A removal
    // during a walk of the list only marks the node.
    void AddRelation(CRelation* relation) { m_relations.AddTail(relation); }
    void RemoveRelation(CRelation* relation) { m_relations.Remove(relation); }
    // Removes, unregisters and deletes the relation.
    void EndRelation(CRelation* relation);
    const CList<CRelation*>& GetRelations() const { return m_relations; }
    // Refers to the scenario's entries up to the game's start.
    CDiplomaticHistory& GetHistory() { return m_history; }
    // Deletes every relation without unregistering it: the status records
    // are reset with it.
    void Reset();

    // Every relation but those marked cancelled, each under its kind's key.
    void WriteFields(CTokenWriter& writer) override;
    // A relation that names no country, names one country twice, or takes
    // a status-record pointer that another relation of the list holds is
    // logged and dropped; an unknown key is logged and its value skipped.
    void ReadField(CTokenReader& reader, int key) override;

private:
    void ReadRelation(CTokenReader& reader, CRelation* relation);
    // Why the relation cannot be kept, or the empty text.
    CString FindConflict(const CRelation& relation) const;

    CList<CRelation*> m_relations;
    CDiplomaticHistory m_history;
    bool m_registering = true;
};
