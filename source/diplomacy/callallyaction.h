#pragma once

#include "source/diplomacy/diplomaticaction.h"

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

    // A proposal marks the recipient as called; an answer clears the mark.
    void Execute() override;
    // The versus country does not fight the recipient yet, the actor fights
    // it, the recipient is on no side of that war and, for a proposal, no
    // call to it waits.
    bool IsValid() const override;
    bool IsSelectable() const override;
    // The actor's diplomat on its way, too little influence, else the
    // call's short description.
    CString GetRequirementText() const override;
    int GetTypeToken() const override;
    std::unique_ptr<CDiplomaticAction> Clone() const override;
    int GetAIAcceptance() const override;
    bool RequiresAnswer() const override { return GetType() == PROPOSE; }
    CString GetMessageKey() const override { return "CALL"; }
    // The war still marks the recipient as called.
    bool IsAnswerAwaited() const override;

    const CCountryTag& GetVersus() const { return m_versus; }
    void SetVersus(const CCountryTag& versus) { m_versus = versus; }

private:
    // The war between the actor and the versus country, looked up anew.
    CWar* FindWar() const;

    CCountryTag m_versus;
};
