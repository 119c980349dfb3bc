#pragma once

#include <array>
#include <memory>
#include <utility>

#include "source/diplomacy/diplomaticaction.h"
#include "source/diplomacy/diplomaticnotice.h"
#include "source/diplomacy/traderoute.h"

class CProvince;

// The actor proposes a trade agreement on the terms of its route (value
// flag set), which the recipient answers, or ends the agreement between
// the two whose terms equal the route (flag clear), at once.
class CTradeAction : public CDiplomaticAction
{
public:
    // The largest daily amount of one goods that either side may send.
    static constexpr int kMaxDailyAmount = 10000;

    CTradeAction(const CCountryTag& actor, const CCountryTag& recipient, const CKovDate& date);
    // Dated today.
    CTradeAction(const CCountryTag& actor, const CCountryTag& recipient);
    // The terms copied with the rest.
    CTradeAction(const CTradeAction& other);

    // The base keys, then the route's under "trade".
    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

    void Execute() override;
    // Terms read from outside must join the two countries with amounts
    // within bounds; a cancellation needs the agreement it names.
    bool IsValid() const override;
    bool IsSelectable() const override;
    CString GetRequirementText() const override;
    CString GetDescription() const override;
    int GetTypeToken() const override;
    std::unique_ptr<CDiplomaticAction> Clone() const override;
    int GetAIAcceptance() const override;
    bool RequiresAnswer() const override { return GetValue(); }
    bool UsesDiplomat() const override { return GetValue(); }
    // An answer carries the terms that the open proposal carried.
    bool IsAnswerAwaited() const override;
    CString GetMessageKey() const override { return GetValue() ? "TRADE" : "CANCELTRADE"; }
    // An open proposal, declined two months after its date or once invalid.
    void ShowProposal(CKovIdler& idler) const override;
    void SetActor(const CCountryTag& actor) override;
    void SetRecipient(const CCountryTag& recipient) override;

    const CTradeRoute& GetRoute() const { return *m_route; }
    // The amount of the goods that the side sends.
    CFixedPoint GetTrading(int goods, const CCountryTag& side) const;
    // A negative amount the actor sends, a positive one the recipient, and
    // 0 stops the goods both ways; the money is priced anew unless both
    // countries allow free gifts.
    void SetTrading(CFixedPoint amount, int goods);
    void SetRoute(const CTradeRoute& route);
    bool IsValidRoute() const { return m_route->IsValid(); }
    CString GetRuleText() const { return m_route->GetRuleText(); }
    // Whether the goods can go: by land, or between two usable ports.
    bool IsConvoyPossible() const;

    // One side's goods as a coloured list; "TRADE_NOTHING" for none.
    static CString FormatTradeGoods(const std::array<CFixedPoint, CTradeRoute::kGoodsKinds>& amounts);

private:
    // The ports of the responsible country (second) and of the other
    // (first) between which a convoy would sail; null where there is none.
    std::pair<CProvince*, CProvince*> FindPorts() const;
    bool AreTermsSound() const;
    bool IsProposalBarred() const;
    bool IsCancellationBarred() const;
    CString GetTerms() const;
    std::array<CFixedPoint, CTradeRoute::kGoodsKinds> GetSide(bool from) const;
    void Agree();
    void Cancel();
    void CreateConvoy(CTradeRoute& route) const;
    // ACT_TRADE and REC_TRADE as the local player reads them.
    CNoticeVariables GetGoodsVariables(bool localIsRecipient) const;

    // Replaced whole, as routes are not assigned.
    std::unique_ptr<CTradeRoute> m_route;
};
