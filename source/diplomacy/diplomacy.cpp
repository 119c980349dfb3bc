/*
 * Owns the relations of a game and carries them through saving and loading. When a save is read,
 * each key creates a relation of its kind, which is filled, checked against those already kept,
 * and only then added and restored. Removed nodes can linger while the list is being walked, and
 * their relations may already be freed, so the loops test the deleted mark before they touch a
 * value.
 */
#include "source/diplomacy/diplomacy.h"

#include <memory>

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/common/datafile.h"
#include "source/common/fieldreading.h"
#include "source/diplomacy/relationkinds.h"

CDiplomacy::~CDiplomacy()
{
    Reset();
}

// The relation must be in this list and is freed here, so callers may not use the pointer
// afterwards.
void CDiplomacy::EndRelation(CRelation* relation)
{
    RemoveRelation(relation);
    relation->Unregister();
    delete relation;
}

void CDiplomacy::Reset()
{
    for (auto* node = m_relations.GetHead(); node; node = node->next) {
        if (!node->deleted)
            delete node->value;
    }
    // The nodes still hold freed pointers at this point and must go before anyone walks the list
    // again.
    m_relations.RemoveAll();
    m_history.Reset();
}

void CDiplomacy::WriteFields(CTokenWriter& writer)
{
    for (auto* node = m_relations.GetHead(); node; node = node->next) {
        CRelation* relation = node->value;
        if (!node->deleted && !relation->GetFlag())
            writer.WriteObject(relation->GetTypeToken(), *relation);
    }
}

void CDiplomacy::ReadField(CTokenReader& reader, int key)
{
    // The game's diplomatic history only refers to the scenario's entries
    // and is never saved: a saved one is passed over.
    if (key == kKeywordHistory) {
        // The value must still be consumed, or the reader would take its contents for further
        // keys.
        reader.SkipValue();
        return;
    }
    if (CRelation* relation = CreateRelation(key)) {
        ReadRelation(reader, relation);
        return;
    }
    LogDataError(reader, CString("Unknown tag in diplomacy field in savegame <") + reader.GetKey().text + ">");
    reader.SkipValue();
}

void CDiplomacy::ReadRelation(CTokenReader& reader, CRelation* relation)
{
    // A block cut short, as a binary one from another machine can be, throws: the relation goes with it.
    std::unique_ptr<CRelation> owned(relation);
    if (!ReadBlockInto(reader, *relation))
        return;
    // Checked before the relation is added, so it cannot clash with itself. Of two that compete
    // for a slot, the one read first stays.
    const CString conflict = FindConflict(*relation);
    if (!conflict.IsEmpty()) {
        LogDataError(reader, CString("Dropped ") + reader.GetKey().text + " of " + relation->GetFirst().GetString() +
                                 " and " + relation->GetSecond().GetString() + ": " + conflict);
        return;
    }
    // Ownership passes to the list here; the raw pointer stays valid for the restore below.
    AddRelation(owned.release());
    if (m_registering)
        relation->Restore();
}

CString CDiplomacy::FindConflict(const CRelation& relation) const
{
    // Comes before the comparison, so that two null tags are reported as naming no country rather
    // than one country twice.
    if (relation.GetFirst().IsNull() || relation.GetSecond().IsNull())
        return "it names no country";
    if (relation.GetFirst() == relation.GetSecond())
        return "it names one country twice";
    for (auto* node = m_relations.GetHead(); node; node = node->next) {
        if (!node->deleted && relation.SharesSlotWith(*node->value))
            return "the pair has one already";
    }
    return CString();
}
