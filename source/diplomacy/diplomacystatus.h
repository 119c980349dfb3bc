#pragma once

#include <array>

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/list.h"
#include "morvanelib/tokens/persistent.h"
#include "source/country/countrytag.h"
#include "source/diplomacy/relation.h"
#include "morvanelib/tokens/cid.h"
#include "source/game/kovdate.h"

class CAlign;
class CAlliance;
class CCasusBelli;
class CEmbargo;
class CGuarantee;
class CInfluence;
class CNap;
class COccupationPolicy;
class CTradeRoute;
class CVassal;
class CWar;

// One country's view of one other country, the target: pointers to the
// relations and the war between them (owned elsewhere), the relation value,
// threat, access, truce and debt. Saved inside its owner's country block.
class CDiplomacyStatus : public CPersistent
{
public:
    explicit CDiplomacyStatus(const CCountryTag& target);
    CDiplomacyStatus(const CDiplomacyStatus&) = delete;
    CDiplomacyStatus& operator=(const CDiplomacyStatus&) = delete;

    void WriteFields(CTokenWriter& writer) override;
    // Unknown keys are passed over.
    void ReadField(CTokenReader& reader, int key) override;

    const CCountryTag& GetTarget() const { return m_target; }
    // Back to the empty record; its trade routes end.
    void Reset();

    CFixedPoint GetValue() const { return m_value; }
    // Kept within -200 and +200.
    void SetValue(CFixedPoint value);
    CFixedPoint GetThreat() const { return m_threat; }
    void SetThreat(CFixedPoint threat) { m_threat = threat; }

    // The pointer of a slot kind; null when none.
    CRelation* GetSlot(ERelationSlot slot) const { return m_slots.at(slot); }
    void SetSlot(ERelationSlot slot, CRelation* relation) { m_slots.at(slot) = relation; }
    CAlliance* GetAlliance() const;
    CGuarantee* GetGuarantee() const;
    CNap* GetNap() const;
    CInfluence* GetInfluence() const;
    CAlign* GetAlign() const;
    bool HasAlliance() const { return GetSlot(kSlotAlliance) != nullptr; }
    bool HasVassalRelation() const { return GetSlot(kSlotVassal) != nullptr; }
    void SetVassal(CVassal* vassal);
    // The target is this country's subject.
    bool IsOverlord() const;
    // This country is the target's subject.
    bool IsVassal() const;
    bool IsGuaranting() const;
    bool IsGuaranteed() const;
    bool HasNap() const { return GetSlot(kSlotNap) != nullptr; }
    bool IsBeingInfluenced() const { return GetSlot(kSlotInfluence) != nullptr; }
    bool IsAligning() const { return GetSlot(kSlotAlign) != nullptr; }
    bool HasEmbargo() const { return GetSlot(kSlotEmbargo) != nullptr; }

    // The war the two fight on opposite sides; null when none.
    CWar* GetWar() const { return m_war; }
    bool HasWar() const { return m_war != nullptr; }
    // A change of war ends the pair's influence and trade routes.
    void SetWar(CWar* war);
    bool HasTruce() const;
    void SetLastWarDate(const CKovDate& date) { m_lastWar = date; }
    const CKovDate& GetLastWarDate() const { return m_lastWar; }
    void SetLastSendDiplomat(const CKovDate& date) { m_lastSendDiplomat = date; }
    const CKovDate& GetLastSendDiplomat() const { return m_lastSendDiplomat; }
    // The unit this country's open expeditionary offer to the target names;
    // an answer must name the same one.
    const CID& GetOfferedExpedition() const { return m_offeredExpedition; }
    void SetOfferedExpedition(const CID& unit) { m_offeredExpedition = unit; }
    // The terms of this country's open trade or licence proposal to the
    // target; an answer must carry the same.
    const CString& GetOfferedTerms() const { return m_offeredTerms; }
    void SetOfferedTerms(const CString& terms) { m_offeredTerms = terms; }

    bool HasMilitaryAccess() const { return m_militaryAccess; }
    void SetMilitaryAccess(bool access);
    bool IsFightingWarTogether() const { return m_fightingTogether; }
    void SetFightingWarTogether(bool together) { m_fightingTogether = together; }
    bool HasClaim() const { return m_claim; }
    void SetFlag0(bool claim) { m_claim = claim; }
    bool HasCasusBelli() const { return m_claim || !m_casusBelli.IsEmpty(); }
    void AddCasusBelli(CCasusBelli* casusBelli) { m_casusBelli.AddTail(casusBelli); }
    void RemoveCasusBelli(CCasusBelli* casusBelli) { m_casusBelli.Remove(casusBelli); }
    // The records stay in the relation list.
    void ClearCasusBelli() { m_casusBelli.RemoveAll(); }
    const CList<CCasusBelli*>& GetCasusBelli() const { return m_casusBelli; }

    bool HasAnyAgreement() const { return HasFriendlyAgreement() || HasWar(); }
    bool HasFriendlyAgreement() const;
    bool HasHostileAgreement() const { return HasWar() || HasCasusBelli(); }

    bool AllowDebts() const { return m_debtsAllowed; }
    void SetAllowDebts(bool allow) { m_debtsAllowed = allow; }
    CFixedPoint GetDebt() const { return m_debt; }
    void AddTradeValue(CFixedPoint amount) { m_debt += amount; }
    // The debt repaid each day; computed anew after a clear.
    CFixedPoint GetDailyRepay();
    void ClearDailyRepay() { m_dailyRepay = CFixedPoint(); }

    void AddTradeRoute(CTradeRoute* route) { m_tradeRoutes.AddTail(route); }
    void RemoveTradeRoute(CTradeRoute* route) { m_tradeRoutes.Remove(route); }
    CTradeRoute* FindTradeRoute(const CTradeRoute& route) const;
    const CList<CTradeRoute*>& GetTradeRoutes() const { return m_tradeRoutes; }
    // Every route of the pair leaves the relation list, both records and
    // memory.
    void EndTradeRoutes();

    // The policy this country applies to the target's provinces it occupies;
    // null when none is set.
    COccupationPolicy* GetOccupationPolicy() const { return m_occupationPolicy; }
    void SetOccupationPolicy(COccupationPolicy* policy) { m_occupationPolicy = policy; }

    // The day's end check: the relations of this record whose time is over
    // end, and an alliance's end is announced.
    void BreakAlliance();

private:
    void EndCasusBelliDue();
    // Ends the slot's relation when it is due.
    void EndSlotDue(ERelationSlot slot);
    void AnnounceBrokenAlliance(const CRelation& alliance) const;

    CCountryTag m_target;
    COccupationPolicy* m_occupationPolicy = nullptr;
    std::array<CRelation*, kSlotCount> m_slots{};
    CWar* m_war = nullptr;
    CFixedPoint m_value;
    CList<CCasusBelli*> m_casusBelli;
    bool m_claim = false;
    bool m_militaryAccess = false;
    CKovDate m_lastSendDiplomat;
    CID m_offeredExpedition;
    CString m_offeredTerms;
    CKovDate m_lastWar;
    bool m_fightingTogether = false;
    CFixedPoint m_threat;
    CList<CTradeRoute*> m_tradeRoutes;
    CFixedPoint m_debt;
    CFixedPoint m_dailyRepay;
    bool m_debtsAllowed = false;
};
