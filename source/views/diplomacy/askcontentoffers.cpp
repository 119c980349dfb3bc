#include "source/views/diplomacy/askcontentoffers.h"

#include "source/diplomacy/tradeaction.h"

namespace
{

std::optional<CString> NoDescription()
{
    return std::nullopt;
}

} // namespace

CAskTrade::CAskTrade(CKovIdler& owner, const CDiplomaticAction& proposal) : CDiplomacyDialog(owner, proposal)
{
    Present("Atempted to trade proposal screen when not actually a proposal", NoDescription);
}

const CTradeAction* CAskTrade::GetTradeAction() const
{
    return dynamic_cast<const CTradeAction*>(&GetAction());
}

// Allies trade too: an offer between them stands while it is valid.
bool CAskTrade::PassesTests() const
{
    return IsWithinTwoMonths() && IsActionValid();
}

CAskBuyLicence::CAskBuyLicence(CKovIdler& owner, const CDiplomaticAction& proposal)
    : CDiplomacyDialog(owner, proposal)
{
    Present("Atempted to licence proposal screen when not actually a proposal", NoDescription);
}

bool CAskBuyLicence::PassesTests() const
{
    return IsWithinTwoMonths() && IsActionValid();
}

CAskJoinWar::CAskJoinWar(CKovIdler& owner, const CDiplomaticAction& proposal) : CDiplomacyDialog(owner, proposal)
{
    Present("Atempted to call to arms proposal screen when not actually a proposal", NoDescription);
}

bool CAskJoinWar::PassesTests() const
{
    return IsWithinTwoMonths();
}
