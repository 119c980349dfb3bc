#pragma once

#include "morvanelib/core/string.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/country/countrytag.h"
#include "source/game/kovdate.h"
#include "source/history/history.h"

class CWar;

// A war's dated name and side changes; the history database also keeps one
// without a war that lists the entries of every scenario war in one order.
class CWarHistory : public CHistoryContainer
{
public:
    explicit CWarHistory(CWar* war = nullptr) : m_war(war) {}

    CWar* GetWar() const { return m_war; }
    bool KeepsEntryDates() const override { return true; }
    // Unknown keys are passed over; a tag that names no country is logged.
    void ParseCommand(const CKovDate& date, CTokenReader& reader, int key) override;
    // The first and last dates of entries of year 2 or later; the default
    // date when there are none.
    CKovDate GetFirstDate() const;
    CKovDate GetLastDate() const;

private:
    CCountryTag ParseTag(CTokenReader& reader) const;

    CWar* m_war;
};

class CWarHistoryEntry : public CHistoryEntry
{
public:
    explicit CWarHistoryEntry(CWar* war) : m_war(war) {}

    CWar* GetWar() const { return m_war; }

private:
    CWar* m_war;
};

class CNameChange : public CWarHistoryEntry
{
public:
    using CWarHistoryEntry::CWarHistoryEntry;

    int GetToken() const override { return kKeywordName; }
    void SetNewValue(const CString& name) { m_newValue = name; }
    void Execute(bool forward) override;
    void WriteFields(CTokenWriter& writer) override;

private:
    CString m_newValue;
    CString m_remembered;
};

class CChangeLimited : public CWarHistoryEntry
{
public:
    using CWarHistoryEntry::CWarHistoryEntry;

    int GetToken() const override { return kKeywordLimitedWar; }
    void SetNewValue(bool limited) { m_newValue = limited; }
    void Execute(bool forward) override;
    void WriteFields(CTokenWriter& writer) override;

private:
    bool m_remembered = false;
    bool m_newValue = false;
};

// One country joining or leaving a side of a war; backward the opposite.
// The change that starts the war dates it, and backward gives the war its
// earlier date again.
class CWarSideChange : public CWarHistoryEntry
{
public:
    CWarSideChange(int token, CWar* war) : CWarHistoryEntry(war), m_token(token) {}

    int GetToken() const override { return m_token; }
    void SetNewValue(const CCountryTag& tag) { m_tag = tag; }
    const CCountryTag& GetTag() const { return m_tag; }
    void Execute(bool forward) override;
    void WriteFields(CTokenWriter& writer) override;

private:
    // Adds the country to the entry's side, or takes it off.
    void Apply(bool join);

    int m_token;
    CCountryTag m_tag;
    CKovDate m_rememberedDate;
    bool m_startedWar = false;
};

class CAddAttackerChange : public CWarSideChange
{
public:
    explicit CAddAttackerChange(CWar* war) : CWarSideChange(kKeywordAddAttacker, war) {}
};

class CRemoveAttackerChange : public CWarSideChange
{
public:
    explicit CRemoveAttackerChange(CWar* war) : CWarSideChange(kKeywordRemAttacker, war) {}
};

class CAddDefenderChange : public CWarSideChange
{
public:
    explicit CAddDefenderChange(CWar* war) : CWarSideChange(kKeywordAddDefender, war) {}
};

class CRemoveDefenderChange : public CWarSideChange
{
public:
    explicit CRemoveDefenderChange(CWar* war) : CWarSideChange(kKeywordRemDefender, war) {}
};
