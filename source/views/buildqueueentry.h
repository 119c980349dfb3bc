#pragma once

#include <memory>

#include "morvanelib/gui/observerglue.h"
#include "morvanelib/gui/standardlistboxitem.h"
#include "morvanelib/tokens/cid.h"
#include "source/common/textline.h"

class CConstruction;
class CGuiObject;
class CKovIdler;
class CStandardPostConfirm;
class TInGameViewOwner;

// One item of the player's production queue: what is built, how fast, for
// how much and until when, with its cancel and priority buttons. The item
// is found again by its identity before every use, so a finished or
// cancelled item leaves only an inert row until the list is rebuilt.
class CBuildQueueEntry : public CStandardlistboxItem
{
public:
    CBuildQueueEntry(TInGameViewOwner& owner, const CConstruction& item);
    ~CBuildQueueEntry() override;
    CBuildQueueEntry(const CBuildQueueEntry&) = delete;
    CBuildQueueEntry& operator=(const CBuildQueueEntry&) = delete;

    void Refresh();
    CTextLine GetTooltipText(const CGuiObject* widget) const;

    void OnCancel();
    // The popup that cancels the item once the player agrees.
    std::unique_ptr<CStandardPostConfirm> MakeCancelConfirm(CKovIdler& idler) const;
    void OnPrio() { PostPriority(-1); }
    void OnMaxPrio() { PostPriority(-2); }
    void OnNonPrio() { PostPriority(1); }
    void OnMaxNonPrio() { PostPriority(2); }

    // The item while it is still on the player's queue.
    const CConstruction* FindItem() const;

private:
    template <class TVisit>
    void ForEachButton(TVisit visit);
    void ShowOriginalCountry(const CConstruction& item);
    void ShowCounter(const CConstruction& item) const;
    void ShowKind(const CConstruction& item) const;
    void ShowLight(const CConstruction& item) const;
    CString GetCounterTooltip(const CConstruction& item) const;
    void PostPriority(int direction);
    bool IsWidget(const CGuiObject* widget, const char* name) const;

    TInGameViewOwner& m_owner;
    CID m_item;
    int m_originalCountry = 0;
    CButtonObserverGlue<CBuildQueueEntry> m_cancelGlue;
    CButtonObserverGlue<CBuildQueueEntry> m_prioGlue;
    CButtonObserverGlue<CBuildQueueEntry> m_maxPrioGlue;
    CButtonObserverGlue<CBuildQueueEntry> m_nonPrioGlue;
    CButtonObserverGlue<CBuildQueueEntry> m_maxNonPrioGlue;
};
