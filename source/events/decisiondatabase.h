#pragma once

#include "morvanelib/core/hashtable.h"
#include "morvanelib/core/list.h"
#include "source/events/decision.h"

class CEventScope;

// The decisions of the "decisions" folder, the diplomatic ones (offered to
// the screens and the AI) apart from the political ones (reached by key).
// Keys are case-sensitive; of two decisions of one kind and key, the one
// loaded later is found.
class CDecisionDataBase
{
public:
    CDecisionDataBase();
    CDecisionDataBase(const CDecisionDataBase&) = delete;
    CDecisionDataBase& operator=(const CDecisionDataBase&) = delete;
    ~CDecisionDataBase();

    // The base files, then the mod's, each part by lower-cased name.
    void Load();
    // Reads the "political_decisions" and "diplomatic_decisions" blocks of
    // one file; anything else is reported and passed over whole.
    void LoadFile(const CString& path);

    CDecision* GetDecision(const CString& key) const { return m_political.Find(key); }
    CDecision* GetDiplomaticDecision(const CString& key) const { return m_diplomatic.Find(key); }
    const CList<CDecision*>& GetPoliticalDecisions() const { return m_politicalList; }
    const CList<CDecision*>& GetDiplomaticDecisions() const { return m_diplomaticList; }

    // Every machine re-checks the decision in the scope before it runs.
    void PostExecuteDecision(const CDecision* decision, const CEventScope& scope) const;

    struct CKeyOf
    {
        const CString& operator()(const CDecision& decision) const { return decision.GetKey(); }
    };
    using CTable = CHashTable<CDecision, CKeyOf>;

private:
    void Clear();

    CTable m_diplomatic;
    CList<CDecision*> m_diplomaticList;
    CTable m_political;
    CList<CDecision*> m_politicalList;
};

// Made empty on first use.
CDecisionDataBase& GetDecisionDataBase();
void DestroyDecisionDataBase();
