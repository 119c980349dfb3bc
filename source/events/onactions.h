#pragma once

#include <memory>

#include "morvanelib/core/list.h"
#include "morvanelib/core/string.h"

class CEventScope;
class CTokenReader;

// One hook of "common/on_actions.txt": its name and its events in file
// order, each written as weight = event id. The weights are kept but
// choose nothing.
struct COnActionEntry
{
    int weight;
    int eventId;
};

struct COnActionList
{
    CString name;
    CList<COnActionEntry> entries;
};

// The hooks by which game code lets scripts answer what just happened.
class COnActionTable
{
public:
    COnActionTable() = default;
    COnActionTable(const COnActionTable&) = delete;
    COnActionTable& operator=(const COnActionTable&) = delete;
    ~COnActionTable();

    // Replaces the hooks by those of the file, and logs each with its count.
    void Load(CTokenReader& reader);
    // The later of two hooks of one name; null for none. Names match exactly.
    const COnActionList* Find(const CString& name) const;

private:
    void Clear();

    CList<COnActionList*> m_lists;
};

// Made on first use.
COnActionTable& GetOnActions();
void DestroyOnActions();
void LoadOnActions(CTokenReader& reader);

// Fires the first listed event of the hook that exists and whose trigger
// holds in the scope; nothing when none does.
void RunOnAction(const CString& name, const CEventScope& scope);
