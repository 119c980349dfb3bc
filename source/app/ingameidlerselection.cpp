/*
 * Changes the set of selected objects, at once or through a queue, and closes panels and battle
 * views. QueueDeselect only notes objects, and they stay selected until DeselectQueued takes them
 * out.
 */
#include "source/app/ingameidler.h"

#include <algorithm>

#include "morvanelib/gui/fixedwindow.h"
#include "source/config/selectable.h"
#include "source/views/outliner.h"
#include "source/views/topbar.h"

void CInGameIdler::AddToSelection(CSelectable* object)
{
    // CanAdd decides whether the object may join what is already selected; a refused object is
    // ignored.
    if (object != nullptr && m_selection.CanAdd(object))
        m_selection.Add(object);
}

void CInGameIdler::Deselect(CSelectable* object)
{
    if (object != nullptr) {
        m_selection.Remove(object);
        return;
    }
    for (CSelectable* selected : m_selection.GetObjects())
        m_selection.Remove(selected);
}

void CInGameIdler::QueueDeselect(CSelectable* object)
{
    if (object != nullptr) {
        m_queuedDeselections.push_back(object);
        return;
    }
    // Null queues what is selected at this moment, so an object added afterwards stays selected.
    for (CSelectable* selected : m_selection.GetObjects())
        m_queuedDeselections.push_back(selected);
}

// Only objects still in the selection are touched: one destroyed since it
// was queued has left the selection already.
void CInGameIdler::DeselectQueued()
{
    // The queue is moved to a local, so anything queued while objects are being removed waits for
    // the next call instead of changing the list being walked.
    const std::vector<CSelectable*> queued = std::move(m_queuedDeselections);
    m_queuedDeselections.clear();
    for (CSelectable* object : queued)
        m_selection.Remove(object);
}

void CInGameIdler::CloseCountryViewAndMenu()
{
    if (IsAnyPanelOpen())
        SelectPanel(m_activePanel);
    if (m_menuWindow != nullptr) {
        m_menuWindow->HideSubwindows();
        m_menuWindow->Hide();
    }
}

void CInGameIdler::OnBattleDeleting(CCombat* battle)
{
    if (m_topBar != nullptr)
        m_topBar->OnBattleDeleting(battle);
    // CloseCombatView takes a reference, so a null battle must stop here.
    if (battle != nullptr)
        CloseCombatView(*battle);
}
