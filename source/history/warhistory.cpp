#include "source/history/warhistory.h"

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"

namespace
{

bool IsDated(const CHistoryEntry* entry)
{
    return entry->GetDate().GetYear() >= 2;
}

} // namespace

void CWarHistory::ParseCommand(const CKovDate&, CTokenReader& reader, int)
{
    reader.SkipValue();
}

CKovDate CWarHistory::GetFirstDate() const
{
    for (auto* node = GetEntries().GetHead(); node; node = node->next) {
        if (IsDated(node->value))
            return node->value->GetDate();
    }
    return CKovDate();
}

CKovDate CWarHistory::GetLastDate() const
{
    for (auto* node = GetEntries().GetTail(); node; node = node->prev) {
        if (IsDated(node->value))
            return node->value->GetDate();
    }
    return CKovDate();
}

CAddAttackerChange::CAddAttackerChange(CWar* war) : CWarSideChange(kKeywordAddAttacker, war)
{
}

CRemoveAttackerChange::CRemoveAttackerChange(CWar* war) : CWarSideChange(kKeywordRemAttacker, war)
{
}

CAddDefenderChange::CAddDefenderChange(CWar* war) : CWarSideChange(kKeywordAddDefender, war)
{
}

CRemoveDefenderChange::CRemoveDefenderChange(CWar* war) : CWarSideChange(kKeywordRemDefender, war)
{
}
