#pragma once

#include "morvanelib/core/list.h"
#include "source/diplomacy/diplomaticaction.h"

class CCountry;
class CWar;

// The actor declares war on the recipient: a one-sided action that takes
// effect when its command runs. It starts a war, or draws the recipient into
// the actor's war against a faction leader, brings in subjects and factions,
// calls guarantors, overlords and allies to arms, and costs the actor
// influence and relations. With the value flag clear the war is limited:
// the actor's allies and faction stay out.
class CDeclareWarAction : public CDiplomaticAction
{
public:
    CDeclareWarAction(const CCountryTag& actor, const CCountryTag& recipient, const CKovDate& date);
    // Dated today.
    CDeclareWarAction(const CCountryTag& actor, const CCountryTag& recipient);

    void Execute() override;
    // Neither at war with each other nor allied.
    bool IsValid() const override;
    bool IsSelectable() const override;
    // Self, guarantor, diplomat, pact, faction, alliance, influence, then
    // whether the actor's neutrality allows the war.
    CString GetRequirementText() const override;
    // The war, its limit, who stands by the recipient, the cost and the
    // threat it spreads.
    CString GetDescription() const override;
    int GetTypeToken() const override;
    // The lists of the copy start empty.
    std::unique_ptr<CDiplomaticAction> Clone() const override;
    int GetAIAcceptance() const override { return 0; }
    bool RequiresAnswer() const override { return false; }
    CString GetMessageKey() const override { return GetValue() ? "WAR" : "LIMWAR"; }

    // The text key of the insult in the news of a war the country declares.
    static const char* GetBadWordKey(const CCountryTag& actor);

private:
    CDeclareWarAction(const CDeclareWarAction& other);

    // The war with the first faction leader the actor fights, into which the
    // recipient is drawn; it joins that faction when it has none.
    CWar* FindFactionWar(CCountry& actor, CCountry& recipient) const;
    // Takes the sides: the recipient joins a faction war, or a new war begins.
    CWar* TakeSides(CCountry& actor, CCountry& recipient);
    // Adds the country to the actor's or the recipient's side, and to its list.
    void JoinSide(CWar& war, const CCountryTag& tag, bool recipientSide);
    bool IsOnSide(const CWar& war, const CCountryTag& tag, bool recipientSide) const;
    // Subjects of both and guarantors of the recipient.
    void BringInSubjectsAndGuarantors(CWar& war);
    // The call's value flag is the given one.
    void CallToArms(const CCountryTag& caller, const CCountryTag& called, const CCountryTag& enemy, bool value) const;
    void ShowNews(const CWar& war) const;
    void CallOverlord(const CCountry& recipient);
    void BringFactionsIntoWar(CWar& war);
    void BringFactionIntoWar(CWar& war, const CCountryTag& leader, bool attackers) const;
    void CallAllies(const CWar& war, const CCountryTag& side, const CCountryTag& enemy) const;

    bool m_reversed = false;
    CList<CCountryTag> m_attackers;
    CList<CCountryTag> m_defenders;
};
