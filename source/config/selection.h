#pragma once

#include <vector>

#include "morvanelib/core/list.h"

class CProvince;
class CSelectable;

// The objects the player has selected, in the order they were selected. The
// hooks that Add, Remove and Clear call may change the selection, also while
// NotifyAll walks it: removed objects are then only marked and never reached
// again.
class CSelection
{
public:
    CSelection() = default;
    CSelection(const CSelection&) = delete;
    CSelection& operator=(const CSelection&) = delete;
    // Clears the selected flags without calling any hook.
    ~CSelection();

    bool CanAdd(const CSelectable* object) const;
    void Add(CSelectable* object);
    void Remove(CSelectable* object);
    // Ends also while the selection is walked, as each object leaves once.
    void Clear();
    void NotifyAll(CProvince* province, int modifier);
    // Takes out an object that is being destroyed, without calling its hooks.
    void Forget(CSelectable* object);

    int GetCount() const;
    // Null when nothing is selected.
    CSelectable* GetFirst() const;
    // The objects selected now, in order.
    std::vector<CSelectable*> GetObjects() const;

private:
    using CNode = CList<CSelectable*>::CNode;

    CNode* FindLive(const CSelectable* object) const;
    CNode* FirstLive() const;

    CList<CSelectable*> m_objects;
};

// The selection of the in-game screen, which a selected object clears when it
// is destroyed; null while no game is shown.
CSelection* GetInterfaceSelection();
void SetInterfaceSelection(CSelection* selection);
