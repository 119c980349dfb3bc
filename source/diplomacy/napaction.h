#pragma once

#include "source/diplomacy/diplomaticaction.h"

// The actor offers the recipient a non-aggression pact (value flag set),
// which the recipient answers, or cancels the one they have (value flag
// clear), which takes effect at once and alarms the recipient's neighbours.
class CNapAction : public CDiplomaticAction
{
public:
    CNapAction(const CCountryTag& actor, const CCountryTag& recipient, const CKovDate& date);
    // Dated today.
    CNapAction(const CCountryTag& actor, const CCountryTag& recipient);

    void Execute() override;
    bool IsValid() const override;
    bool IsSelectable() const override;
    CString GetRequirementText() const override;
    CString GetDescription() const override;
    int GetTypeToken() const override;
    std::unique_ptr<CDiplomaticAction> Clone() const override;
    int GetAIAcceptance() const override;
    bool RequiresAnswer() const override { return GetValue(); }
    CString GetMessageKey() const override { return GetValue() ? "NAP" : "CANCELNAP"; }
    // An open offer, declined after two months or once it is no longer
    // valid.
    void ShowProposal(CKovIdler& idler) const override;

private:
    CFixedPoint GetCost() const;
    void Accept();
    void Cancel();
};
