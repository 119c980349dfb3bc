#pragma once

#include <memory>
#include <vector>

#include "source/history/history.h"

class CRelation;

// A relation of the scenario: the one read from the file, and the copy that
// the game's relation list holds while the history has it started.
struct CHistoricRelation
{
    std::unique_ptr<CRelation> relation;
    CRelation* live = nullptr;
};

// The dated starts and ends of relations. The history database's owns its
// entries and their relations; the game's only refers to the database's
// entries and is emptied with Reset.
class CDiplomaticHistory : public CHistoryContainer
{
public:
    CDiplomaticHistory();
    ~CDiplomaticHistory() override;

    bool KeepsEntryDates() const override { return true; }
    // Adds with the history's own date set to the entry's first.
    void AddEntry(CHistoryEntry* entry) override;
    // Only "alliance" blocks; their "cancel" makes an end entry.
    void ParseCommand(const CKovDate& date, CTokenReader& reader, int key) override;
    // A diplomacy file: relation blocks, each a start entry at its start
    // date and, when it has an end date of year 2 or later, an end entry.
    void ParseBlock(CTokenReader& reader);
    // One block of a diplomacy file; other keys are passed over.
    void ParseRelation(CTokenReader& reader, int key);

private:
    // Null for a key that names no relation kind.
    CHistoricRelation* ReadRelation(CTokenReader& reader, int key);

    std::vector<std::unique_ptr<CHistoricRelation>> m_relations;
};

// Starts a relation (the game's list takes a copy and the countries' status
// records point to it) or ends it again.
class CDiplomaticHistoryEntry : public CHistoryEntry
{
public:
    CDiplomaticHistoryEntry(int key, CHistoricRelation* relation, bool end)
        : m_end(end), m_key(key), m_relation(relation)
    {
    }

    int GetToken() const override { return m_key; }
    bool IsEnd() const { return m_end; }
    void Execute(bool forward) override;
    // The relation's block; an end entry's with "cancel", so that it reads
    // back as an end.
    void WriteFields(CTokenWriter& writer) override;

private:
    void Start();
    void End();

    bool m_end;
    int m_key;
    CHistoricRelation* m_relation;
};
