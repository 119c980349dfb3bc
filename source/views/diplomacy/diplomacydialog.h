#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "source/app/kovdialog.h"
#include "source/diplomacy/diplomaticaction.h"

class CTradeAction;

// The answer popup of an incoming proposal, over its own copy of the
// proposal: the proposer's shield on the left, the player's on the right,
// agree and decline. Answers go out as commands to the owner's session; a
// finished dialog ignores its buttons, so one answer goes out. A kind
// declines by itself at its update once its own tests fail.
class CDiplomacyDialog : public CKovDialog
{
public:
    ~CDiplomacyDialog() override;

    // The tests run without a window too, so that an offer no one sees is
    // still declined when it lapses.
    bool Update() override;
    void OnAgree() override { Answer(CDiplomaticAction::ACCEPT); }
    void OnDecline() override { Answer(CDiplomaticAction::DECLINE); }
    // False once answered, or once the kind's tests fail.
    bool IsStillValid() const override;

    virtual void PlayOfferSound();
    // The offer icon's tooltip reads a trade offer's terms.
    virtual const CTradeAction* GetTradeAction() const { return nullptr; }

    const CDiplomaticAction& GetAction() const { return *m_action; }

protected:
    // The window of "DefaultDialog"; no key press accepts.
    CDiplomacyDialog(CKovIdler& owner, const CDiplomaticAction& proposal);

    // What must still hold for the offer to stand, in the kind's order.
    virtual bool PassesTests() const = 0;
    // Shields, description, title and captions for an open proposal; the
    // error line for an answered one. The window then grows to its texts.
    void Present(const char* errorLine, const std::function<std::optional<CString>()>& describe);

    // The tests and texts the kinds share.
    bool IsWithinHours(int hours) const;
    bool IsWithinTwoMonths() const;
    bool HasNoAllianceNorWar() const;
    bool IsActionValid() const { return m_action->IsValid(); }
    CString DescribeActor(const char* key, const char* variable) const;
    // The actor's name as a nested text: a name that is a key shows its text.
    static CInternationalizedText CountryNameText(const CCountryTag& country);
    static CString FactionNameOf(const CCountryTag& country);

private:
    void Answer(CDiplomaticAction::EType answer);
    void GrowToTexts();

    std::unique_ptr<CDiplomaticAction> m_action;
};

// How much taller the window grows for title and description texts of this
// height together: nothing up to 400 pixels, else all above 170.
int GetDialogGrowth(int textHeight);
