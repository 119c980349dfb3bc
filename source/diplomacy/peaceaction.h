#pragma once

#include "morvanelib/core/list.h"
#include "source/diplomacy/diplomaticaction.h"

class CProvince;
class CWar;

// What one country of a side gives up in a peace: its provinces, each
// carrying its receiver as its peace claimant.
struct CPeaceCession
{
    CCountryTag giver;
    CList<CProvince*> provinces;
};

// The terms of one side: its cessions in side order, and the countries
// that receive them in the order first named.
struct CPeaceTerms
{
    CList<CPeaceCession> cessions;
    CList<CCountryTag> receivers;
};

// The actor offers peace to a country it is at war with. Accepted, the
// provinces cored by the other side that it occupies change owner, every
// other occupied province goes back to its owner's control, and the war
// ends for its principals or for all.
class CPeaceAction : public CDiplomaticAction
{
public:
    CPeaceAction(const CCountryTag& actor, const CCountryTag& recipient, const CKovDate& date);
    // Dated today.
    CPeaceAction(const CCountryTag& actor, const CCountryTag& recipient);

    void Execute() override;
    // The two are at war with each other.
    bool IsValid() const override;
    bool IsSelectable() const override;
    CString GetRequirementText() const override;
    // Empty with the value flag clear; else the terms and who is asked.
    CString GetDescription() const override;
    int GetTypeToken() const override;
    std::unique_ptr<CDiplomaticAction> Clone() const override;
    int GetAIAcceptance() const override;
    bool RequiresAnswer() const override { return true; }
    CString GetMessageKey() const override { return "PEACE"; }
    // A proposal with the value flag set, declined after two months or once
    // the war is over.
    void ShowProposal(CKovIdler& idler) const override;

    // Each ceded province of both sides, with its receiver, from the actor's
    // point of view; "PEACENEWWITHE" when neither side gives up anything.
    // Empty when the two are not at war.
    CString GetTermsText() const;

private:
    CWar* FindWar() const;
    // The defending side's terms, then the attacking side's.
    static void CollectBothSides(const CWar& war, CPeaceTerms& attackers, CPeaceTerms& defenders);
    void AppendSideText(CString& text, const CPeaceTerms& terms, const CWar& war) const;
    void AnnounceAcceptance(const CWar& war) const;
    // The local player's message and sound.
    void TellPlayer(const char* key, const char* sound) const;
};
