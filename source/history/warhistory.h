#pragma once

#include "source/history/history.h"

class CWar;

// Stand-in until the scenario history comes: a war's dated side changes,
// kept in memory. A saved war history is read and passed over.
class CWarHistory : public CHistoryContainer
{
public:
    void ParseCommand(const CKovDate& date, CTokenReader& reader, int key) override;
    // The first and last dates of entries of year 2 or later; the default
    // date when there are none.
    CKovDate GetFirstDate() const;
    CKovDate GetLastDate() const;
};

// One country joining or leaving a side of a war.
class CWarSideChange : public CHistoryEntry
{
public:
    CWarSideChange(int token, CWar* war) : m_token(token), m_war(war) {}
    int GetToken() const override { return m_token; }
    CWar* GetWar() const { return m_war; }
    void SetTag(const CString& tag) { m_tag = tag; }
    const CString& GetTag() const { return m_tag; }

private:
    int m_token;
    CWar* m_war;
    CString m_tag;
};

class CAddAttackerChange : public CWarSideChange
{
public:
    explicit CAddAttackerChange(CWar* war);
};

class CRemoveAttackerChange : public CWarSideChange
{
public:
    explicit CRemoveAttackerChange(CWar* war);
};

class CAddDefenderChange : public CWarSideChange
{
public:
    explicit CAddDefenderChange(CWar* war);
};

class CRemoveDefenderChange : public CWarSideChange
{
public:
    explicit CRemoveDefenderChange(CWar* war);
};
