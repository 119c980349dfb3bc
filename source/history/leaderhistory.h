#pragma once

#include "morvanelib/core/list.h"
#include "morvanelib/core/string.h"
#include "morvanelib/tokens/persistent.h"
#include "source/game/kovdate.h"

// Stand-in until the scenario history comes: a leader's history as its dated
// entries, `date = { rank = 1 skill = 2 }`, each pair kept with its date in
// file order; nothing of it is applied yet.
class CLeaderHistory : public CPersistent
{
public:
    struct CEntry
    {
        CKovDate date;
        int key;
        CString value;
    };

    // A date key opens a block of entries; other keys are logged and skipped.
    void ReadField(CTokenReader& reader, int key) override;

    const CList<CEntry>& GetEntries() const { return m_entries; }
    // The date of the first entry of the key, the default date when none.
    CKovDate GetFirstDateOf(int key) const;
    void Clear() { m_entries.RemoveAll(); }

private:
    CList<CEntry> m_entries;
};
