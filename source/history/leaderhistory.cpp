#include "source/history/leaderhistory.h"

#include "morvanelib/tokens/token.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/common/fieldreading.h"

void CLeaderHistory::ReadField(CTokenReader& reader, int key)
{
    if (key != kTokenNumber) {
        CPersistent::ReadField(reader, key);
        return;
    }
    const CKovDate date(CString(reader.GetKey().text));
    ReadEachField(reader, [this, &date](CTokenReader& entryReader, int entryKey) {
        CString value;
        entryReader.GetValue().GetString(value);
        m_entries.AddTail({date, entryKey, value});
        entryReader.SkipValue();
    });
}

CKovDate CLeaderHistory::GetFirstDateOf(int key) const
{
    for (const auto* node = m_entries.GetHead(); node; node = node->next) {
        if (node->value.key == key)
            return node->value.date;
    }
    return CKovDate();
}
