#pragma once

#include "source/diplomacy/diplomaticaction.h"

// The actor asks the recipient to allow it debts (value flag set), which
// the recipient answers, or revokes the allowance it gave the recipient
// (flag clear), which takes effect at once.
class CDebtAction : public CDiplomaticAction
{
public:
    CDebtAction(const CCountryTag& actor, const CCountryTag& recipient, const CKovDate& date);
    // Dated today.
    CDebtAction(const CCountryTag& actor, const CCountryTag& recipient);

    void Execute() override;
    // Neither country is a government in exile.
    bool IsValid() const override;
    bool IsSelectable() const override;
    CString GetRequirementText() const override;
    CString GetDescription() const override;
    int GetTypeToken() const override;
    std::unique_ptr<CDiplomaticAction> Clone() const override;
    int GetAIAcceptance() const override;
    bool RequiresAnswer() const override { return GetValue(); }
    CString GetMessageKey() const override { return GetValue() ? "ALLOWDEBT" : "REVOKEDEBT"; }
    // An open request, declined two months after its date or once invalid.
    void ShowProposal(CKovIdler& idler) const override;

private:
    CFixedPoint GetCost() const;
    // The actor's player hears the answer at the recipient's capital.
    void ShowAnswer(const char* sound) const;
};
