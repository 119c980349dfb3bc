/*
 * Carries out the diplomacy of a country's AI around its Lua call. Before the call it answers
 * pending proposals; during it, scripts leave a scored action through Propose and may weigh
 * decisions through ExecuteDiploDecisions; after it, the held action is posted if it scored high
 * enough and the wars the strategy has ready are declared. The held action and the war target
 * outlast a single call, so they are saved and restored along with the base state.
 */
#include <cmath>

#include "source/ai/aisavedstate.h"
#include "source/ai/aistrategy.h"
#include "source/ai/kovai.h"
#include "source/ai/luaai.h"
#include "source/ai/ministers.h"
#include "source/config/rule.h"
#include "source/country/country.h"
#include "source/diplomacy/declarewaraction.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/diplomacy/traderoute.h"
#include "source/events/decision.h"
#include "source/events/decisiondatabase.h"
#include "source/game/commandauthority.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/script/eventscope.h"

namespace
{

// The first countdown is 1 to 3 and the later ones are 10 to 24.
const CAIMinister::CTiming kForeignTiming = {"ForeignMinister_Tick", 3, 15, kWarAndControlEvents};

// The limit itself is not enough: a proposal at exactly 50 stays held.
constexpr float kPostableProposalScore = 50.0f;
constexpr float kWarTargetMargin = 40.0f;
constexpr int kStaleTradeHours = 14 * 24;
constexpr int kSpamDays = 24;
constexpr float kSpamPenaltyPerDay = 10.0f;

} // namespace

CAIForeignMinister::CAIForeignMinister(CKovAI& owner) : CAIMinister(owner, kForeignTiming)
{
}

CAIForeignMinister::~CAIForeignMinister() = default;

void CAIForeignMinister::OnWarJoined(const CCountryTag& joining, const CCountryTag& enemy)
{
    const CCountry* country = GetCommandCountry(joining);
    const CDiplomacyStatus* status = country ? country->GetRelation(enemy) : nullptr;
    // The war is read from the joining country's relation to the enemy and is null when either the
    // country or the relation is missing.
    CallForeignMinisterOnWar(*this, joining, enemy, status ? status->GetWar() : nullptr);
}

void CAIForeignMinister::SaveState(CSavedMinister& saved) const
{
    CAIMinister::SaveState(saved);
    // A clone keeps the saved action independent of the held one, which a later call may replace
    // or post.
    saved.proposal = m_proposal ? m_proposal->Clone() : nullptr;
    saved.proposalScore = m_proposalScore;
    saved.warTarget = m_warTarget;
    saved.warTargetScore = m_warTargetScore;
}

void CAIForeignMinister::RestoreState(const CSavedMinister& saved)
{
    CAIMinister::RestoreState(saved);
    m_proposal = saved.proposal ? saved.proposal->Clone() : nullptr;
    m_proposalScore = saved.proposalScore;
    m_warTarget = saved.warTarget;
    m_warTargetScore = saved.warTargetScore;
}

void CAIForeignMinister::Propose(const CDiplomaticAction& action, float score)
{
    // On a tie the earlier action stays. The score starts at 0, so the first action needs more
    // than that to be held.
    if (score <= m_proposalScore)
        return;
    m_proposal = action.Clone();
    m_proposalScore = score;
}

void CAIForeignMinister::ProposeWar(const CCountryTag& tag, float score)
{
    // From a score of 0 a target at 40 is turned down and one at 41 accepted; the next must then
    // score above 81. The margin keeps the target from flipping between near equals.
    // DeclarePreparedWars does not read this target but goes by the strategy's own list.
    if (score - m_warTargetScore <= kWarTargetMargin)
        return;
    m_warTarget = tag;
    m_warTargetScore = score;
}

void CAIForeignMinister::ClearWarProposal()
{
    m_warTarget = CCountryTag();
    // The score must go back with the tag, or the old one would go on holding off new targets.
    m_warTargetScore = 0.0f;
}

void CAIForeignMinister::ExecuteDiploDecisions()
{
    // A single draw seeds the scope for all decisions of this call, and it is taken even when none
    // is open.
    CEventScope scope(DrawAI());
    scope.SetCountry(GetCountryTag());
    scope.MakeOwnOrigin();
    const CDecisionDataBase& decisions = GetDecisionDataBase();
    for (const auto* node = decisions.GetDiplomaticDecisions().GetHead(); node; node = node->next) {
        CDecision& decision = *node->value;
        if (!decision.IsPotential(scope) || !decision.IsAllowed(scope))
            continue;
        // The fraction is dropped first, so 0.9 counts as 0 and a decision needs at least 1. If
        // the evaluation throws, the decisions posted before it stay posted.
        if (std::trunc(CallEvaluateDecision(*this, decision, scope)) > 0.0)
            decisions.PostExecuteDecision(&decision, scope);
    }
}

int CAIForeignMinister::PercOccupied(const CCountryTag& tag) const
{
    const CCountry* country = GetCommandCountry(tag);
    const int owned = country ? country->GetNumberOfOwnedProvinces() : 0;
    // Covers an unknown country as well, and keeps the division below from dividing by zero.
    if (owned == 0)
        return 0;
    const CCurrentGameState& state = GetCurrentGameState();
    int occupied = 0;
    for (const auto* node = country->GetOwnedProvinces().GetHead(); node; node = node->next) {
        const CProvince* province = state.GetProvince(node->value);
        if (province != nullptr && !(province->GetController() == tag))
            ++occupied;
    }
    // Integer rounding to the nearest percent, halves upward: 1 of 8 provinces gives 208 / 16 =
    // 13, and 1 of 3 gives 203 / 6 = 33.
    return (200 * occupied + owned) / (2 * owned);
}

bool CAIForeignMinister::HasTradeGoneStale(const CTradeRoute& route) const
{
    // A last inactive date that equals a default-made one is taken as no date at all, since
    // otherwise the route would look ages old.
    if (!route.IsInactive() || route.GetLastInactive() == CKovDate())
        return false;
    CKovDate stale = route.GetLastInactive();
    stale.AddHours(kStaleTradeHours);
    // The comparison is strict, so a route inactive for exactly 336 hours is not stale yet.
    return stale < GetCurrentGameState().GetDate();
}

// Whole days between the two dates, so that a contact late last year still
// counts days and not days of the year.
float CAIForeignMinister::GetSpamPenalty(const CCountryTag& tag) const
{
    const CCurrentGameState& state = GetCurrentGameState();
    const CCountry* country = GetCountry();
    const CDiplomacyStatus* status = country ? country->GetRelation(tag) : nullptr;
    if (state.IsAIControlled(tag) || status == nullptr)
        return 0.0f;
    // Contact today leaves 24 days and a penalty of 240, contact 10 days ago leaves 14 and 140,
    // and from 24 days on the result is held at 0.
    const int days = status->GetLastSendDiplomat().GetTotalDays() + kSpamDays - state.GetDate().GetTotalDays();
    return std::trunc(kSpamPenaltyPerDay * static_cast<float>(std::max(days, 0)));
}

void CAIForeignMinister::BeforeCall(int)
{
    // Done before the script runs, so that it sees the proposals already answered.
    if (CCountry* country = GetCountry())
        country->AnswerPendingProposals(GetCurrentGameState());
}

void CAIForeignMinister::AfterCall()
{
    PostProposal();
    DeclarePreparedWars();
}

void CAIForeignMinister::PostProposal()
{
    // A proposal that falls short is kept with its score and competes with those of later calls.
    if (m_proposal == nullptr || m_proposalScore <= kPostableProposalScore)
        return;
    GetOwnerAI()->PostAction(*m_proposal);
    m_proposal.reset();
    // Below the starting 0, so after a posting even an action that scores 0 can be held.
    m_proposalScore = -1.0f;
}

void CAIForeignMinister::DeclarePreparedWars()
{
    CCountry* country = GetCountry();
    if (country == nullptr)
        return;
    const CAIStrategy& strategy = country->GetStrategy();
    for (const auto* node = strategy.GetWarTargets().GetHead(); node; node = node->next) {
        const CCountryWarTargetValue& target = *node->value;
        if (!strategy.IsReadyForWar(target.GetTag()))
            continue;
        // A target that comes with a decision goes to war through it alone; if the decision is not
        // open, no plain declaration is made in its place.
        if (target.GetDecision() != nullptr) {
            TakeDecision(*target.GetDecision());
            continue;
        }
        CDeclareWarAction declaration(GetCountryTag(), target.GetTag(), GetCurrentGameState().GetDate());
        if (!declaration.IsSelectable())
            continue;
        // The value has to be set before the action is posted.
        if (country->GetRules().GetValue(kRuleLimitedWar))
            declaration.SetValue(false);
        GetOwnerAI()->PostAction(declaration);
    }
}

void CAIForeignMinister::TakeDecision(CDecision& decision)
{
    // Each decision gets a scope with a draw of its own, unlike the shared scope of
    // ExecuteDiploDecisions.
    CEventScope scope(DrawAI());
    scope.SetCountry(GetCountryTag());
    scope.MakeOwnOrigin();
    if (decision.IsPotential(scope) && decision.IsAllowed(scope))
        GetDecisionDataBase().PostExecuteDecision(&decision, scope);
}
