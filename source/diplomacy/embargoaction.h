#pragma once

#include "source/diplomacy/diplomaticaction.h"

// The actor imposes a trade embargo on the recipient (value flag set) or
// lifts the one the two have (flag clear). No one is asked.
class CEmbargoAction : public CDiplomaticAction
{
public:
    CEmbargoAction(const CCountryTag& actor, const CCountryTag& recipient, const CKovDate& date);
    // Dated today.
    CEmbargoAction(const CCountryTag& actor, const CCountryTag& recipient);

    void Execute() override;
    // A lifting always is; an embargo needs the two unallied, at peace and
    // without one, an actor that is no subject, and a recipient that is no
    // other's.
    bool IsValid() const override;
    bool IsSelectable() const override;
    CString GetRequirementText() const override;
    CString GetDescription() const override;
    int GetTypeToken() const override;
    std::unique_ptr<CDiplomaticAction> Clone() const override;
    int GetAIAcceptance() const override { return 100; }
    bool RequiresAnswer() const override { return false; }
    CString GetMessageKey() const override { return GetValue() ? "EMBARGO" : "CANCELEMBARGO"; }

private:
    // What imposing needs beyond the shared tests, whose overlord test the
    // screens and the command see differently.
    bool MayImpose(bool overlordMayImpose) const;
    void Impose();
    void Lift();
};
