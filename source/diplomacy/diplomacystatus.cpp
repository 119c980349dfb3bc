/*
 * Holds what one country knows of another and ends the relations between them when war, time or a
 * reset demands it. The relations belong to the game's CDiplomacy, so ending one goes through its
 * EndRelation, which also frees it; a pointer taken from a slot or list is dead after that. Lists
 * are therefore walked with the next node fetched first and removals only marked. Saving covers
 * the plain values alone, while pointers to relations return when the relations themselves are
 * loaded.
 */
#include "source/diplomacy/diplomacystatus.h"

#include <algorithm>

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/app/messagehandler.h"
#include "source/common/fieldforms.h"
#include "source/config/defineindex.h"
#include "source/config/defines.h"
#include "source/diplomacy/diplomacy.h"
#include "source/diplomacy/relationkinds.h"
#include "source/diplomacy/traderoute.h"
#include "source/economy/occupation.h"
#include "source/game/gamestate.h"

namespace
{

// 5 * 365 * 24 hours.
constexpr int kTruceHours = 43800;
constexpr int kValueLimit = 200;
constexpr int kDaysPerYear = 365;

// Dates of year 1, the default date among them, are not written.
void WriteDateIfSet(CTokenWriter& writer, int key, const CKovDate& date)
{
    if (date.GetYear() >= 2)
        WriteDate(writer, key, date);
}

// A value left out keeps whatever the record holds on loading, so a save must be read into a fresh
// or reset record.
void WriteFixedPointIfSet(CTokenWriter& writer, int key, CFixedPoint value)
{
    if (value != CFixedPoint())
        writer.WriteFixedPoint(key, value);
}

CDiplomacy& GameDiplomacy()
{
    return GetCurrentGameState().GetDiplomacy();
}

} // namespace

// The reset ends no relation here, because the list of trade routes is still empty.
CDiplomacyStatus::CDiplomacyStatus(const CCountryTag& target) : m_target(target)
{
    Reset();
}

// The slots, war, casus belli, trade routes, claim and the mark for fighting together are not
// written here.
void CDiplomacyStatus::WriteFields(CTokenWriter& writer)
{
    // With its thousandths: a loaded game must go on as the saved one would.
    writer.WriteFixedPoint(kKeywordValue, m_value);
    writer.WriteFixedPoint(kKeywordThreat, m_threat);
    WriteFlag(writer, kKeywordMilitaryAccess, m_militaryAccess);
    WriteDateIfSet(writer, kKeywordLastSendDiplomat, m_lastSendDiplomat);
    if (!(m_offeredExpedition == CID()))
        writer.WriteKeyID(kKeywordSendExpedition, m_offeredExpedition);
    if (!m_offeredTerms.IsEmpty())
        writer.WriteString(kKeywordOfferedTerms, m_offeredTerms);
    WriteDateIfSet(writer, kKeywordLastWar, m_lastWar);
    // Saved by key and looked up by name on loading; a name that is not found leaves the policy as
    // it was.
    if (m_occupationPolicy && m_occupationPolicy->IsValid())
        writer.WriteString(kKeywordOccupationPolicy, m_occupationPolicy->GetKey());
    WriteFlag(writer, kKeywordDebtactionAction, m_debtsAllowed);
    WriteFixedPointIfSet(writer, kKeywordDebt, m_debt);
    WriteFixedPointIfSet(writer, kKeywordDailyrepay, m_dailyRepay);
}

void CDiplomacyStatus::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordValue: {
        CFixedPoint value;
        reader.ReadFixedPoint(value);
        // Goes through the setter so that a saved value outside the limits is clamped: 250 becomes
        // 200.
        SetValue(value);
        break;
    }
    case kKeywordThreat:
        reader.ReadFixedPoint(m_threat);
        break;
    case kKeywordMilitaryAccess:
        m_militaryAccess = ReadFlag(reader);
        break;
    case kKeywordLastSendDiplomat:
        m_lastSendDiplomat = ReadDate(reader);
        break;
    case kKeywordLastWar:
        m_lastWar = ReadDate(reader);
        break;
    case kKeywordSendExpedition:
        m_offeredExpedition = reader.ReadID();
        break;
    case kKeywordOfferedTerms:
        reader.ReadString(m_offeredTerms);
        break;
    case kKeywordOccupationPolicy: {
        CString name;
        reader.ReadString(name);
        if (COccupationPolicy* policy = FindOccupationPolicy(name))
            m_occupationPolicy = policy;
        break;
    }
    case kKeywordDebtactionAction:
        m_debtsAllowed = ReadFlag(reader);
        break;
    case kKeywordDebt:
        reader.ReadFixedPoint(m_debt);
        break;
    case kKeywordDailyrepay:
        reader.ReadFixedPoint(m_dailyRepay);
        break;
    default:
        reader.SkipValue();
        break;
    }
}

// Slots, war and casus belli are merely forgotten, but trade routes are really ended and freed.
// The routes must therefore still exist when a record is reset, so this has to run before
// CDiplomacy::Reset deletes them.
void CDiplomacyStatus::Reset()
{
    m_slots.fill(nullptr);
    m_war = nullptr;
    m_value = m_threat = CFixedPoint();
    EndTradeRoutes();
    m_occupationPolicy = nullptr;
    m_casusBelli.RemoveAll();
    m_claim = m_militaryAccess = m_fightingTogether = false;
    m_lastWar = m_lastSendDiplomat = CKovDate();
    m_offeredExpedition = CID();
    m_offeredTerms = CString();
    m_debt = m_dailyRepay = CFixedPoint();
    m_debtsAllowed = false;
}

void CDiplomacyStatus::SetValue(CFixedPoint value)
{
    m_value = std::clamp(value, CFixedPoint(-kValueLimit), CFixedPoint(kValueLimit));
}

// The cast is unchecked, here and in the getters below: SetSlot accepts any relation, so callers
// must put only the matching kind into each slot.
CAlliance* CDiplomacyStatus::GetAlliance() const
{
    return static_cast<CAlliance*>(GetSlot(kSlotAlliance));
}

CGuarantee* CDiplomacyStatus::GetGuarantee() const
{
    return static_cast<CGuarantee*>(GetSlot(kSlotGuarantee));
}

CNap* CDiplomacyStatus::GetNap() const
{
    return static_cast<CNap*>(GetSlot(kSlotNap));
}

CInfluence* CDiplomacyStatus::GetInfluence() const
{
    return static_cast<CInfluence*>(GetSlot(kSlotInfluence));
}

CAlign* CDiplomacyStatus::GetAlign() const
{
    return static_cast<CAlign*>(GetSlot(kSlotAlign));
}

void CDiplomacyStatus::SetVassal(CVassal* vassal)
{
    SetSlot(kSlotVassal, vassal);
}

// The first country of a vassal relation is the overlord, the second the subject. The token is
// tested because the slot may hold a relation of another kind, for which HasVassalRelation is
// still true.
bool CDiplomacyStatus::IsOverlord() const
{
    const CRelation* vassal = GetSlot(kSlotVassal);
    return vassal && vassal->GetTypeToken() == kKeywordVassal && vassal->GetSecond() == m_target;
}

bool CDiplomacyStatus::IsVassal() const
{
    const CRelation* vassal = GetSlot(kSlotVassal);
    return vassal && vassal->GetTypeToken() == kKeywordVassal && vassal->GetFirst() == m_target;
}

// The first country of a guarantee is the guarantor. If A guarantees B, A's record of B sees A,
// not its target, in first place and answers true here; B's record of A answers true in
// IsGuaranteed.
bool CDiplomacyStatus::IsGuaranting() const
{
    const CRelation* guarantee = GetSlot(kSlotGuarantee);
    return guarantee && !(guarantee->GetFirst() == m_target);
}

bool CDiplomacyStatus::IsGuaranteed() const
{
    const CRelation* guarantee = GetSlot(kSlotGuarantee);
    return guarantee && guarantee->GetFirst() == m_target;
}

// Also runs with null when a war ends, so influence and trade routes end at that point too.
void CDiplomacyStatus::SetWar(CWar* war)
{
    m_war = war;
    if (CRelation* influence = GetSlot(kSlotInfluence))
        GameDiplomacy().EndRelation(influence);
    EndTradeRoutes();
}

// Five years of 365 days from the hour the last war ended.
bool CDiplomacyStatus::HasTruce() const
{
    if (m_war)
        return false;
    const CKovDate& now = GetCurrentGameState().GetDate();
    CKovDate end = m_lastWar;
    end.AddHours(kTruceHours);
    // The hour the war ended counts and the hour 43800 later does not. A last war dated in the
    // future gives no truce.
    return m_lastWar <= now && now < end;
}

// For changes during play; loading sets the field directly and refreshes no screen.
void CDiplomacyStatus::SetMilitaryAccess(bool access)
{
    m_militaryAccess = access;
    RefreshDiplomacyScreens();
}

// Influence, alignment, embargoes and the kSlotNap relation do not count.
bool CDiplomacyStatus::HasFriendlyAgreement() const
{
    return HasAlliance() || m_militaryAccess || IsOverlord() || IsVassal() || IsGuaranting() || IsGuaranteed();
}

// Computed on first use and then kept, so a debt that grows later does not change the rate until
// ClearDailyRepay is called. With a debt of 730 and two years to repay, the rate is 730 / (2 *
// 365) = 1 a day.
CFixedPoint CDiplomacyStatus::GetDailyRepay()
{
    if (m_debt > CFixedPoint() && m_dailyRepay <= CFixedPoint()) {
        const CFixedPoint days = GetDefines()->GetDiplomacy(kDiplomacyYearsToRepayDebt) * CFixedPoint(kDaysPerYear);
        // Avoids a division by zero. The stored amount is then just below zero, so callers can
        // receive a negative rate, and the next call computes it again.
        if (days == CFixedPoint())
            m_dailyRepay.SetRaw(-1);
        else
            m_dailyRepay = m_debt / days;
    }
    return m_dailyRepay;
}

CTradeRoute* CDiplomacyStatus::FindTradeRoute(const CTradeRoute& route) const
{
    // Matches by content, so the given route need not be the one in the list.
    for (auto* node = m_tradeRoutes.GetHead(); node; node = node->next) {
        if (!node->deleted && node->value->IsEqual(route))
            return node->value;
    }
    return nullptr;
}

// BeginWalk makes removals only mark their nodes, which keeps the fetched next node valid while
// ending a route takes it off this very list. RemoveMarked then drops the marked nodes, and
// RemoveAll clears whatever remains, since those pointers are freed by now.
void CDiplomacyStatus::EndTradeRoutes()
{
    m_tradeRoutes.BeginWalk();
    for (auto* node = m_tradeRoutes.GetHead(); node;) {
        auto* next = node->next;
        if (!node->deleted)
            GameDiplomacy().EndRelation(node->value);
        node = next;
    }
    m_tradeRoutes.RemoveMarked();
    m_tradeRoutes.RemoveAll();
}

// Asks each relation whether it is due through ShouldEnd. The slots for vassals, embargoes and
// kSlotNap are not checked here.
void CDiplomacyStatus::BreakAlliance()
{
    EndCasusBelliDue();
    EndSlotDue(kSlotInfluence);
    EndSlotDue(kSlotAlign);
    const CRelation* guarantee = GetSlot(kSlotGuarantee);
    // Only the guaranteed country's record, whose target is the guarantor, ends the guarantee; the
    // guarantor's own record leaves it alone.
    if (guarantee && guarantee->GetFirst() == m_target)
        EndSlotDue(kSlotGuarantee);
    CRelation* alliance = GetSlot(kSlotAlliance);
    if (alliance && alliance->ShouldEnd()) {
        // Must come before EndRelation, which deletes the alliance the message reads its countries
        // from.
        AnnounceBrokenAlliance(*alliance);
        GameDiplomacy().EndRelation(alliance);
    }
}

void CDiplomacyStatus::EndCasusBelliDue()
{
    // Walked like the trade routes, but casus belli that are not yet due stay in the list.
    m_casusBelli.BeginWalk();
    for (auto* node = m_casusBelli.GetHead(); node;) {
        auto* next = node->next;
        if (!node->deleted && node->value->ShouldEnd())
            GameDiplomacy().EndRelation(node->value);
        node = next;
    }
    m_casusBelli.RemoveMarked();
}

void CDiplomacyStatus::EndSlotDue(ERelationSlot slot)
{
    CRelation* relation = GetSlot(slot);
    if (relation && relation->ShouldEnd())
        GameDiplomacy().EndRelation(relation);
}

// Told from the local player's side: as the actor, as the partner, or as a
// witness.
void CDiplomacyStatus::AnnounceBrokenAlliance(const CRelation& alliance) const
{
    // The actor is the partner that is not the target. For an alliance of A and B in the record
    // about B, the actor is A: a player of A gets MILALLWEBAN, of B MILALLBAN, and of a third
    // country MILALLBANOTHER.
    const CCountryTag actor = alliance.GetFirst() == m_target ? alliance.GetSecond() : alliance.GetFirst();
    const CCountryTag& player = GetCurrentGameState().GetPlayerCountry();
    const char* type = player == actor ? "MILALLWEBAN" : player == m_target ? "MILALLBAN" : "MILALLBANOTHER";
    CMessageHandler::GetInstance().ShowMessageOfType(type, actor, m_target);
}
