#pragma once

#include "source/views/diplomacy/diplomacydialog.h"

// The plain incoming offers: a text naming the proposer, agree and decline.
// The action's ShowProposal builds them for the local player's country.

// Lapses a week after its date, or once the two are allied or at war.
class CAskAlliance : public CDiplomacyDialog
{
public:
    CAskAlliance(CKovIdler& owner, const CDiplomaticAction& proposal);

private:
    bool PassesTests() const override;
};

// A request to join the player's faction (value flag set) or an invitation
// into the proposer's (clear).
class CAskFaction : public CDiplomacyDialog
{
public:
    CAskFaction(CKovIdler& owner, const CDiplomaticAction& proposal);

private:
    bool PassesTests() const override;
};

class CAskNap : public CDiplomacyDialog
{
public:
    CAskNap(CKovIdler& owner, const CDiplomaticAction& proposal);

private:
    bool PassesTests() const override;
};

// Access demanded and access offered read alike.
class CAskMilitaryAccess : public CDiplomacyDialog
{
public:
    CAskMilitaryAccess(CKovIdler& owner, const CDiplomaticAction& proposal);

private:
    bool PassesTests() const override;
};

class CAskDebt : public CDiplomacyDialog
{
public:
    CAskDebt(CKovIdler& owner, const CDiplomaticAction& proposal);

private:
    bool PassesTests() const override;
};

class CAskPeace : public CDiplomacyDialog
{
public:
    CAskPeace(CKovIdler& owner, const CDiplomaticAction& proposal);

private:
    bool PassesTests() const override;
};
