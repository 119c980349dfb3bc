#pragma once

#include "source/diplomacy/diplomaticaction.h"

// The actor guarantees the recipient's independence (value flag set) or
// revokes the guarantee it gives (value flag clear). No one is asked: the
// command does it at once.
class CGuaranteeAction : public CDiplomaticAction
{
public:
    CGuaranteeAction(const CCountryTag& actor, const CCountryTag& recipient, const CKovDate& date);
    // Dated today.
    CGuaranteeAction(const CCountryTag& actor, const CCountryTag& recipient);

    void Execute() override;
    // A guarantee needs the two at peace and unlinked, a revocation the
    // actor's own guarantee of the recipient.
    bool IsValid() const override;
    bool IsSelectable() const override;
    CString GetRequirementText() const override;
    CString GetDescription() const override;
    int GetTypeToken() const override;
    std::unique_ptr<CDiplomaticAction> Clone() const override;
    int GetAIAcceptance() const override { return 0; }
    bool RequiresAnswer() const override { return false; }
    CString GetMessageKey() const override { return "GUARANT"; }

private:
    bool ExtendsToFaction() const;
    void Give();
    void Revoke();
};
