#pragma once

#include "morvanelib/core/fixedpoint.h"
#include "source/history/history.h"

class CLeader;
class CTrait;

// A leader's dated rank, skill, loyalty and trait changes, read from the
// "history" block of its scenario entry.
class CLeaderHistory : public CHistoryContainer
{
public:
    explicit CLeaderHistory(CLeader* leader) : m_leader(leader) {}

    CLeader* GetLeader() const { return m_leader; }
    // Unknown keys and traits are passed over, values and all.
    void ParseCommand(const CKovDate& date, CTokenReader& reader, int key) override;
    // The date of the first entry of the key, the default date when none.
    CKovDate GetFirstDateOf(int key) const;

private:
    CLeader* m_leader;
};

class CLeaderHistoryEntry : public CHistoryEntry
{
public:
    explicit CLeaderHistoryEntry(CLeader* leader) : m_leader(leader) {}

    CLeader* GetLeader() const { return m_leader; }

private:
    CLeader* m_leader;
};

class CRankChange : public CLeaderHistoryEntry
{
public:
    CRankChange(CLeader* leader, int rank) : CLeaderHistoryEntry(leader), m_newValue(rank) {}

    int GetToken() const override;
    void Execute(bool forward) override;
    void WriteFields(CTokenWriter& writer) override;

private:
    int m_newValue;
    int m_remembered = 0;
};

// Read, kept and written, but not applied: the leader's skill grows with
// its experience in play.
class CSkillChange : public CLeaderHistoryEntry
{
public:
    CSkillChange(CLeader* leader, CFixedPoint skill) : CLeaderHistoryEntry(leader), m_newValue(skill) {}

    int GetToken() const override;
    void Execute(bool) override {}
    void WriteFields(CTokenWriter& writer) override;

private:
    CFixedPoint m_newValue;
};

class CLoyaltyChange : public CLeaderHistoryEntry
{
public:
    CLoyaltyChange(CLeader* leader, CFixedPoint loyalty) : CLeaderHistoryEntry(leader), m_newValue(loyalty) {}

    int GetToken() const override;
    void Execute(bool forward) override;
    void WriteFields(CTokenWriter& writer) override;

private:
    CFixedPoint m_newValue;
    CFixedPoint m_remembered;
};

// A trait gained, or with `adds` false lost; backward the opposite.
class CTraitEntry : public CLeaderHistoryEntry
{
public:
    CTraitEntry(CLeader* leader, const CTrait* trait, bool adds)
        : CLeaderHistoryEntry(leader), m_trait(trait), m_adds(adds)
    {
    }

    int GetToken() const override;
    void Execute(bool forward) override;
    void WriteFields(CTokenWriter& writer) override;

private:
    const CTrait* m_trait;
    bool m_adds;
};

class CAddTraitEntry : public CTraitEntry
{
public:
    CAddTraitEntry(CLeader* leader, const CTrait* trait) : CTraitEntry(leader, trait, true) {}
};

class CRemoveTraitEntry : public CTraitEntry
{
public:
    CRemoveTraitEntry(CLeader* leader, const CTrait* trait) : CTraitEntry(leader, trait, false) {}
};
