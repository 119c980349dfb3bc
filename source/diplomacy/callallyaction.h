#pragma once

#include "source/diplomacy/diplomaticaction.h"
#include "source/diplomacy/diplomaticnotice.h"

class CCountry;
class CWar;

// A country at war, the actor, calls the recipient into its war against the
// versus country. While the call waits for its answer the war marks the
// recipient as called, and no second call to it in that war is valid.
class CCallAllyAction : public CDiplomaticAction
{
public:
    CCallAllyAction(const CCountryTag& actor, const CCountryTag& recipient, const CCountryTag& versus,
                    const CKovDate& date);
    // Dated today.
    CCallAllyAction(const CCountryTag& actor, const CCountryTag& recipient, const CCountryTag& versus);

    // The base keys, then "versus".
    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

    // A proposal marks the recipient as called with the value flag; an
    // answer clears the mark and joins the recipient to the war or breaks
    // its alliance with the actor.
    void Execute() override;
    // The versus country does not fight the recipient yet, the actor fights
    // it, the recipient is on no side of that war and, for a proposal, no
    // call to it waits.
    bool IsValid() const override;
    bool IsSelectable() const override;
    // The actor's diplomat on its way, too little influence, else the
    // call's short description.
    CString GetRequirementText() const override;
    CString GetDescription() const override;
    int GetTypeToken() const override;
    std::unique_ptr<CDiplomaticAction> Clone() const override;
    int GetAIAcceptance() const override;
    bool RequiresAnswer() const override { return GetType() == PROPOSE; }
    CString GetMessageKey() const override { return "CALL"; }
    // The war still marks the recipient as called, by a call of the same
    // value flag.
    bool IsAnswerAwaited() const override;
    // A call with the value flag set, while the war goes on without the
    // recipient; declined after two months.
    void ShowProposal(CKovIdler& idler) const override;

    // Whether the recipient, joining, takes the lead of its side: when it
    // owns more provinces than the actor and is no subject, or when it is
    // the actor's overlord.
    bool TakesOver() const;

    const CCountryTag& GetVersus() const { return m_versus; }
    void SetVersus(const CCountryTag& versus) { m_versus = versus; }

private:
    // The war between the actor and the versus country, looked up anew.
    CWar* FindWar() const;
    void Honour(CWar& war, CCountry& actor, CCountry& recipient, CCountry& versus, CNoticeVariables& variables);
    void CallFaction(const CWar& war, const CCountry& recipient) const;
    void Refuse(CWar& war, CCountry& actor, CCountry& recipient, CNoticeVariables& variables);

    CCountryTag m_versus;
};
