#pragma once

#include "source/diplomacy/diplomaticaction.h"
#include "source/game/ref.h"

class CUnit;

// Lends one of the actor's units, with everything under it, to the
// recipient (the value flag set: an offer the recipient answers), or, with
// the flag clear, schedules a lent unit's return a month ahead: the lender
// takes it back (TAKE) or the borrower sends it home (SEND). The return
// itself is the holder's daily step.
class CSendExpeditionaryForceAction : public CDiplomaticAction
{
public:
    enum EClaimType
    {
        TAKE = 0,
        SEND = 1,
    };

    CSendExpeditionaryForceAction(const CCountryTag& actor, const CCountryTag& recipient, const CKovDate& date);
    // Dated today.
    CSendExpeditionaryForceAction(const CCountryTag& actor, const CCountryTag& recipient);

    // The base keys, then "unit" and "action" (the claim type).
    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

    // An accepted offer moves the unit's tree; a return is dated a month
    // ahead.
    void Execute() override;
    // An offer between allies or members of one faction (two countries in
    // none share the null faction); the unit exists and is the actor's to
    // lend, or, for a return, is lent between the two the right way round.
    bool IsValid() const override;
    bool IsSelectable() const override;
    CString GetRequirementText() const override;
    int GetTypeToken() const override;
    std::unique_ptr<CDiplomaticAction> Clone() const override;
    int GetAIAcceptance() const override;
    bool RequiresAnswer() const override { return GetValue(); }
    // An answer to an offer names the unit that the open offer named.
    bool IsAnswerAwaited() const override;
    CString GetMessageKey() const override;
    // An open offer, declined two months after its date, once invalid or
    // once its unit is gone.
    void ShowProposal(CKovIdler& idler) const override;

    // The message key, under the name the scripts know.
    CString GetTag() const { return GetMessageKey(); }
    // The unit, looked up anew; null when it is gone.
    CUnit* GetUnit() const;
    void SetUnit(CUnit* unit);
    int GetClaimType() const { return m_claimType; }
    void SetClaimType(EClaimType claimType) { m_claimType = claimType; }

private:
    CSendExpeditionaryForceAction(const CSendExpeditionaryForceAction& other) = default;

    bool IsOffer() const { return GetValue(); }
    // Whether the unit belongs where the kind of action needs it.
    bool IsUnitInPlace(const CUnit& unit) const;
    void LendUnit(CUnit& unit);
    // The unit named by the actor's open offer to the recipient, recorded
    // where every machine keeps the offer's diplomat.
    void RecordOffer(const CID& unit);
    void ShowAnswerMessage(bool accepted) const;

    int m_claimType = SEND;
    // Resolving caches the unit found, which the const queries do too.
    mutable CRef m_unit;
};
