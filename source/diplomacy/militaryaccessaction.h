#pragma once

#include "source/diplomacy/diplomaticaction.h"

class CDiplomacyStatus;

// What a demand and an offer of military access share: the recipient
// answers the grant (value flag set), the ending (flag clear) takes effect
// at once, and the influence test covers both.
class CAccessAction : public CDiplomaticAction
{
public:
    bool IsValid() const override;
    bool IsSelectable() const override;
    bool RequiresAnswer() const override { return GetType() == PROPOSE && GetValue(); }
    // An open grant, declined two months after its date.
    void ShowProposal(CKovIdler& idler) const override;

protected:
    using CDiplomaticAction::CDiplomaticAction;

    // The record whose flag the kind sets: the actor's towards the recipient
    // for a demand, the recipient's towards the actor for an offer.
    virtual CDiplomacyStatus* GetAccessStatus() const = 0;
    bool HasAccess() const;
    // Whether the kind's own tests beyond the shared ones allow it.
    virtual bool IsOwnSelectable() const { return GetValue() != HasAccess(); }
    virtual int GetOfferIcon() const = 0;
    // The diplomat en route and the influence, or empty when both allow.
    CString GetSharedRequirementText() const;
    CString GetCountryText(const char* key) const;
    // A relation change that two countries of the AI skip, when asked.
    void ChangeRelation(CFixedPoint delta, bool skipBetweenAI) const;
};

// The actor demands access through the recipient's land, or gives up the
// access it holds.
class CMilitaryAccessAction : public CAccessAction
{
public:
    CMilitaryAccessAction(const CCountryTag& actor, const CCountryTag& recipient, const CKovDate& date);
    // Dated today.
    CMilitaryAccessAction(const CCountryTag& actor, const CCountryTag& recipient);

    void Execute() override;
    CString GetRequirementText() const override;
    CString GetDescription() const override;
    int GetTypeToken() const override;
    std::unique_ptr<CDiplomaticAction> Clone() const override;
    int GetAIAcceptance() const override;
    CString GetMessageKey() const override { return GetValue() ? "MILACC" : "CANCELMILACC"; }

private:
    CDiplomacyStatus* GetAccessStatus() const override;
    // No access is given up while the actor's units stand in the land.
    bool IsOwnSelectable() const override;
    int GetOfferIcon() const override { return 4; }
    bool HasTroopsInRecipient() const;
};

// The actor offers the recipient access through the actor's land, or
// revokes the access the recipient holds.
class COfferMilitaryAccessAction : public CAccessAction
{
public:
    COfferMilitaryAccessAction(const CCountryTag& actor, const CCountryTag& recipient, const CKovDate& date);
    // Dated today.
    COfferMilitaryAccessAction(const CCountryTag& actor, const CCountryTag& recipient);

    void Execute() override;
    CString GetRequirementText() const override;
    CString GetDescription() const override;
    int GetTypeToken() const override;
    std::unique_ptr<CDiplomaticAction> Clone() const override;
    int GetAIAcceptance() const override;
    CString GetMessageKey() const override { return GetValue() ? "OFFERMILACC" : "REVOKEMILACC"; }

private:
    CDiplomacyStatus* GetAccessStatus() const override;
    int GetOfferIcon() const override { return 5; }
};
