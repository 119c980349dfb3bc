#pragma once

#include "source/diplomacy/diplomaticaction.h"

class CFaction;

// A faction member starts (value flag set) or stops drawing the recipient
// towards its faction. No one is asked.
class CInfluenceNation : public CDiplomaticAction
{
public:
    CInfluenceNation(const CCountryTag& actor, const CCountryTag& recipient, const CKovDate& date);
    // Dated today.
    CInfluenceNation(const CCountryTag& actor, const CCountryTag& recipient);

    void Execute() override;
    bool IsValid() const override;
    bool IsSelectable() const override;
    CString GetRequirementText() const override;
    CString GetDescription() const override;
    int GetTypeToken() const override;
    std::unique_ptr<CDiplomaticAction> Clone() const override;
    int GetAIAcceptance() const override { return 0; }
    bool RequiresAnswer() const override { return false; }
    CString GetMessageKey() const override { return GetValue() ? "INFL" : "STOPINFL"; }

private:
    // The actor's faction as it stands now, so that every machine tests the
    // same.
    const CFaction& GetFaction() const;
    // The recipient holds the faction's influence modifier, or an influence
    // of a member of the actor's faction.
    bool IsInfluencedByFaction() const;
    // The recipient holds the actor's own influence.
    bool IsInfluencedByActor() const;
    bool IsRecipientAtWarWithFaction() const;
    CString GetAlreadyInfluencedText() const;
    void Start();
};
