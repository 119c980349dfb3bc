#pragma once

#include "source/diplomacy/diplomaticaction.h"

class CCountry;
class CFaction;

// A country outside the factions starts (value flag set) or stops aligning
// towards the faction of the recipient, its leader. No one is asked.
class CInfluenceAllianceLeader : public CDiplomaticAction
{
public:
    CInfluenceAllianceLeader(const CCountryTag& actor, const CCountryTag& recipient, const CKovDate& date);
    // Dated today.
    CInfluenceAllianceLeader(const CCountryTag& actor, const CCountryTag& recipient);

    void Execute() override;
    bool IsValid() const override;
    bool IsSelectable() const override;
    CString GetRequirementText() const override;
    CString GetDescription() const override;
    int GetTypeToken() const override;
    std::unique_ptr<CDiplomaticAction> Clone() const override;
    int GetAIAcceptance() const override { return 0; }
    bool RequiresAnswer() const override { return false; }
    CString GetMessageKey() const override { return GetValue() ? "ALIGN" : "STOPALIGN"; }

private:
    // The recipient's faction as it stands now, so that every machine
    // tests the same.
    const CFaction& GetFaction() const;
    // The actor holds the faction's influence modifier or an align relation
    // links it to the recipient.
    bool IsAligning() const;
    bool IsAtWarWithFaction() const;
    void Start();
};
