#pragma once

#include <memory>

#include "morvanelib/gui/observerglue.h"
#include "source/common/textline.h"
#include "source/country/countrytag.h"
#include "source/game/kovdate.h"

class CButton;
class CDiploMessageHandler;
class CDiplomacyDialog;
class CFixedWindow;
class CGuiObject;

// One incoming proposal parked in the offer row: a blinking button with the
// picture of its kind and the proposer's flag. A left click hands the answer
// dialog to the idler, a right click declines, and a week without an answer
// declines by itself. Without a GUI it has no window: it is never placed,
// but it still expires.
class CDiploIcon
{
public:
    static constexpr int kLifetimeHours = 168;
    static constexpr int kKindCount = 11;
    static constexpr int kTradeKind = 3;

    CDiploIcon(std::unique_ptr<CDiplomacyDialog> dialog, int kind, CDiploMessageHandler& handler,
               const CCountryTag& tag);
    ~CDiploIcon();
    CDiploIcon(const CDiploIcon&) = delete;
    CDiploIcon& operator=(const CDiploIcon&) = delete;

    // False once the icon is to be removed: opened, declined or expired.
    bool Tick(double elapsed);
    const CKovDate& GetExpiryDate() const { return m_expiry; }
    void OnClick();
    void OnRightClick(CButton*);

    // Its button or its flag.
    bool HoldsWidget(const CGuiObject* widget) const;
    CTextLine GetTooltip() const;

    CFixedWindow* GetWindow() const { return m_window; }
    int GetKind() const { return m_kind; }
    const CCountryTag& GetTag() const { return m_tag; }
    bool IsPlaced() const { return m_placed; }
    void SetPlaced() { m_placed = true; }
    bool IsDone() const { return m_done; }
    bool HoldsDialog() const { return m_dialog != nullptr; }

private:
    void CreateWindow();
    void Blink(double elapsed);
    void Decline();
    CButton* GetButton() const;

    CFixedWindow* m_window = nullptr;
    std::unique_ptr<CDiplomacyDialog> m_dialog;
    int m_kind;
    CCountryTag m_tag;
    CDiploMessageHandler& m_handler;
    CKovDate m_created;
    CKovDate m_expiry;
    CButtonObserverGlue<CDiploIcon> m_glue;
    bool m_done = false;
    bool m_placed = false;
};
