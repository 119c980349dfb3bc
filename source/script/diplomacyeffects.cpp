/*
 * Carries out script effects that change how two countries stand to each other, from wars, pacts
 * and vassals to threat and the handover of provinces. For most of them CPairEffect resolves an
 * actor and a target, asks WouldChange, and only then calls Change or Describe, so these may rely
 * on a valid pair. The description passes the same tests as the execution, which keeps effects
 * without a result out of the text. Simple effects are rows of two constant tables, found by class
 * name in MakeDiplomacyEffect. CThreatEffect works without a pair and has its own test, because it
 * can also address all countries.
 */
#include "source/script/diplomacyeffects.h"

#include <algorithm>
#include <cstdint>

#include "morvanelib/text/internationalizedtext.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/token.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/common/colourmark.h"
#include "source/country/country.h"
#include "source/diplomacy/allianceaction.h"
#include "source/diplomacy/declarewaraction.h"
#include "source/diplomacy/diplomacy.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/diplomacy/relationkinds.h"
#include "source/diplomacy/war.h"
#include "source/economy/faction.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/map/rebelfaction.h"
#include "source/script/scripttext.h"

namespace
{

// Raw units in one whole unit of CFixedPoint, used to turn the script's whole numbers into raw
// values.
constexpr int kScale = 1000;
// What making a vassal or releasing one adds to the relation; the record
// keeps it within its bounds.
constexpr int kVassalRelationGain = 500;

const CKovDate& Today()
{
    return GetCurrentGameState().GetDate();
}

// The key's text with the actor as $COUNTRY$ and the target as
// $TARGET_COUNTRY$.
CString RenderPair(const char* key, const CEffectPair& pair)
{
    CInternationalizedText text = GetScriptTemplate(key);
    text.AddString("COUNTRY", pair.actorTag.GetName());
    text.AddString("TARGET_COUNTRY", pair.targetTag.GetName());
    return RenderScriptText(text);
}

// The key's text with the target highlighted as $WHO$.
CString RenderWho(const char* key, const CEffectPair& pair)
{
    CInternationalizedText text = GetScriptTemplate(key);
    text.AddString("WHO", Highlighted(pair.targetTag.GetName()));
    return RenderScriptText(text);
}

// Both countries' relation lists follow the change.
void Refresh(const CEffectPair& pair)
{
    // Belongs after the last change of an effect, so that both lists are brought up to date with
    // the final state.
    pair.target->UpdateRelationLists();
    pair.actor->UpdateRelationLists();
}

// A new relation of the actor towards the target, from today.
template <class TRelation>
void StartRelation(const CEffectPair& pair)
{
    // The tags and the date are set before the relation is registered and added, so neither step
    // meets one without its countries. No pointer to it is kept here, and nothing here frees it.
    auto* relation = new TRelation();
    relation->Init(pair.actorTag, pair.targetTag, Today());
    relation->Register();
    GetCurrentGameState().GetDiplomacy().AddRelation(relation);
}

CDiplomacyStatus& StatusOf(const CEffectPair& pair)
{
    // The record is used without a null test, so call this only with a pair that FindPair has
    // accepted: two different countries, neither of them the rebels.
    return *pair.actor->GetRelation(pair.targetTag);
}

// Stand-in until the independence message comes: the provinces go to the
// country, which thereby comes to exist.
void GiveProvinces(const CCountryTag& tag, const CList<int>& provinces)
{
    // The list must not be one that a transfer changes, or the walk would break.
    // CollectReleasedProvinces hands over a list of its own for this reason.
    for (const auto* node = provinces.GetHead(); node; node = node->next) {
        if (CProvince* province = GetCurrentGameState().GetProvince(node->value))
            province->TransferTo(tag, Today(), true, true);
    }
}

void EndWar(const CEffectPair& pair, CDiplomacyStatus& status)
{
    // It is the target that leaves the war, not the actor. The row's HasWar test has to come
    // first, because the war is used without a null test.
    status.GetWar()->RemoveParticipant(pair.targetTag, false);
}

void SetAccess(CDiplomacyStatus& status, bool access)
{
    status.SetMilitaryAccess(access);
}

// Each row joins a test on the relation record with the change that test allows, and the change
// may rely on it. The rows leave the refresh of the relation lists to CLinkEffect. The lambdas
// capture nothing, so they convert to plain function pointers and the table can be constant.
constexpr CLinkEffectKeyword kLinkEffectKeywords[] = {
    {"CEndWarEffect", "END_WAR_EFFECT", [](const CDiplomacyStatus& status) { return status.HasWar(); }, EndWar},
    {"CLeaveAllianceEffect", "LEAVE_ALLIANCE_EFFECT", [](const CDiplomacyStatus& status) { return status.HasAlliance(); },
     [](const CEffectPair&, CDiplomacyStatus& status) { EndRelationInSlot(status, kSlotAlliance); }},
    // One guarantee slot serves both directions: a new one only when free.
    {"CGuaranteeEffect", "START_GUARANTEE_EFFECT",
     [](const CDiplomacyStatus& status) { return status.GetSlot(kSlotGuarantee) == nullptr; },
     [](const CEffectPair& pair, CDiplomacyStatus&) { StartRelation<CGuarantee>(pair); }},
    {"CEndGuaranteeEffect", "END_GUARANTEE_EFFECT", [](const CDiplomacyStatus& status) { return status.IsGuaranting(); },
     [](const CEffectPair&, CDiplomacyStatus& status) { EndRelationInSlot(status, kSlotGuarantee); }},
    {"CGrantMilitaryAccessEffect", "GRANT_MILITARY_ACCESS_EFFECT",
     [](const CDiplomacyStatus& status) { return !status.HasMilitaryAccess(); },
     [](const CEffectPair&, CDiplomacyStatus& status) { SetAccess(status, true); }},
    {"CRevokeMilitaryAccessEffect", "REVOKE_MILITARY_ACCESS_EFFECT",
     [](const CDiplomacyStatus& status) { return status.HasMilitaryAccess(); },
     [](const CEffectPair&, CDiplomacyStatus& status) { SetAccess(status, false); }},
    {"CStartNonAggressionEffect", "START_NON_AGGRESSION_PACT_EFFECT",
     [](const CDiplomacyStatus& status) { return !status.HasNap(); },
     [](const CEffectPair& pair, CDiplomacyStatus&) { StartRelation<CNap>(pair); }},
    {"CEndNonAggressionEffect", "END_NON_AGGRESSION_PACT_EFFECT",
     [](const CDiplomacyStatus& status) { return status.HasNap(); },
     [](const CEffectPair&, CDiplomacyStatus& status) { EndRelationInSlot(status, kSlotNap); }},
};

void Annex(const CEffectPair& pair)
{
    pair.actor->Annex(pair.targetTag);
}

void AddCasusBelli(const CEffectPair& pair)
{
    pair.actor->AddCasusBelli(pair.targetTag);
}

// The roles are swapped here: the target gains the casus belli, and the actor is the one it is
// held against.
void AddReversedCasusBelli(const CEffectPair& pair)
{
    pair.target->AddCasusBelli(pair.actorTag);
}

// The last field tells whether the text names both countries. Only the reversed row needs that, as
// there the gain is not the actor's.
constexpr CClaimEffectKeyword kClaimEffectKeywords[] = {
    {"CInheritEffect", Annex, "INHERIT", false},
    {"CCasusBelliEffect", AddCasusBelli, "GAIN_CB", false},
    {"CReversedCasusBelliEffect", AddReversedCasusBelli, "REV_GAIN_CB", true},
};

// The target takes the actor's side: its alignment, its faction and its
// government, and stands well with it.
void FollowActor(const CEffectPair& pair)
{
    pair.target->UpdateAlignment(pair.actor->GetAlignmentCord());
    // An actor without a valid faction brings the target into none. The target's earlier faction
    // is not left here; CCreateVassalEffect does that before the call.
    if (pair.actor->GetFaction()->IsValid())
        pair.target->JoinFaction(pair.actor->GetFaction());
    // The order of the tags carries meaning: the actor comes first as the overlord, the target
    // second as the vassal.
    StartRelation<CVassal>(pair);
    pair.actor->ChangeRelation(pair.targetTag, CFixedPoint(kVassalRelationGain));
    pair.target->SetGovernment(pair.actor->GetGovernment());
}

// The target's cores that the actor owns, in their order; for a vassal only
// those the actor also controls, and never the actor's capital.
CList<int> CollectReleasedProvinces(const CEffectPair& pair, bool forVassal)
{
    // Suppose the actor owns three of the target's five cores: its own capital, one under enemy
    // control and one it holds. A plain release collects all three, a vassal gets only the last.
    CList<int> provinces;
    for (const auto* node = pair.target->GetCoreProvinces().GetHead(); node; node = node->next) {
        const CProvince* province = GetCurrentGameState().GetProvince(node->value);
        if (province == nullptr || !(province->GetOwner() == pair.actorTag))
            continue;
        // The two exceptions apply to vassals alone. Control is compared with the actor's tag, so
        // a province held by an ally of the actor is left out as well.
        if (forVassal && (node->value == pair.actor->GetTrueCapital() || !(province->GetController() == pair.actorTag)))
            continue;
        provinces.AddTail(node->value);
    }
    return provinces;
}

} // namespace

CCountryTag CPairEffect::GetDiplomaticTarget(const CEventScope& scope) const
{
    // The two scope words are answered first, from the scope's GetCountry and GetFromCountry.
    // GetCountry need not be the same as GetOwnCountry, which other effects here use as the actor.
    if (IsThisValue())
        return scope.GetCountry();
    return IsFromValue() ? scope.GetFromCountry() : GetTarget(scope);
}

bool CPairEffect::FindPair(CEventScope& scope, CEffectPair& pair) const
{
    // The pair is filled in even when the result is false, and its pointers may then be null, so
    // callers must look at the result first. A pair of one country with itself is refused too,
    // since the later steps look up the record between the two.
    pair.actorTag = ResolveActor(scope);
    pair.targetTag = ResolveTarget(scope);
    pair.actor = CountryOf(pair.actorTag);
    pair.target = CountryOf(pair.targetTag);
    // The rebels hold no relations: only the effects that read the rebel
    // tag as their faction's country reach it, before the pair is made.
    return pair.actor && pair.target && pair.actor != pair.target && !pair.actorTag.IsRebelTag() &&
           !pair.targetTag.IsRebelTag();
}

void CPairEffect::Execute(CEventScope& scope, int)
{
    CEffectPair pair;
    // WouldChange runs only on a valid pair, and Change only after WouldChange has agreed. The
    // overrides below leave out their own null tests on the strength of this order.
    if (FindPair(scope, pair) && WouldChange(pair, scope))
        Change(pair, scope);
}

CString CPairEffect::GetDescription(CEventScope& scope, const CString&, int)
{
    CEffectPair pair;
    return FindPair(scope, pair) && WouldChange(pair, scope) ? Describe(pair, scope) : CString();
}

bool CLinkEffect::WouldChange(const CEffectPair& pair, const CEventScope&) const
{
    return m_keyword.wouldChange(StatusOf(pair));
}

void CLinkEffect::Change(const CEffectPair& pair, CEventScope&)
{
    m_keyword.change(pair, StatusOf(pair));
    // Done here once for every row, so a new row only has to make its change.
    Refresh(pair);
}

CString CLinkEffect::Describe(const CEffectPair& pair, const CEventScope&) const
{
    return RenderPair(m_keyword.key, pair);
}

bool CWarEffect::WouldChange(const CEffectPair& pair, const CEventScope&) const
{
    // An existing war between the two makes the effect do nothing, so no second one is declared.
    return !pair.actor->IsEnemy(pair.targetTag);
}

// A limited war, declared at once without a command: the target's allies
// are called, the actor's stay out.
void CWarEffect::Change(const CEffectPair& pair, CEventScope&)
{
    CDeclareWarAction declaration(pair.actorTag, pair.targetTag, Today());
    // Has to be set before Execute, as it makes this the limited war described above.
    declaration.SetValue(false);
    declaration.Execute();
}

CString CWarEffect::Describe(const CEffectPair& pair, const CEventScope&) const
{
    return RenderWho("WAR_EFFECT", pair);
}

bool CCreateAllianceEffect::WouldChange(const CEffectPair& pair, const CEventScope&) const
{
    return !StatusOf(pair).HasAlliance();
}

// An accepted offer, run without a command and whatever its validity.
void CCreateAllianceEffect::Change(const CEffectPair& pair, CEventScope&)
{
    CAllianceAction alliance(pair.actorTag, pair.targetTag, Today());
    // The type has to be in place before Execute, so that the action runs as the accepted answer
    // and not as an offer still open.
    alliance.SetType(CDiplomaticAction::ACCEPT);
    alliance.Execute();
}

CString CCreateAllianceEffect::Describe(const CEffectPair& pair, const CEventScope&) const
{
    return RenderWho("ALLIANCE_EFFECT", pair);
}

bool CCreateVassalEffect::WouldChange(const CEffectPair& pair, const CEventScope&) const
{
    // Only a target that is already this actor's vassal is refused. The vassal of a third country
    // passes, because Change ends its old ties first.
    return !pair.actor->GetVassals().Contains(pair.targetTag) && pair.target->Exists();
}

void CCreateVassalEffect::Change(const CEffectPair& pair, CEventScope&)
{
    CCurrentGameState& state = GetCurrentGameState();
    // Copies: the transfers and the sides change the lists.
    const CList<int> owned = pair.target->GetOwnedProvinces();
    for (const auto* node = owned.GetHead(); node; node = node->next) {
        CProvince* province = state.GetProvince(node->value);
        // The null tag only fills in when the id gives no province; the test on the province below
        // then skips the entry.
        const CCountryTag controller = province ? province->GetController() : kNullCountryTag;
        // The actor gets back its own cores from the target, but only those that one of the two
        // controls. A core occupied by a third country stays with the target.
        if (province && province->IsCore(pair.actorTag) && (controller == pair.targetTag || controller == pair.actorTag))
            province->TransferTo(pair.actorTag, Today(), false, true);
    }
    // The old faction goes first, because FollowActor may join the target to the actor's.
    pair.target->LeaveFaction();
    const CList<CWar*> wars = state.GetActiveWars();
    // Every active war gets the call, whether or not the target takes part in it.
    for (const auto* node = wars.GetHead(); node; node = node->next)
        node->value->RemoveParticipant(pair.targetTag, false);
    // Walks all country indexes and clears the alliance and vassal slots wherever a record exists.
    // This must be finished before FollowActor, or the loop would end the new vassal relation with
    // the actor at once.
    for (int index = 0; index < state.GetNumCountries(); ++index) {
        if (CDiplomacyStatus* status = pair.target->GetRelation(CCountryTag::GetTagOfIndex(index))) {
            EndRelationInSlot(*status, kSlotAlliance);
            EndRelationInSlot(*status, kSlotVassal);
        }
    }
    FollowActor(pair);
    Refresh(pair);
}

CString CCreateVassalEffect::Describe(const CEffectPair& pair, const CEventScope&) const
{
    return RenderPair("CREATE_VASSAL_EFFECT", pair);
}

void CReleaseVassalEffect::HandleValue(const CToken& value)
{
    // A scope word is consumed here and leaves m_random untouched; ResolveTarget checks for the
    // scope words itself.
    if (ReadScopeWord(value))
        return;
    CCountryTargetEffect::HandleValue(value);
    // Text that is no known country tag turns the effect into a random pick among the possible
    // puppets, so a mistyped tag does not fail but selects some country.
    m_random = LookupCountryTag(value.text).IsNull();
}

CCountryTag CReleaseVassalEffect::ResolveTarget(CEventScope& scope) const
{
    if (!m_random || IsThisValue() || IsFromValue())
        return GetTarget(scope);
    const CCountry* actor = CountryOf(scope.GetOwnCountry());
    const CList<CCountryTag> puppets = actor ? actor->GetPossiblePuppets() : CList<CCountryTag>();
    // Without a candidate the remainder below would divide by zero. The null tag names no country,
    // so FindPair refuses the pair and the effect does nothing.
    if (puppets.IsEmpty())
        return kNullCountryTag;
    // The remainder turns the draw into a place in the list: with 3 puppets a draw of 7 gives 7 %
    // 3 = 1, the second entry. The loop then takes that many steps from the head.
    int position = scope.DrawInteger() % puppets.GetSize();
    const auto* node = puppets.GetHead();
    while (position-- > 0)
        node = node->next;
    return node->value;
}

void CReleaseVassalEffect::Execute(CEventScope& scope, int argument)
{
    // The rebel tag has to be caught before the pair is made, since FindPair refuses it. In that
    // case the scope's rebel faction declares independence, and without such a faction nothing
    // happens.
    if (!GetTarget(scope).IsRebelTag()) {
        CPairEffect::Execute(scope, argument);
        return;
    }
    if (CRebelFaction* faction = FindRebelFactionById(scope.GetRebelFaction()))
        faction->DeclareIndependence(scope.GetOwnCountry().GetIndex());
}

bool CReleaseVassalEffect::WouldChange(const CEffectPair& pair, const CEventScope&) const
{
    // A tag fixed by the script must be in the same list that the random pick draws from.
    return !pair.targetTag.IsRebelTag() && pair.actor->GetPossiblePuppets().Contains(pair.targetTag);
}

void CReleaseVassalEffect::Change(const CEffectPair& pair, CEventScope&)
{
    // The provinces go first, so that the country exists when it takes the actor's side. They are
    // collected in full before the first one moves.
    GiveProvinces(pair.targetTag, CollectReleasedProvinces(pair, true));
    FollowActor(pair);
    Refresh(pair);
}

CString CReleaseVassalEffect::Describe(const CEffectPair& pair, const CEventScope&) const
{
    CInternationalizedText text = GetScriptTemplate("RELEASE_VASSAL_EFFECT");
    text.AddString("TARGET", Highlighted(pair.targetTag.GetName()));
    return RenderScriptText(text);
}

bool CReleaseEffect::WouldChange(const CEffectPair& pair, const CEventScope&) const
{
    // The list is built only to see whether it is empty; Change builds it again. Provinces under
    // foreign control and the actor's capital count here.
    return !CollectReleasedProvinces(pair, false).IsEmpty();
}

void CReleaseEffect::Change(const CEffectPair& pair, CEventScope&)
{
    // Unlike the release of a vassal, this creates no relation and leaves alignment, faction and
    // government alone.
    GiveProvinces(pair.targetTag, CollectReleasedProvinces(pair, false));
}

// A country with land already is not released, though it gets its cores.
CString CReleaseEffect::Describe(const CEffectPair& pair, const CEventScope&) const
{
    return pair.target->Exists() ? CString() : RenderWho("RELEASE", pair);
}

CString CClaimEffect::Describe(const CEffectPair& pair, const CEventScope&) const
{
    // Where the actor gains the claim, the text needs only the target's name.
    if (!m_keyword.bothNamed)
        return RenderWho(m_keyword.key, pair);
    CInternationalizedText text = GetScriptTemplate(m_keyword.key);
    // The target is the active side because it gains the claim, the reverse of the naming in
    // CRelationEffect.
    text.AddString("ACTIVE", Highlighted(pair.targetTag.GetName()));
    text.AddString("PASSIVE", Highlighted(pair.actorTag.GetName()));
    return RenderScriptText(text);
}

void CThreatEffect::HandleToken(CTokenReader& reader, int key)
{
    const CToken& value = reader.GetValue();
    if (value.IsType(kTokenOpenBrace)) {
        // A block has to be skipped as a whole, or its inner tokens would be read as keys of this
        // effect. A single value under an unknown key is already read and is simply ignored.
        reader.SkipValue();
    } else if (key == kKeywordValue) {
        // Only whole numbers are taken: 25 becomes raw 25000. The 64-bit product saturates where a
        // 32-bit one would overflow.
        m_value = CFixedPoint::FromRawSaturated(std::int64_t{value.GetInt()} * kScale);
    } else if (key == kKeywordWho || key == kKeywordWhich) {
        // Both members are set together, so when the key is repeated the last one decides alone
        // and no earlier tag remains beside m_all.
        m_all = value.IsType(kKeywordAll);
        m_who = m_all ? kNullCountryTag : LookupCountryTag(value.text);
    }
}

bool CThreatEffect::CanRun(const CEventScope& scope) const
{
    const CCountry* actor = CountryOf(scope.GetOwnCountry());
    if (actor == nullptr || !actor->Exists() || m_value.GetRaw() == 0)
        return false;
    // Spreading threat needs a location to start from, so an actor without an acting capital
    // cannot do it.
    if (m_all)
        return actor->GetActingCapitalLocation() != nullptr;
    // No tag, or the actor's own, leaves the status null and so ends in a refusal below.
    const CDiplomacyStatus* status = m_who.IsNull() || m_who == scope.GetOwnCountry() ? nullptr : actor->GetRelation(m_who);
    // Raising is possible at any level, lowering only while there is threat left to take away.
    return status && (m_value.GetRaw() > 0 || status->GetThreat().GetRaw() > 0);
}

void CThreatEffect::Execute(CEventScope& scope, int)
{
    if (!CanRun(scope))
        return;
    // CanRun has just established the actor, and with it the capital or the relation record, so
    // the dereferences below depend on that call.
    CCountry& actor = *CountryOf(scope.GetOwnCountry());
    if (m_all) {
        // SpreadThreat takes the size and the direction apart: -5 is passed as 5 and -1. Zero does
        // not get this far.
        const bool raises = m_value.GetRaw() >= 0;
        actor.SpreadThreat(raises ? m_value : m_value.Negate(), CFixedPoint(raises ? 1 : -1),
                           *actor.GetActingCapitalLocation());
        return;
    }
    CDiplomacyStatus& status = *actor.GetRelation(m_who);
    // The sum is formed in 64 bits and held at 0 from below: a threat of 3 with a change of -5 is
    // raw 3000 - 5000 = -2000, stored as 0. At the upper end it saturates.
    status.SetThreat(CFixedPoint::FromRawSaturated(
        std::max<std::int64_t>(std::int64_t{status.GetThreat().GetRaw()} + m_value.GetRaw(), 0)));
}

CString CThreatEffect::GetDescription(CEventScope& scope, const CString&, int)
{
    if (!CanRun(scope))
        return CString();
    // CanRun has ruled out zero, so whatever is not positive here is a reduction. The value below
    // keeps its minus sign in that text.
    CInternationalizedText text = GetScriptTemplate(m_value.GetRaw() > 0 ? "ADD_THREAT_EFFECT" : "REMOVE_THREAT_EFFECT");
    text.AddString("COUNTRY", scope.GetOwnCountry().GetName());
    text.AddString("TARGET_COUNTRY", m_all ? CString("ALL") : m_who.GetName());
    text.AddString("VALUE", CString::FromFixedPoint(m_value));
    return RenderScriptText(text);
}

void CRelationEffect::HandleToken(CTokenReader& reader, int key)
{
    const CToken& value = reader.GetValue();
    if (value.IsType(kTokenOpenBrace))
        reader.SkipValue();
    else if (key == kKeywordValue)
        m_value = ReadClampedFixedPoint(value);
    else if (key == kKeywordWho)
        HandleValue(value);
}

void CRelationEffect::Change(const CEffectPair& pair, CEventScope&)
{
    // The change is made from the target's side towards the actor, the opposite direction to the
    // gain in FollowActor.
    pair.target->ChangeRelation(pair.actorTag, m_value);
}

CString CRelationEffect::Describe(const CEffectPair& pair, const CEventScope&) const
{
    // Reduces the amount to 1, 0 or -1, which is what picks its colour.
    const int sign = m_value.GetRaw() > 0 ? 1 : (m_value.GetRaw() < 0 ? -1 : 0);
    const CString much = CString(GetSignColour(sign, true)) + CString::FromFixedPointDecimals(m_value, 0) + kColourEnd;
    // When the player is the actor, the short text leaves the actor out, so ACTIVE is set only for
    // the long one.
    const bool shortForm = GetCurrentGameState().GetPlayerCountry() == pair.actorTag;
    CInternationalizedText text = GetScriptTemplate(shortForm ? "RELATION_CHANGE_SHORT" : "RELATION_CHANGE");
    text.AddString("PASSIVE", Highlighted(pair.targetTag.GetName()));
    if (!shortForm)
        text.AddString("ACTIVE", Highlighted(pair.actorTag.GetName()));
    text.AddString("MUCH", much);
    return RenderScriptText(text);
}

CCountryTag CSecedeProvinceEffect::ResolveActor(const CEventScope& scope) const
{
    // The scope's own country gives the province away; only when there is none does the scope's
    // other country take its place.
    return scope.GetOwnCountry().IsNull() ? scope.GetCountry() : scope.GetOwnCountry();
}

CCountryTag CSecedeProvinceEffect::ResolveTarget(CEventScope& scope) const
{
    const CCountryTag target = GetDiplomaticTarget(scope);
    if (!target.IsRebelTag())
        return target;
    const CRebelFaction* faction = FindRebelFactionById(scope.GetRebelFaction());
    // The rebel tag stands for whichever country the faction would defect to with this province. A
    // missing faction yields the null tag, and FindPair then turns the pair down.
    return faction ? faction->GetDefectionTarget(FindScopeProvince(scope.GetProvince())) : kNullCountryTag;
}

bool CSecedeProvinceEffect::WouldChange(const CEffectPair& pair, const CEventScope& scope) const
{
    const CProvince* province = FindScopeProvince(scope.GetProvince());
    // Only the owner can cede: a province that the actor merely occupies stays where it is.
    return province && !pair.targetTag.IsRebelTag() && province->GetOwner() == pair.actorTag;
}

void CSecedeProvinceEffect::Change(const CEffectPair& pair, CEventScope& scope)
{
    // The province is used without a null test, because WouldChange has found it in this same
    // scope just before.
    FindScopeProvince(scope.GetProvince())->TransferTo(pair.targetTag, Today(), true, true);
}

CString CSecedeProvinceEffect::Describe(const CEffectPair& pair, const CEventScope& scope) const
{
    CInternationalizedText text = GetScriptTemplate("SECEDE_PROVINCE");
    text.AddString("WHERE", Highlighted(FindScopeProvince(scope.GetProvince())->GetName()));
    text.AddString("WHO", Highlighted(pair.targetTag.GetName()));
    return RenderScriptText(text);
}

bool CChangeControllerEffect::WouldChange(const CEffectPair& pair, const CEventScope& scope) const
{
    const CProvince* province = FindScopeProvince(scope.GetProvince());
    // Ownership plays no part, and the actor need not hold the province. Only a province the
    // target already controls is left alone.
    return province && !(province->GetController() == pair.targetTag);
}

void CChangeControllerEffect::Change(const CEffectPair& pair, CEventScope& scope)
{
    // Changes the controller and makes no transfer of ownership, unlike the secession above. It
    // relies on WouldChange for the province in the same way.
    FindScopeProvince(scope.GetProvince())->SetController(pair.targetTag, Today(), true, true);
}

CString CChangeControllerEffect::Describe(const CEffectPair& pair, const CEventScope& scope) const
{
    CInternationalizedText text = GetScriptTemplate("CHANGE_CONTROLLER_EFFECT");
    text.AddString("WHERE", Highlighted(FindScopeProvince(scope.GetProvince())->GetName()));
    text.AddString("WHO", Highlighted(pair.targetTag.GetName()));
    return RenderScriptText(text);
}

CEffect* MakeDiplomacyEffect(const char* className)
{
    // Searches the two tables in turn and builds a new effect from the row found. A class with its
    // own type, such as CWarEffect, has no row in either, so its name gives null.
    if (const CLinkEffectKeyword* keyword = FindRowOfClass(kLinkEffectKeywords, className))
        return new CLinkEffect(*keyword);
    if (const CClaimEffectKeyword* keyword = FindRowOfClass(kClaimEffectKeywords, className))
        return new CClaimEffect(*keyword);
    return nullptr;
}
