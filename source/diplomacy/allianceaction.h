#pragma once

#include "source/diplomacy/diplomaticaction.h"

class CCountry;

// The actor offers the recipient an alliance (value flag set), which the
// recipient answers, or cancels the one they have (value flag clear),
// which takes effect at once. The actor pays the influence either way.
class CAllianceAction : public CDiplomaticAction
{
public:
    CAllianceAction(const CCountryTag& actor, const CCountryTag& recipient, const CKovDate& date);
    // Dated today.
    CAllianceAction(const CCountryTag& actor, const CCountryTag& recipient);

    void Execute() override;
    bool IsValid() const override;
    bool IsSelectable() const override;
    CString GetRequirementText() const override;
    CString GetDescription() const override;
    int GetTypeToken() const override;
    std::unique_ptr<CDiplomaticAction> Clone() const override;
    int GetAIAcceptance() const override;
    // A proposal is answered, a cancellation is not.
    bool RequiresAnswer() const override { return GetValue(); }
    CString GetMessageKey() const override { return GetValue() ? "ALLIANCE" : "CANCELALIANCE"; }
    // An open proposal, declined after a week or once the two are allied or
    // at war.
    void ShowProposal(CKovIdler& idler) const override;

    // The country's neutrality less the threat it feels from the country
    // that threatens it most.
    static CFixedPoint GetEffectiveNeutrality(const CCountry& country);

private:
    // The recipient is a subject of another than the actor.
    bool IsAnothersSubject() const;
    CFixedPoint GetCost() const;
    // Allied, at war with each other, the wars of a cancellation, subjects
    // or too little influence: what both tests share.
    bool IsBarred() const;
    void Accept();
    void Cancel();
};
