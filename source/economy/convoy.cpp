/*
 * Runs a country's sea links: saves and restores them, finds their path, judges whether goods may
 * pass, moves a day's goods and books ship losses. Ends and path are kept as province ids and
 * looked up on use, so a lookup may answer null. FindRoute fills the path that IsValidRoute,
 * GetCapacity and GetEscortCover measure, and Deliver turns transports over capacity into the
 * share of the source pool that travels. The attack date set by OnAttacked raises the wanted
 * escorts and makes Deliver search a new route the day after. Provinces and owner areas list the
 * convoy by pointer, so Unlink must come before deletion.
 */
#include "source/economy/convoy.h"

#include <algorithm>

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/app/messagehandler.h"
#include "source/common/datafile.h"
#include "source/common/fieldforms.h"
#include "source/common/nameorempty.h"
#include "source/config/defineindex.h"
#include "source/config/defines.h"
#include "source/country/country.h"
#include "source/economy/government.h"
#include "source/economy/technologystatus.h"
#include "source/economy/techstatistics.h"
#include "source/game/gamestate.h"
#include "source/game/savedprovince.h"
#include "source/map/area.h"
#include "source/map/pathfind.h"
#include "source/map/province.h"
#include "source/map/provincebuilding.h"
#include "source/map/provincetemplate.h"

namespace
{

// The two spans differ on purpose of use: IsNeeded reports a need up to 30 days of draw, while a
// delivery fills the hub only to 7. A hub with 10 days in stock is still reported as needing goods
// but gets at most one unit a day.
constexpr int kSupplyNeedDays = 30;
constexpr int kSupplyStockDays = 7;
// Held back of each good when the source is the stockpile of a country whose overlord is the
// owner: of 1500 in stock, 500 are on offer.
constexpr int kVassalReserve = 1000;
constexpr int kVassalCeiling = 99999;
const CFixedPoint kOne(1);

int Today()
{
    return GetCurrentGameState().GetDate().GetTotalDays();
}

CProvince* ProvinceOf(int id)
{
    // Id 0 stands for no province, which is what an unset end holds.
    return id > 0 ? GetCurrentGameState().GetProvince(id) : nullptr;
}

// Whether the province lies in the owner area of its controller's acting
// capital, where goods join the controller's own stockpile.
bool IsInCapitalArea(const CProvince& province, const CCountry* controller)
{
    // Two null areas would compare equal, so the province must have an area before the two are
    // compared.
    return controller && province.GetOwnerArea() && controller->GetCapitalArea() == province.GetOwnerArea();
}

// The tradeable goods weigh double when they are much of the owner's income
// and half when they are little of it.
CFixedPoint ShipmentWeight(CFixedPoint measured, CFixedPoint income)
{
    // With an income of 100, more than 10 weighs double, less than 2 weighs half, and 2 to 10
    // counts once. With no income at all, any positive amount weighs double.
    if (measured > income * CFixedPoint(0.1f))
        return CFixedPoint(2);
    if (measured < income * CFixedPoint(0.02f))
        return CFixedPoint(0.5f);
    return kOne;
}

} // namespace

CConvoy::CConvoy(const CCountryTag& tag) : m_tag(tag)
{
}

// The desired ship counts and the source output are not saved, so they start at zero after a load
// until their update methods run. The owner's tag is not written either; it comes from the
// constructor.
void CConvoy::WriteFields(CTokenWriter& writer)
{
    CReferenceObject::WriteFields(writer);
    writer.WriteInt(kKeywordStart, m_start);
    writer.WriteInt(kKeywordEnd, m_end);
    writer.WriteInt(kKeywordEscorts, m_escorts);
    writer.WriteInt(kKeywordConvoys, m_transports);
    if (!m_path.IsEmpty())
        writer.WriteIntList(kKeywordPath, m_path);
    WriteDate(writer, kKeywordLastAttack, m_lastAttack);
    writer.WriteObject(kKeywordDaily, m_daily);
    writer.WriteBool(kKeywordTrade, m_trade);
    CList<int> flags;
    for (bool shipped : m_ship)
        flags.AddTail(shipped ? 1 : 0);
    writer.WriteIntList(kKeywordShip, flags);
}

void CConvoy::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordStart:
    case kKeywordEnd: {
        // A province that can't be resolved leaves the end at 0, and IsValidRoute then refuses the
        // convoy.
        const CProvince* province = ReadSavedProvince(reader, "convoy");
        (key == kKeywordStart ? m_start : m_end) = province ? province->GetId() : 0;
        return;
    }
    case kKeywordEscorts:
        ReadShipCount(reader, m_escorts);
        return;
    case kKeywordConvoys:
        ReadShipCount(reader, m_transports);
        return;
    case kKeywordPath:
        ReadPath(reader);
        return;
    case kKeywordLastAttack:
        m_lastAttack = ReadDate(reader);
        return;
    case kKeywordDaily:
        reader.ReadObject(&m_daily);
        return;
    case kKeywordTrade:
        reader.ReadBool(m_trade);
        return;
    case kKeywordShip:
        ReadShipFlags(reader);
        return;
    default:
        CReferenceObject::ReadField(reader, key);
    }
}

void CConvoy::AfterRead()
{
    if (GetID() != CID() && !IsCheckingSaveGame())
        SetID(GetID());
}

// A route naming a province the world lacks is refused whole.
void CConvoy::ReadPath(CTokenReader& reader)
{
    // Read into a local list first, so that a refused route leaves the present path untouched.
    CList<int> path;
    reader.ReadIntList(path);
    for (const auto* node = path.GetHead(); node; node = node->next) {
        if (!FindSavedProvince(reader, node->value, "convoy route"))
            return;
    }
    m_path = path;
}

// A negative count would take ships from the owner's stock when the convoy
// is dissolved or crewed: it is refused and the count stays.
void CConvoy::ReadShipCount(CTokenReader& reader, int& count)
{
    int value = 0;
    reader.ReadInt(value);
    if (value < 0) {
        RejectValue(reader, "negative ship count " + CString::FromInt(value) + " for convoy");
        return;
    }
    count = value;
}

// Flags are matched to goods by position. A shorter list leaves the remaining flags as they were,
// and entries beyond the last good are ignored.
void CConvoy::ReadShipFlags(CTokenReader& reader)
{
    CList<int> flags;
    reader.ReadIntList(flags);
    int goods = 0;
    for (const auto* node = flags.GetHead(); node && goods < kGoodsCount; node = node->next)
        m_ship.at(goods++) = node->value != 0;
}

CProvince* CConvoy::GetStartProvince() const
{
    return ProvinceOf(m_start);
}

CProvince* CConvoy::GetEndProvince() const
{
    return ProvinceOf(m_end);
}

// Changes the ids only: the path remains that of the old ends until FindRoute runs.
void CConvoy::SetEnds(int start, int end)
{
    m_start = start;
    m_end = end;
}

int CConvoy::GetDaysSinceAttack() const
{
    return Today() - m_lastAttack.GetTotalDays();
}

// Null when there is no end province or its connection id is not positive. Callers then treat the
// hub's need as unknown: IsNeeded answers false and LimitToHubNeed sets no limit.
CProvince* CConvoy::GetSupplyHub() const
{
    const CProvince* end = GetEndProvince();
    return end ? ProvinceOf(end->GetCapitalConnection()) : nullptr;
}

CCountry* CConvoy::GetOwner() const
{
    return m_tag.GetCountry();
}

// Walks the present path and leaves it in place, so it has to run before the path is cleared or
// replaced.
void CConvoy::LeavePathProvinces()
{
    for (const auto* node = m_path.GetHead(); node; node = node->next) {
        if (CProvince* province = ProvinceOf(node->value))
            province->RemoveConvoy(this);
    }
}

void CConvoy::FindRoute()
{
    // The old provinces are found through the old path, so they must let go of the convoy before
    // it is emptied.
    LeavePathProvinces();
    m_path.RemoveAll();
    CProvince* start = GetStartProvince();
    CList<int> found;
    if (start && CPathFind::FindNearest(start, GetEndProvince(), found)) {
        // The start is put in front of the search result, so a path that was found has the start
        // as its first entry.
        m_path.AddTail(m_start);
        m_path.AppendAll(found);
        for (const auto* node = m_path.GetHead(); node; node = node->next) {
            if (CProvince* province = ProvinceOf(node->value))
                province->AddConvoy(this);
        }
    }
    // Leaving the old path may have taken the convoy off an end province too, and a failed search
    // lists it nowhere, so the ends are restored last.
    ListAtEnds();
}

void CConvoy::ListAtEnds()
{
    for (CProvince* province : {GetStartProvince(), GetEndProvince()}) {
        if (province && !province->GetConvoys().Contains(this))
            province->AddConvoy(this);
    }
}

// Both ends held on the owner's side for a supply convoy; for a trade
// convoy by no enemy.
bool CConvoy::IsHeldByOwnerSide(const CProvince& province) const
{
    const CCountry* owner = GetOwner();
    const CCountryTag& controller = province.GetController();
    if (m_trade)
        return owner && !owner->IsEnemy(controller);
    const CCountry* holder = controller.GetCountry();
    // A country whose overlord is the owner holds the port on the owner's side as well.
    return controller == m_tag || (holder && holder->GetOverlord() == m_tag);
}

bool CConvoy::IsValidRoute() const
{
    const CProvince* start = GetStartProvince();
    const CProvince* end = GetEndProvince();
    if (HasNoRoute() || m_transports < 1 || !start || !end)
        return false;
    if (start->GetController().IsNull() || end->GetController().IsNull())
        return false;
    // Within one owner area no sea link is wanted. Two ends without an area also compare equal and
    // are refused. This also keeps Deliver from moving goods out of a pool and back into the same
    // one.
    if (start->GetOwnerArea() == end->GetOwnerArea())
        return false;
    if (!IsHeldByOwnerSide(*start) || !IsHeldByOwnerSide(*end))
        return false;
    return !IsRouteBlocked();
}

bool CConvoy::IsRouteBlocked() const
{
    const CCountry* owner = GetOwner();
    const CProvince* start = GetStartProvince();
    const CProvince* startSea =
        start && start->GetTemplate() ? ProvinceOf(start->GetTemplate()->GetNavalBaseSeaZone()) : nullptr;
    // Without an owner or a sea zone at the start's naval base there is nothing to test access
    // against, so the route counts as blocked.
    if (!owner || !startSea)
        return true;
    for (const auto* node = m_path.GetHead(); node; node = node->next) {
        const CProvince* province = ProvinceOf(node->value);
        // Land entries, such as the ports at the ends, need no sea access and are passed over.
        if (!province || province->IsLand())
            continue;
        if (!owner->HasAccessToProvince(*province) || !province->IsSeaConnectionOpen(m_tag, *startSea))
            return true;
    }
    return false;
}

int CConvoy::GetCapacity() const
{
    const CProvince* end = GetEndProvince();
    const CProvinceBuilding* base = end ? end->GetNavalBaseBuilding() : nullptr;
    const CFixedPoint level = base ? base->GetLevel() : CFixedPoint();
    // The path is divided by 3 in whole numbers, and the raw value holds thousandths, so the
    // result is cut down to a whole ship. A path of 10 provinces to a level 5 base gives 1 + 3 * 5
    // / 10 = 2.5, hence 2 transports; without a base it is 1.
    const CFixedPoint capacity = kOne + CFixedPoint(m_path.GetSize() / 3) * level / CFixedPoint(10);
    return capacity.GetRaw() / 1000;
}

CFixedPoint CConvoy::GetEfficiency() const
{
    const int capacity = GetCapacity();
    if (capacity == 0)
        return kOne;
    // Left uncapped, so 3 transports on a capacity of 2 give 1.5. Deliver caps it for itself.
    return CFixedPoint(m_transports) / CFixedPoint(capacity);
}

CFixedPoint CConvoy::GetEscortCover() const
{
    // Cover thins out with the length of the path: 4 escorts on 10 provinces give 20 / 10 = 2.0,
    // and a technology bonus of 0.1 makes it 2.2. An empty path skips the division.
    CFixedPoint cover = CFixedPoint(m_escorts) * CFixedPoint(5);
    if (!m_path.IsEmpty())
        cover = cover / CFixedPoint(m_path.GetSize());
    const CCountry* owner = GetOwner();
    const CFixedPoint bonus = owner ? owner->GetTechnologyStatus().GetValue(kTechEscortEfficiency) : CFixedPoint();
    return cover * (kOne + bonus);
}

bool CConvoy::IsActive() const
{
    return !m_trade && (m_ship[kGoodsSupplies] || m_ship[kGoodsFuel]);
}

void CConvoy::ResetShipFlags()
{
    m_ship.fill(false);
    m_ship[kGoodsSupplies] = m_ship[kGoodsFuel] = true;
}

// Rebuilt from nothing on each call, and left empty when the start has no owner area.
// GetShipmentValue reads this pool, so its ranking is as fresh as the last call here.
void CConvoy::UpdateSourceOutput()
{
    m_sourceOutput.Clear();
    const CProvince* start = GetStartProvince();
    const COwnerArea* area = start ? start->GetOwnerArea() : nullptr;
    if (!area)
        return;
    for (const auto* node = area->GetProvinces().GetHead(); node; node = node->next) {
        for (int goods = 0; goods < kGoodsCount; ++goods)
            m_sourceOutput.Add(goods, node->value->GetCurrentProducing().Get(goods));
    }
}

bool CConvoy::IsNeeded(int goods) const
{
    CProvince* hub = GetSupplyHub();
    if (!m_ship.at(goods) || !hub)
        return false;
    // A hub drawing 2 a day needs the good at a stock of 60 but not at 61. An empty hub that draws
    // nothing counts as needing it, since 0 is not above 0.
    return hub->GetPool().Get(goods) <= hub->GetDrawn().Get(goods) * CFixedPoint(kSupplyNeedDays);
}

void CConvoy::UpdateDesiredEscorts()
{
    m_desiredEscorts = 0;
    const CCountry* owner = GetOwner();
    if (!owner || !owner->IsAtWar())
        return;
    // At war, 12 transports on a capacity of 15, last attacked 5 days ago, want 12 / 2 + 1 = 7,
    // then 3 for being short, 4 for being over 10 and 3 for the attack: 17 escorts.
    int wanted = m_transports / 2 + 1;
    if (m_transports < GetCapacity())
        wanted += 3;
    if (m_transports > 10)
        wanted += 4;
    const int days = GetDaysSinceAttack();
    if (days < 3)
        wanted += 5;
    else if (days < 7)
        wanted += 3;
    else if (days < 15)
        wanted += 1;
    m_desiredEscorts = wanted;
}

CFixedPoint CConvoy::GetShipmentValue() const
{
    const CCountry* owner = GetOwner();
    // Only the weight depends on the kind of convoy: a trade convoy is judged by its cargo, a
    // supply convoy by its source's output. The amount weighted is the source output for both. A
    // trade cargo of 12 against an income of 100 doubles an output of 20 to 40.
    const CGoodsPool& measured = m_trade ? m_daily : m_sourceOutput;
    CFixedPoint value;
    for (int goods = kGoodsMoney; goods < kGoodsCount; ++goods) {
        const CFixedPoint income = owner ? owner->GetDailyIncome(goods) : CFixedPoint();
        value += m_sourceOutput.Get(goods) * ShipmentWeight(measured.Get(goods), income);
    }
    return value;
}

void CConvoy::Deliver()
{
    // Cleared before the checks, so a day without a delivery shows no goods.
    m_daily.Clear();
    CProvince* start = GetStartProvince();
    CProvince* end = GetEndProvince();
    if (!IsValidRoute() || !start || !end)
        return;
    CCountry* source = start->GetController().GetCountry();
    if (!source)
        return;
    const bool fromStockpile = IsInCapitalArea(*start, source);
    // A reference to the live pool, which BookDelivery charges later; the amounts are worked out
    // on a copy.
    CGoodsPool& sourcePool = fromStockpile ? *source->GetPool() : start->GetPool();
    CGoodsPool amounts = sourcePool;
    if (fromStockpile && source->GetOverlord() == m_tag) {
        for (int goods = 0; goods < kGoodsCount; ++goods)
            amounts.Set(goods, amounts.Get(goods) - CFixedPoint(kVassalReserve));
        amounts.ClampAll(CFixedPoint(kVassalCeiling));
    }
    // Spare transports carry nothing more than the source holds.
    const CFixedPoint efficiency = std::min(GetEfficiency(), kOne);
    const bool atHome = IsInCapitalArea(*end, end->GetController().GetCountry());
    for (int goods = 0; goods < kGoodsCount; ++goods) {
        amounts.Set(goods, amounts.Get(goods) * efficiency);
        // Outside the receiver's capital area the port's capacity caps each good separately, not
        // their sum.
        if (!atHome)
            amounts.Set(goods, std::min(amounts.Get(goods), end->GetPortCapacity()));
    }
    // IsValidRoute lets a trade convoy start at any port not held by an enemy, so the source is
    // checked again here: goods leave only the owner's stock or that of a country under it.
    if (!(source->GetCountryTag() == m_tag) && !(source->GetOverlord() == m_tag))
        return;
    for (int goods = 0; goods < kGoodsCount; ++goods) {
        if (!m_ship[goods])
            amounts.Set(goods, CFixedPoint());
    }
    LimitToHubNeed(amounts, kGoodsSupplies);
    LimitToHubNeed(amounts, kGoodsFuel);
    BookDelivery(*start, *end, sourcePool, amounts);
    m_daily = amounts;
    // The search comes after the booking, so today's goods still went by the old path. By now the
    // attacked province carries its attack date for the search to see.
    if (GetDaysSinceAttack() == 1)
        FindRoute();
}

// A week of the hub's draw less its stock, but at least one unit.
void CConvoy::LimitToHubNeed(CGoodsPool& amounts, int goods) const
{
    CProvince* hub = GetSupplyHub();
    if (!m_ship.at(goods) || !hub)
        return;
    // A hub that draws 10 a day and holds 50 needs 70 - 50 = 20. With 100 in stock the sum is -30
    // and the floor of 1 applies. The source's amount still caps the result.
    const CFixedPoint need =
        std::max(hub->GetDrawn().Get(goods) * CFixedPoint(kSupplyStockDays) - hub->GetPool().Get(goods), kOne);
    amounts.Set(goods, std::min(amounts.Get(goods), need));
}

void CConvoy::BookDelivery(CProvince& start, CProvince& end, CGoodsPool& source, const CGoodsPool& amounts)
{
    CCountry* sender = start.GetController().GetCountry();
    CCountry* receiver = end.GetController().GetCountry();
    const bool atHome = IsInCapitalArea(end, receiver);
    // Being at home implies a receiver, so the pointer is not null on that branch. The sender has
    // been checked by Deliver.
    CGoodsPool& destination = atHome ? *receiver->GetPool() : end.GetPool();
    for (int goods = 0; goods < kGoodsCount; ++goods) {
        const CFixedPoint amount = amounts.Get(goods);
        source.Add(goods, amount.Negate());
        destination.Add(goods, amount);
        // Goods that reach the receiver's capital area join its stockpile and are not counted as
        // convoyed out; they still count as convoyed in.
        if (!atHome)
            sender->GetConvoyedOutPool().Add(goods, amount);
        if (receiver)
            receiver->GetConvoyedInPool().Add(goods, amount);
        end.GetThroughput().Add(goods, amount);
    }
}

void CConvoy::OnAttacked(int transportsLost, int escortsLost, CProvince& province, const CCountryTag& attacker)
{
    // A negative loss counts as none and a loss above the stock takes what is there, so the counts
    // can't drop below zero. The clamp itself needs counts that are not negative, which
    // ReadShipCount ensures for loaded ones.
    const int transports = std::clamp(transportsLost, 0, m_transports);
    const int escorts = std::clamp(escortsLost, 0, m_escorts);
    m_transports -= transports;
    m_escorts -= escorts;
    // The raid marks the convoy and the sea: escorts are wanted and the
    // route search avoids the place for a few days.
    m_lastAttack = GetCurrentGameState().GetDate();
    province.SetLastConvoyAttack(m_lastAttack);
    if (CCountry* raider = attacker.GetCountry()) {
        // Threat and message both use the clamped losses, so ships that did not exist raise no
        // threat.
        const CFixedPoint threat =
            CFixedPoint(transports + escorts) * GetDefines()->GetEconomy(kEconomyThreatFromConvoysModifier);
        raider->SpreadThreat(threat, kOne, province);
    }
    ShowAttack(transports, escorts, province, attacker);
}

void CConvoy::ShowAttack(int transports, int escorts, const CProvince& province, const CCountryTag& attacker) const
{
    const CCountryTag& player = GetCurrentGameState().GetPlayerCountry();
    // Only the owner and the attacker are told, and the owner's message wins if the player is
    // both.
    const char* type = player == m_tag ? "CONVOY_ATTACK_ON_US" : player == attacker ? "WE_ATTACK_CONVOY" : nullptr;
    // A null player tag could match a null owner or attacker tag, so it is ruled out separately.
    if (!type || player.IsNull())
        return;
    const CProvince* start = GetStartProvince();
    const CProvince* end = GetEndProvince();
    const CCountry* local = player.GetCountry();
    const CGovernment* government = local ? local->GetGovernment() : nullptr;
    const CString title = government ? government->GetRulerTitle(false, local->IsSubject()) : CString();
    const CString route = (NameOrEmpty(start)) + " - " + (NameOrEmpty(end));
    CMessageHandler::GetInstance().ShowMessageOfType(type, m_tag, attacker,
                                                   {{"PROV", province.GetName()},
                                                    {"TRANSPORTS", CString::FromInt(transports)},
                                                    {"ESCORTS", CString::FromInt(escorts)},
                                                    {"CONVOY", route},
                                                    {"EVIL", attacker.GetName()},
                                                    {"TITLE", title}});
}

// The areas are walked whole: an area rebuilt since the convoy was listed
// may hold it though its ends now lie elsewhere.
void CConvoy::Unlink()
{
    LeavePathProvinces();
    // The ends list the convoy even when no path was found, so they are cleared apart from the
    // path.
    for (CProvince* province : {GetStartProvince(), GetEndProvince()}) {
        if (province)
            province->RemoveConvoy(this);
    }
    const CCurrentGameState& state = GetCurrentGameState();
    for (int index = 0; index < state.GetNumCountries(); ++index) {
        const CCountry* country = state.GetCountryByIndex(index);
        // An index without a country gives a null head, which skips the walk. Both lists of each
        // area are cleared, as the present ends don't tell which one holds the convoy.
        for (const auto* node = country ? country->GetOwnerAreas().GetHead() : nullptr; node; node = node->next) {
            node->value->RemoveOutgoingConvoy(this);
            node->value->RemoveIncomingConvoy(this);
        }
    }
}
