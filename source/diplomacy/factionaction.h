#pragma once

#include "source/diplomacy/diplomaticaction.h"

class CCountry;
class CFaction;

// A country outside the factions asks a faction's leader to let it join
// (value flag set), or a leader invites such a country (value flag clear);
// the recipient answers either.
class CFactionAction : public CDiplomaticAction
{
public:
    CFactionAction(const CCountryTag& actor, const CCountryTag& recipient, const CKovDate& date);
    // Dated today.
    CFactionAction(const CCountryTag& actor, const CCountryTag& recipient);

    void Execute() override;
    bool IsValid() const override;
    bool IsSelectable() const override;
    CString GetRequirementText() const override;
    CString GetDescription() const override;
    int GetTypeToken() const override;
    std::unique_ptr<CDiplomaticAction> Clone() const override;
    int GetAIAcceptance() const override;
    bool RequiresAnswer() const override { return true; }
    CString GetMessageKey() const override { return GetValue() ? "JOINFACTION" : "INVITEFACTION"; }
    // An open offer, declined after two months or once it is no longer
    // valid.
    void ShowProposal(CKovIdler& idler) const override;

    // The country that would join and the leader of the faction it joins.
    const CCountryTag& GetJoiner() const { return GetValue() ? GetActor() : GetRecipient(); }
    const CCountryTag& GetLeader() const { return GetValue() ? GetRecipient() : GetActor(); }

private:
    CFixedPoint GetCost() const;
    // The first test of the selection that fails, as its requirement key;
    // null when all pass.
    const char* GetFailedTest() const;
    CString GetFailureText(const char* key) const;
    void Accept();
    void Decline();
};
