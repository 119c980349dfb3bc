#pragma once

#include <memory>
#include <vector>

#include "morvanelib/tokens/keywordids.h"
#include "source/history/history.h"

class CAlliance;
class CCasusBelli;
class CGuarantee;
class CRelation;
class CVassal;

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
    // The relation of a kind's block, kept by the history.
    CHistoricRelation* ReadRelation(CTokenReader& reader, CRelation* relation);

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
    // A copy of the relation, of its own kind.
    virtual CRelation* CopyRelation(const CRelation& relation) const = 0;
    void Start();
    void End();

    bool m_end;
    int m_key;
    CHistoricRelation* m_relation;
};

// The entries of one relation kind, read and written under its key.
template <typename TRelationKind, int kKindKey>
class CRelationChange : public CDiplomaticHistoryEntry
{
public:
    using TRelation = TRelationKind;
    static constexpr int kKey = kKindKey;

    CRelationChange(CHistoricRelation* relation, bool end) : CDiplomaticHistoryEntry(kKey, relation, end) {}

private:
    CRelation* CopyRelation(const CRelation& relation) const override;
};

using CAllianceChange = CRelationChange<CAlliance, kKeywordAlliance>;
using CGuaranteeChange = CRelationChange<CGuarantee, kKeywordGuarantee>;
using CVassalChange = CRelationChange<CVassal, kKeywordVassal>;
using CCasusBelliChange = CRelationChange<CCasusBelli, kKeywordCasusBelli>;
