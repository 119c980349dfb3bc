#pragma once

#include "source/views/diplomacy/diplomacydialog.h"

// The offers whose content the player weighs: for now each shows the
// proposal's title with agree and decline, and lapses by its kind's tests.

class CAskTrade : public CDiplomacyDialog
{
public:
    CAskTrade(CKovIdler& owner, const CDiplomaticAction& proposal);
    const CTradeAction* GetTradeAction() const override;

private:
    bool PassesTests() const override;
};

class CAskBuyLicence : public CDiplomacyDialog
{
public:
    CAskBuyLicence(CKovIdler& owner, const CDiplomaticAction& proposal);

private:
    bool PassesTests() const override;
};

class CAskJoinWar : public CDiplomacyDialog
{
public:
    CAskJoinWar(CKovIdler& owner, const CDiplomaticAction& proposal);

private:
    bool PassesTests() const override;
};
