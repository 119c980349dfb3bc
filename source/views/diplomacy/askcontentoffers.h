#pragma once

#include "source/views/diplomacy/diplomacydialog.h"

// The offers whose content the player weighs: the trade, the licence the
// proposer wants to buy, the force it lends and the call to arms.

class CAskTrade : public CDiplomacyDialog
{
public:
    CAskTrade(CKovIdler& owner, const CDiplomaticAction& proposal);
    const CTradeAction* GetTradeAction() const override;

private:
    bool PassesTests() const override;
    CString Describe() const;
};

class CAskBuyLicence : public CDiplomacyDialog
{
public:
    CAskBuyLicence(CKovIdler& owner, const CDiplomaticAction& proposal);

private:
    bool PassesTests() const override;
    std::optional<CString> Describe() const;
};

// Declined at its first update once the lent unit is gone.
class CAskExpedition : public CDiplomacyDialog
{
public:
    CAskExpedition(CKovIdler& owner, const CDiplomaticAction& proposal);

private:
    bool PassesTests() const override;
    std::optional<CString> Describe() const;
};

// The caller's enemies, what the caller's side asks of the player and what
// joining would bring in.
class CAskJoinWar : public CDiplomacyDialog
{
public:
    CAskJoinWar(CKovIdler& owner, const CDiplomaticAction& proposal);

private:
    bool PassesTests() const override;
    CString Describe() const;
};
