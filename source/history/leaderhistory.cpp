/*
 * Turns the dated entries of a leader's history into changes that can be played forward and back.
 * ParseCommand reads one key with its value, makes the matching entry and dates it through
 * AddDated. Run forward, a rank or loyalty entry remembers the leader's old value before setting
 * the new one, so that running it backward can restore it. WriteFields puts an entry back under
 * its own keyword.
 */
#include "source/history/leaderhistory.h"

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/units/leader.h"
#include "source/units/trait.h"

int CRankChange::GetToken() const
{
    return kKeywordRank;
}

// Backward relies on an earlier forward run: from rank 1 with a new value of 3, forward remembers
// 1 and sets 3, and backward sets 1 again.
void CRankChange::Execute(bool forward)
{
    if (forward)
        m_remembered = GetLeader()->GetRank();
    GetLeader()->SetRank(forward ? m_newValue : m_remembered);
}

void CRankChange::WriteFields(CTokenWriter& writer)
{
    writer.WriteInt(kKeywordRank, m_newValue);
}

int CSkillChange::GetToken() const
{
    return kKeywordSkill;
}

void CSkillChange::WriteFields(CTokenWriter& writer)
{
    writer.WriteInt(kKeywordSkill, m_newValue.GetTruncated());
}

int CLoyaltyChange::GetToken() const
{
    return kKeywordLoyalty;
}

void CLoyaltyChange::Execute(bool forward)
{
    if (forward)
        m_remembered = GetLeader()->GetLoyalty();
    GetLeader()->SetLoyalty(forward ? m_newValue : m_remembered);
}

void CLoyaltyChange::WriteFields(CTokenWriter& writer)
{
    writer.WriteFixedPoint(kKeywordLoyalty, m_newValue);
}

int CTraitEntry::GetToken() const
{
    return m_adds ? kKeywordAddTrait : kKeywordRemoveTrait;
}

void CTraitEntry::Execute(bool forward)
{
    // Add entries run forward and remove entries run backward both give the trait; the other two
    // cases take it away.
    if (m_adds == forward)
        GetLeader()->AddTrait(m_trait);
    else
        GetLeader()->RemoveTrait(m_trait);
}

void CTraitEntry::WriteFields(CTokenWriter& writer)
{
    writer.WriteString(GetToken(), m_trait->GetKey());
}

void CLeaderHistory::ParseCommand(const CKovDate& date, CTokenReader& reader, int key)
{
    CLeaderHistoryEntry* entry = nullptr;
    switch (key) {
    case kKeywordRank: {
        int rank = 0;
        reader.ReadInt(rank);
        entry = new CRankChange(m_leader, rank);
        break;
    }
    case kKeywordSkill:
    case kKeywordLoyalty: {
        CFixedPoint value;
        reader.ReadFixedPoint(value);
        // The cast gives both arms of the conditional one type, which two unrelated entry classes
        // would lack.
        entry = key == kKeywordSkill ? static_cast<CLeaderHistoryEntry*>(new CSkillChange(m_leader, value))
                                     : new CLoyaltyChange(m_leader, value);
        break;
    }
    case kKeywordAddTrait:
    case kKeywordRemoveTrait: {
        CString name;
        reader.ReadString(name);
        const CTrait* trait = GetTraitDataBase().GetTrait(name);
        // The name has already been read, so leaving here makes no entry and the reader stands
        // past the value.
        if (!trait || !trait->IsValid())
            return;
        entry = key == kKeywordAddTrait ? static_cast<CLeaderHistoryEntry*>(new CAddTraitEntry(m_leader, trait))
                                        : new CRemoveTraitEntry(m_leader, trait);
        break;
    }
    default:
        // Without this the unread value would be taken for the next key.
        reader.SkipValue();
        return;
    }
    AddDated(entry, date);
}

CKovDate CLeaderHistory::GetFirstDateOf(int key) const
{
    // The first match in list order ends the walk, so the result is the earliest date only while
    // the entries are kept in date order.
    for (const auto* node = GetEntries().GetHead(); node; node = node->next) {
        if (node->value->GetToken() == key)
            return node->value->GetDate();
    }
    return CKovDate();
}
