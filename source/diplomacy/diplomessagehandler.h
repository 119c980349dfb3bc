#pragma once

#include <memory>

#include "morvanelib/core/list.h"
#include "morvanelib/core/string.h"
#include "source/common/textline.h"

class CCountryTag;
class CDiploIcon;
class CDiplomacyDialog;
class CFixedWindow;
class CGuiObject;
class CKovGui;
class CKovIdler;
class CUpdateable;

// The interface position types of the diplomatic offer icons: where the first
// icon stands, and the step from one icon to the next.
extern const CString kDiploMessageIconStart;
extern const CString kDiploMessageIconOffset;

// The row of pending offers to the local player, in arrival order: as many
// as fit into the container are shown, the rest wait hidden. Without a GUI
// (the headless game) the icons have no windows and only expire.
class CDiploMessageHandler
{
public:
    // The container may be null; the start time is the idler's real-time
    // clock, which the blinking counts from.
    CDiploMessageHandler(CKovIdler& idler, CKovGui* gui, CFixedWindow* container, double startTime);
    ~CDiploMessageHandler();
    CDiploMessageHandler(const CDiploMessageHandler&) = delete;
    CDiploMessageHandler& operator=(const CDiploMessageHandler&) = delete;

    void AddIcon(std::unique_ptr<CDiplomacyDialog> dialog, int kind, const CCountryTag& tag);
    // Once a frame with the idler's real-time clock.
    void Update(double time);
    // Every icon deleted, with its dialog unanswered.
    void Clear();

    bool OwnsWidget(const CGuiObject* widget) const { return FindIcon(widget) != nullptr; }
    CTextLine GetIconTooltip(const CGuiObject* widget) const;

    const CList<CDiploIcon*>& GetIcons() const { return m_icons; }
    CKovIdler& GetIdler() const { return m_idler; }
    CKovGui* GetGui() const { return m_gui; }
    CFixedWindow* GetContainer() const { return m_container; }

private:
    void RebuildIcons();
    // Above every other window, in the row's order.
    void RaiseIcons();
    bool AreIconsOnTop() const;
    const CGuiObject* GetTopWidget() const;
    // At the layout's start position.
    void PlaceContainer();
    // Calls place(icon, screen position) for each icon that fits.
    template <typename TPlace>
    void ForEachFittingIcon(TPlace place) const;
    const CDiploIcon* FindIcon(const CGuiObject* widget) const;

    CKovIdler& m_idler;
    CKovGui* m_gui;
    CFixedWindow* m_container;
    CList<CDiploIcon*> m_icons;
    double m_startTime;
    // The GUI's first object right after the icons were raised.
    const CGuiObject* m_topWidget = nullptr;
};

// The proposal's dialog joins the handler's row when the local player is
// the primary player of its country; otherwise, and for a dialog that is no
// offer or an idler without a row, it is deleted at once.
void HandOverDiplomaticOffer(CDiploMessageHandler* handler, std::unique_ptr<CUpdateable> dialog, int kind,
                             const CCountryTag& tag);
