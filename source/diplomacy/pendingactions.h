#pragma once

#include <memory>

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/string.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/diplomacy/standindiplomaticaction.h"

class CSubUnitDefinition;
class CTradeRoute;

// Stands for a kind of diplomatic action that scripts may build before the
// kind's behaviour comes: a proposal between two countries, dated today,
// with the value flag set. Like every stand-in it is never valid, so posting
// it changes nothing.
template <int kToken>
class CPendingDiplomaticAction : public CStandInDiplomaticAction
{
public:
    CPendingDiplomaticAction(const CCountryTag& actor, const CCountryTag& recipient)
        : CStandInDiplomaticAction(kToken, actor, recipient)
    {
    }
};

using CMilitaryAccessAction = CPendingDiplomaticAction<kKeywordMilaccess>;
using COfferMilitaryAccessAction = CPendingDiplomaticAction<kKeywordOffermilaccess>;
using CEmbargoAction = CPendingDiplomaticAction<kKeywordEmbargoAction>;
using CDebtAction = CPendingDiplomaticAction<kKeywordDebtactionAction>;

// A trade offer: the route it would set up, from the actor to the recipient,
// empty at first. Only the action's own route changes.
class CTradeAction : public CPendingDiplomaticAction<kKeywordTradeAction>
{
public:
    CTradeAction(const CCountryTag& actor, const CCountryTag& recipient);
    ~CTradeAction() override;
    const CTradeRoute& GetRoute() const { return *m_route; }
    // The amount of the goods that the side sends.
    CFixedPoint GetTrading(int goods, const CCountryTag& side) const;
    // The amount of the goods that the actor sends; the money side is not
    // priced anew.
    void SetTrading(CFixedPoint amount, int goods);
    void SetRoute(const CTradeRoute& route);
    // No convoy can be promised until trade offers come.
    bool IsConvoyPossible() const { return false; }

private:
    std::unique_ptr<CTradeRoute> m_route;
};

// A licence of a sub-unit type for money; it names no type until licences
// come.
class CLicenceTechnologyAction : public CPendingDiplomaticAction<kKeywordLicenceTechnology>
{
public:
    using CPendingDiplomaticAction::CPendingDiplomaticAction;
    const CSubUnitDefinition* GetSubunit() const { return nullptr; }
    int GetSerial() const { return 0; }
    int GetParalell() const { return 0; }
    CFixedPoint GetMoney() const { return CFixedPoint(); }
};
