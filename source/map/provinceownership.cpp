/*
 * Moves a province between countries and keeps everything derived from it in step: country lists,
 * rebel factions, areas, modifier totals, supply and the interface. Occupy picks who gets a
 * province after a battle and passes that tag to SetController, while TransferTo runs
 * SetController and then SetOwner. The two setters also call each other to fill an empty owner or
 * controller, and each writes its own field first, so the call back finds nothing left to fill.
 * Country lists change only while m_worldUse is kChangesWorld; the fields themselves change
 * regardless.
 */
#include "morvanelib/core/random.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "source/ai/aisubscriber.h"
#include "source/app/kovidler.h"
#include "source/config/defineindex.h"
#include "source/config/defines.h"
#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/game/gamestatisticsobserver.h"
#include "source/map/area.h"
#include "source/map/province.h"
#include "source/map/provincebuilding.h"
#include "source/map/rebelfaction.h"
#include "source/units/militarydefines.h"
#include "source/units/unit.h"
#include "source/modifiers/timedmodifier.h"

// The four operations that change a province's owner and controller, and
// the loss of a core, with their side effects in order.

namespace
{

constexpr int kRefreshProvince = 1;
constexpr int kRefreshOwnership = 0x100;
constexpr int kBuildingDamageSite = 0;
// The share of an acting capital's stockpile that its taker carries off.
constexpr int kCapitalShare = 250;

// The goods a taker carries off or production loses; supplies and fuel stay.
constexpr int kTakenGoods[] = {kGoodsMoney, kGoodsCrudeOil, kGoodsMetal, kGoodsEnergy, kGoodsRareMaterials};

// Rebels count as enemies of everyone, even of another rebel tag. Otherwise the answer comes from
// the first tag's country, so a tag without a country is nobody's enemy unless the other side is
// rebel.
bool AreEnemies(const CCountryTag& a, const CCountryTag& b)
{
    if (a.IsRebelTag() || b.IsRebelTag())
        return true;
    const CCountry* country = CountryOf(a);
    return country && country->IsEnemy(b);
}

// Takes a quarter of each listed good: a raw amount of 8000 loses 2000 and keeps 6000. Without a
// taker's pool the share still leaves the loser and is gone.
void MoveCapitalGoods(CCountry* loser, CCountry* taker)
{
    CGoodsPool* from = loser ? loser->GetPool() : nullptr;
    CGoodsPool* to = taker ? taker->GetPool() : nullptr;
    if (!from)
        return;
    for (int good : kTakenGoods) {
        const CFixedPoint amount = from->Get(good);
        CFixedPoint share;
        // The product is formed in long long because a raw amount above about 8.5 million times
        // 250 would overflow an int. The division truncates, so a raw 7 yields a share of 1.
        share.SetRaw(static_cast<int>(static_cast<long long>(amount.GetRaw()) * kCapitalShare / 1000));
        from->Set(good, amount - share);
        if (to)
            to->Set(good, to->Get(good) + share);
    }
}

} // namespace

// Rebels can control a province but not own it, so their tag leaves the owner as it was. Setting
// the present owner again writes no history and posts no refresh.
void CProvince::SetOwner(const CCountryTag& owner, const CKovDate& date, bool recordHistory, bool skipCountryLists)
{
    if (owner.GetIndex() == m_owner.GetIndex() || owner.IsRebelTag())
        return;
    if (recordHistory) {
        auto* entry = new COwnerChange(this);
        entry->SetNewValue(owner);
        AddHistoryEntry(entry, date);
    }
    const bool listsChange = !skipCountryLists && m_worldUse == kChangesWorld;
    // Copied before m_owner is overwritten, because the refresh test further down still needs the
    // former owner.
    const CCountryTag oldOwner = m_owner;
    if (CCountry* country = listsChange ? CountryOf(oldOwner) : nullptr)
        country->RemoveOwnedProvince(m_id);
    m_owner = owner;
    if (CCountry* country = listsChange ? CountryOf(owner) : nullptr)
        country->AddOwnedProvince(m_id);
    // An owned province must not stay without a controller. Passing false for the effects means
    // that settling empty land causes no damage and writes no controller history.
    if (m_controller.IsNull() && !owner.IsNull())
        SetController(owner, date, false, false);
    if (!m_interface)
        return;
    // Under occupation by a third country neither tag matches the controller, and only the
    // ownership refresh is posted.
    if (owner == m_controller || oldOwner == m_controller)
        m_interface->PostRefresh(kRefreshProvince, m_id);
    PostOwnershipRefresh();
}

// Needs m_interface to be set; both callers test it first.
void CProvince::PostOwnershipRefresh()
{
    m_interface->PostRefresh(kRefreshOwnership, m_id);
    GetCurrentGameState().QueueRefresh(CCurrentGameState::kRefreshAll);
}

// The faction holding the province lets it go as the rebels lose it.
void CProvince::LeaveRebelFaction()
{
    if (CRebelFaction* faction = GetCurrentGameState().FindRebelFactionForProvince(*this))
        faction->RemoveProvince(m_id);
}

// The first rebel army here whose faction does not list the province yet
// takes it for its faction.
void CProvince::JoinRebelFaction()
{
    const CCurrentGameState& state = GetCurrentGameState();
    for (const auto* node = m_units.GetHead(); node; node = node->next) {
        if (!node->value->GetOwner().IsRebelTag())
            continue;
        CRebelFaction* faction = state.FindRebelFactionOfUnit(*node->value);
        if (faction && !faction->GetProvinces().Contains(m_id)) {
            faction->OnProvinceTaken(m_id);
            return;
        }
    }
}

// The order of steps carries the meaning here. Whatever concerns the losing side runs while
// m_controller still names it, then the field changes, and after that come the new side and the
// values derived from control.
void CProvince::SetController(const CCountryTag& controller, const CKovDate& date, bool applyEffects,
                              bool rebuildAreas)
{
    if (controller.GetIndex() == m_controller.GetIndex())
        return;
    // In play, land without an owner cannot simply be controlled. Outside play the call goes on,
    // and the new controller becomes the owner further down.
    if (m_owner.IsNull() && !controller.IsNull() && GetCurrentGameState().IsInPlay())
        return;
    const CCountryTag oldController = m_controller;
    // Must precede the assignment of m_controller, which ApplyCaptureEffects reads as the loser.
    if (applyEffects)
        ApplyCaptureEffects(controller, date);
    const bool listsChange = m_worldUse == kChangesWorld;
    if (CCountry* country = listsChange ? CountryOf(oldController) : nullptr)
        country->RemoveControlledProvince(m_id);
    if (listsChange && oldController.IsRebelTag())
        LeaveRebelFaction();
    MarkControllerTotalsStale();
    m_controller = controller;
    if (CCountry* country = listsChange ? CountryOf(controller) : nullptr)
        country->AddControlledProvince(m_id);
    // Both national modifiers sum their provinces, and the neighbours' totals
    // read who controls this one.
    if (listsChange)
        GetCurrentGameState().SetModifierTotalsStale();
    if (listsChange && controller.IsRebelTag() && !oldController.IsRebelTag() && !m_owner.IsNull())
        JoinRebelFaction();
    // SetOwner finds m_controller already filled and so does not call back into this method.
    if (m_owner.IsNull() && !controller.IsNull() && !controller.IsRebelTag())
        SetOwner(controller, date, false, false);
    // A province leaving the world has its fields set, but blockade, areas, supply and interface
    // are left alone.
    if (m_worldUse == kLeavesWorld)
        return;
    // A save holds the flag and the owners' shares, and its fleets are read
    // after the provinces.
    if (!IsReadingSaveGame())
        UpdateBlockade();
    if (m_ownerArea) {
        UpdateOwnerAreas(this, controller, oldController);
        if (rebuildAreas)
            RebuildAreaGroups();
        for (const CCountryTag* tag : {&oldController, &controller}) {
            CCountry* country = CountryOf(*tag);
            if (!country)
                continue;
            country->SetNeedsRefresh();
            if (GetCurrentGameState().IsInPlay() && !IsReadingSaveGame())
                country->GetStrategy().SetTheatresDirty(true);
        }
    }
    UpdateCapitalConnection();
    GetCurrentGameState().SetMapRefresh(true);
    // The loser's acting capital may be reconsidered only now, since ApplyCaptureEffects had to
    // find it still at this province to share out the stockpile.
    CCountry* oldCountry = CountryOf(oldController);
    if (applyEffects && oldCountry)
        oldCountry->CheckActingCapital();
    if (m_interface) {
        m_interface->PostRefresh(kRefreshProvince, m_id);
        PostOwnershipRefresh();
    }
    NotifyAISubscribers(kAIEventControllerChanged, &CAISubscriber::OnProvinceControllerChanged, CountryOf(controller),
                        this);
}

// What a change of controller does in play: war damage, lost production,
// the acting capital's goods and the history entry.
void CProvince::ApplyCaptureEffects(const CCountryTag& controller, const CKovDate& date)
{
    // Only the building damage depends on enmity. A handover between friends still stops
    // production, moves the capital's goods and writes history.
    if (AreEnemies(controller, m_controller)) {
        const CDefines& defines = *GetDefines();
        const int chance = defines.GetMilitary(kMilitaryCombatPushbackChanceForDamage).GetTruncated();
        const CFixedPoint damage = defines.GetMilitary(kMilitaryCombatPushbackDamage);
        for (CProvinceBuilding* building : m_buildings) {
            if (building->GetSize() <= CFixedPoint())
                continue;
            // Each standing building rolls for itself: with a chance of 30, remainders 0 to 29 are
            // hits. A hit removes a fraction of the level, so level 4 with damage 0.25 drops to 3,
            // and the level cannot fall below zero.
            if (GetRandomInteger(kBuildingDamageSite) % 100 < chance)
                building->SetLevel(std::max(building->GetLevel() - building->GetLevel() * damage, CFixedPoint()));
        }
    }
    for (int good : kTakenGoods)
        m_currentProducing.Set(good, CFixedPoint());
    CCountry* loser = CountryOf(m_controller);
    if (loser && loser->GetActingCapitalLocation() == this)
        MoveCapitalGoods(loser, CountryOf(controller));
    auto* entry = new CControllerChange(this);
    entry->SetNewValue(controller);
    AddHistoryEntry(entry, date);
}

// Control passes first, then ownership. For unowned land in play SetController refuses, and
// SetOwner then fills an empty controller itself. applyEffects doubles as the switch for owner
// history.
void CProvince::TransferTo(const CCountryTag& tag, const CKovDate& date, bool applyEffects, bool rebuildAreas)
{
    const CCountryTag oldOwner = m_owner;
    SetController(tag, date, applyEffects, rebuildAreas);
    SetOwner(tag, date, applyEffects, false);
    if (!tag.IsNull())
        NotifyAISubscribers(kAIEventOwnerChanged, &CAISubscriber::OnProvinceOwnerChanged, CountryOf(tag), this);
    // Judged by the owner before the transfer; land that had none keeps its present nationalism
    // value.
    if (!oldOwner.IsNull()) {
        m_nationalism = GetDefines()->GetCountry(kCountryYearsOfNationalism);
    }
    if (m_worldUse == kChangesWorld && GetCurrentGameState().IsInPlay()) {
        // Cleared before the recalculation, so that the new totals no longer contain them.
        m_timedModifiers.DeleteAll();
        RecalculateModifiers();
    }
}

// After a battle won by the occupier's side. Until factions come no country
// is in one, so a government in exile never hands over to a faction leader
// and no faction member takes the province in the occupier's place.
void CProvince::Occupy(const CCountryTag& occupier)
{
    CCountryTag winner = occupier;
    // Bounded, so that overlords naming each other end the climb.
    for (int steps = 0; steps < GetCurrentGameState().GetNumCountries(); ++steps) {
        // Climbs from subject to overlord while the overlord is also an enemy of the present
        // controller. If A is subject to B and B to C, but only B is at war with the controller, B
        // wins the province.
        const CCountry* country = CountryOf(winner);
        if (!country || !country->IsSubject() || !AreEnemies(country->GetOverlord(), m_controller))
            break;
        winner = country->GetOverlord();
    }
    CCountryTag taker = winner;
    const CCountry* owner = CountryOf(m_owner);
    // An occupier who is no enemy of the controller changes nothing. An owner who is not the
    // occupier's enemy and not in exile gets the land back; otherwise the winner of the climb
    // takes it.
    if (!AreEnemies(m_controller, occupier))
        taker = m_controller;
    else if (owner && !AreEnemies(m_owner, occupier) && !owner->IsGovernmentInExile())
        taker = m_owner;
    if (taker == m_controller)
        return;
    const CCountryTag old = m_controller;
    SetController(taker, GetCurrentGameState().GetDate(), true, true);
    // SetController may refuse, as it does for unowned land in play, so the conquest is reported
    // only if it took hold.
    if (m_controller == taker)
        GetGameStatisticsObservers().NotifyAll(&TGameStatisticsObserver::OnProvinceConquered, taker);
    for (const CCountryTag& tag : {old, taker}) {
        if (CCountry* country = CountryOf(tag))
            country->UpdateRelationLists();
    }
    RebuildAreaGroups();
    RecalculateModifiers();
}

void CProvince::RemoveCore(const CCountryTag& tag, bool recordHistory)
{
    // Checked before any change, so a missing core leaves history and the country's list
    // untouched.
    if (!IsCore(tag)) {
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Failed to remove prov " << m_id << " as core for "
                                                  << tag.GetLetters() << ", it hasnt got it!\n";
        return;
    }
    if (recordHistory) {
        auto* entry = new CRemoveCoreChange(this);
        entry->SetNewValue(tag);
        AddHistoryEntry(entry, GetCurrentGameState().GetDate());
    }
    m_cores.Remove(tag);
    if (CCountry* country = m_worldUse == kChangesWorld ? tag.GetCountry() : nullptr)
        country->RemoveCoreProvince(m_id);
}
