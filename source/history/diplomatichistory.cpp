/*
 * Turns the relations of scenario files into dated start and end entries, and applies those
 * entries to the running game's diplomacy. A key picks a row of kRelationKinds, which makes the
 * relation and its entries; the relation stays with the history as a template. Executing an entry
 * adds a copy of that template to the game's list or ends it. The shared CHistoricRelation links a
 * start to its end through the live pointer, so both work on the same copy.
 */
#include "source/history/diplomatichistory.h"

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/diplomacy/diplomacy.h"
#include "source/diplomacy/relationkinds.h"
#include "source/game/gamestate.h"

namespace
{

// What a relation kind's key makes: its relation and its entries.
struct CRelationKind
{
    int key;
    CRelation* (*newRelation)();
    CDiplomaticHistoryEntry* (*newChange)(CHistoricRelation* relation, bool end);
};

// Builds a table row from an entry class alone, so key, relation type and entry type can't
// disagree. The lambdas capture nothing, which lets them convert to the plain function pointers of
// the row.
template <typename TChange>
constexpr CRelationKind KindOf()
{
    return {TChange::kKey, [] { return static_cast<CRelation*>(new typename TChange::TRelation()); },
            [](CHistoricRelation* relation, bool end) {
                return static_cast<CDiplomaticHistoryEntry*>(new TChange(relation, end));
            }};
}

constexpr CRelationKind kRelationKinds[] = {KindOf<CAllianceChange>(), KindOf<CGuaranteeChange>(),
                                            KindOf<CVassalChange>(), KindOf<CCasusBelliChange>()};

// Null for a key that names no relation kind.
const CRelationKind* FindKind(int key)
{
    for (const CRelationKind& kind : kRelationKinds) {
        if (kind.key == key)
            return &kind;
    }
    return nullptr;
}

// The relation blocks of a diplomacy file.
class CRelationBlocks : public CPersistent
{
public:
    explicit CRelationBlocks(CDiplomaticHistory& history) : m_history(history) {}

    void ReadField(CTokenReader& reader, int key) override { m_history.ParseRelation(reader, key); }

private:
    CDiplomaticHistory& m_history;
};

// The order of the two countries counts: a relation from A to B does not match one from B to A.
// Nodes marked as deleted are passed over, since their relations no longer count as listed.
CRelation* FindListed(const CDiplomacy& diplomacy, const CRelation& relation)
{
    for (const auto* node = diplomacy.GetRelations().GetHead(); node; node = node->next) {
        const CRelation& listed = *node->value;
        if (!node->deleted && listed.GetTypeToken() == relation.GetTypeToken() &&
            listed.GetFirst() == relation.GetFirst() && listed.GetSecond() == relation.GetSecond())
            return node->value;
    }
    return nullptr;
}

} // namespace

CDiplomaticHistory::CDiplomaticHistory() = default;

CDiplomaticHistory::~CDiplomaticHistory() = default;

void CDiplomaticHistory::AddEntry(CHistoryEntry* entry)
{
    // Setting the date does not restamp the entries already held, because KeepsEntryDates is true
    // here.
    SetDate(entry->GetDate());
    CHistoryContainer::AddEntry(entry);
}

CHistoricRelation* CDiplomaticHistory::ReadRelation(CTokenReader& reader, CRelation* relation)
{
    auto historic = std::make_unique<CHistoricRelation>();
    // The history takes ownership before the block is read, so the relation is freed if reading
    // throws. The vector holds pointers, so the address returned stays valid for the entries when
    // the vector grows.
    historic->relation.reset(relation);
    reader.ReadObject(relation);
    m_relations.push_back(std::move(historic));
    return m_relations.back().get();
}

void CDiplomaticHistory::ParseBlock(CTokenReader& reader)
{
    CRelationBlocks blocks(*this);
    blocks.Read(reader);
}

void CDiplomaticHistory::ParseRelation(CTokenReader& reader, int key)
{
    const CRelationKind* kind = FindKind(key);
    if (!kind) {
        reader.SkipValue();
        return;
    }
    // One historic relation serves both entries. The end can therefore find the copy that the
    // start put into the game, and running backward can restore it.
    CHistoricRelation* historic = ReadRelation(reader, kind->newRelation());
    const CRelation& relation = *historic->relation;
    CDiplomaticHistoryEntry* start = kind->newChange(historic, false);
    start->SetDate(relation.GetStartDate());
    AddEntry(start);
    // A relation with an end date in year 1 or earlier gets only its start entry and runs on
    // without an end.
    if (relation.GetHistoryEndDate().GetYear() < 2)
        return;
    CDiplomaticHistoryEntry* end = kind->newChange(historic, true);
    end->SetDate(relation.GetHistoryEndDate());
    AddEntry(end);
}

void CDiplomaticHistory::ParseCommand(const CKovDate& date, CTokenReader& reader, int key)
{
    if (key != kKeywordAlliance) {
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Unknown History Command ==>'" << reader.GetKey().text
                                                  << "'<==  for diplomacy: " << reader.GetFileName() << "\n";
        reader.SkipValue();
        return;
    }
    CHistoricRelation* historic = ReadRelation(reader, new CAlliance());
    // The flag read from the block decides the entry's direction. Each block makes a historic
    // relation of its own, so a cancelling block has no live copy from the earlier start and End
    // must search the game's list.
    auto* entry = new CAllianceChange(historic, historic->relation->GetFlag());
    entry->SetDate(date);
    AddEntry(entry);
}

void CDiplomaticHistoryEntry::Execute(bool forward)
{
    // Undoing a start is an end, and undoing an end is a start. For a start entry m_end is false:
    // forward gives true != false and starts, backward gives false != false and ends. For an end
    // entry both results turn round.
    if (forward != m_end)
        Start();
    else
        End();
}

// The copy is a start whatever the entry that makes it.
void CDiplomaticHistoryEntry::Start()
{
    // A relation already started is left alone, so it is not added twice.
    if (m_relation->live)
        return;
    m_relation->live = CopyRelation(*m_relation->relation);
    m_relation->live->SetFlag(false);
    GetCurrentGameState().GetDiplomacy().AddRelation(m_relation->live);
    m_relation->live->Register();
}

// The game may have ended the copy itself; it is then no longer listed. An
// end read from its own block ends the listed relation of its kind between
// its two countries.
void CDiplomaticHistoryEntry::End()
{
    // The link is cleared before the relation ends, so that a later Start makes a fresh copy
    // instead of returning early.
    CRelation* live = m_relation->live;
    m_relation->live = nullptr;
    CDiplomacy& diplomacy = GetCurrentGameState().GetDiplomacy();
    if (!live)
        live = FindListed(diplomacy, *m_relation->relation);
    if (live && diplomacy.GetRelations().Contains(live))
        diplomacy.EndRelation(live);
}

void CDiplomaticHistoryEntry::WriteFields(CTokenWriter& writer)
{
    CRelation& relation = *m_relation->relation;
    // Start and end entries can share one relation, so its flag is set just for this write and
    // then put back. Without that, writing an end would mark the relation itself as cancelled.
    const bool cancel = relation.GetFlag();
    relation.SetFlag(m_end);
    writer.WriteObject(m_key, relation);
    relation.SetFlag(cancel);
}

template <typename TRelationKind, int kKindKey>
CRelation* CRelationChange<TRelationKind, kKindKey>::CopyRelation(const CRelation& relation) const
{
    return new TRelation(static_cast<const TRelation&>(relation));
}

// The header only forward-declares the relation types, so CopyRelation is defined and instantiated
// here, where they are complete. A new kind needs a line here, an alias in the header and a row in
// kRelationKinds.
template class CRelationChange<CAlliance, kKeywordAlliance>;
template class CRelationChange<CGuarantee, kKeywordGuarantee>;
template class CRelationChange<CVassal, kKeywordVassal>;
template class CRelationChange<CCasusBelli, kKeywordCasusBelli>;
