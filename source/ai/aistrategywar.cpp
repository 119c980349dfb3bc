/*
 * Keeps the list of countries a country's AI prepares war against, and answers whom it may target,
 * whom it treats as hostile and whether its armies at the frontier suffice. MayTarget goes through
 * its grounds in order: hostility settles the matter at once, friendship and ties through
 * overlords then refuse, and after that factions, alignment and the fixed target lists decide. A
 * war under preparation counts as hostility too. PrepareWarDecision and CancelPrepareWar change
 * the list, while the questions only read.
 */
#include <cstdint>

#include "morvanelib/core/fixedpoint.h"
#include "source/ai/aistrategy.h"
#include "source/country/country.h"
#include "source/economy/alignment.h"
#include "source/economy/faction.h"
#include "source/economy/ideology.h"
#include "source/map/area.h"
#include "source/map/areaborder.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"
#include "source/script/eventscope.h"
#include "source/units/unitlist.h"

namespace
{

// Countries in no faction may aim at each other from this far apart on the
// alignment triangle.
constexpr std::int64_t kTargetAlignmentDistance = 180;

bool Contains(const CList<CCountryTag>& tags, const CCountryTag& tag)
{
    for (const auto* node = tags.GetHead(); node; node = node->next) {
        if (node->value == tag)
            return true;
    }
    return false;
}

bool IsAllyOf(const CCountry* country, const CCountryTag& tag)
{
    return country && Contains(country->GetAllies(), tag);
}

bool IsTag(const CCountryTag& tag, const char* letters)
{
    const CCountryTag named = LookupCountryTag(letters);
    // A name that looks up to a null tag matches nothing; without this test it could equal a null
    // tag passed in.
    return !named.IsNull() && named == tag;
}

bool InFaction(const CCountry& country)
{
    return country.GetFaction() && country.GetFaction()->IsValid();
}

bool ShareFaction(const CCountry& a, const CCountry& b)
{
    // Two countries in no faction do not share one: without the first test their null factions
    // would compare equal.
    return InFaction(a) && a.GetFaction() == b.GetFaction();
}

// The province's armies unless it was counted before; it is counted now.
int CountArmiesOnce(const CProvince& province, CList<int>& counted)
{
    if (counted.Contains(province.GetId()))
        return 0;
    counted.AddTail(province.GetId());
    return CUnitList(province.GetUnits()).CountArmies();
}

bool HasNeighbourControlledBy(const COwnerArea& area, const CCountryTag& tag)
{
    for (const auto* node = area.GetNeighbours().GetHead(); node; node = node->next) {
        if (node->value.area && node->value.area->GetController() == tag)
            return true;
    }
    return false;
}

std::int64_t Square(std::int64_t value)
{
    return value * value;
}

// Whether the two stand far enough apart on the alignment triangle, in
// 64-bit integers so that every machine agrees.
bool AreAlignedApart(const CCountry& a, const CCountry& b)
{
    const CAlignmentPoint& first = a.GetAlignmentCord();
    const CAlignmentPoint& second = b.GetAlignmentCord();
    const std::int64_t dx = static_cast<std::int64_t>(first.x.GetRaw()) - second.x.GetRaw();
    const std::int64_t dy = static_cast<std::int64_t>(first.y.GetRaw()) - second.y.GetRaw();
    // Both sides stay squared and in raw units, so no root or rounding enters. In whole units, a
    // dx of 108 and a dy of 144 give 11664 + 20736 = 32400, which is 180 squared, so that distance
    // just passes.
    return Square(dx) + Square(dy) >= Square(kTargetAlignmentDistance * CFixedPoint::GetScale());
}

// The fixed targets of a few countries: a target in the own faction is
// refused, any other country is not a target.
struct CTargetRule
{
    const char* own;
    const char* const* targets;
};

constexpr const char* kSovietTargets[] = {"FIN", "ROM", "POL", "EST", "LAT", "LIT", "SWE", "HUN", "BUL",
                                          "TUR", "YUG", "SLO", "CZE", "AUS", "MAN", "JAP", nullptr};
constexpr const char* kGermanTargets[] = {"HOL", "BEL", "LUX", "POL", "DAN", nullptr};
constexpr const char* kFrenchTargets[] = {"ITA", nullptr};
constexpr const char* kEnglishTargets[] = {"ITA", nullptr};
constexpr const char* kJapaneseTargets[] = {"SOV", nullptr};

constexpr CTargetRule kTargetRules[] = {
    {"SOV", kSovietTargets}, {"GER", kGermanTargets}, {"FRA", kFrenchTargets},
    {"ENG", kEnglishTargets}, {"JAP", kJapaneseTargets},
};

bool IsNamedTarget(const char* const* targets, const CCountryTag& tag)
{
    for (; *targets; ++targets) {
        if (IsTag(tag, *targets))
            return true;
    }
    return false;
}

// France fears for the Low Countries while a Germany outside its faction
// holds land, unless they are its own subjects.
bool FranceGuardsLowCountry(const CCountry& own, const CCountry& target, bool germanyAtWarWithTarget)
{
    if (!IsTag(own.GetCountryTag(), "FRA"))
        return false;
    if (!IsTag(target.GetCountryTag(), "BEL") && !IsTag(target.GetCountryTag(), "LUX"))
        return false;
    if (target.GetOverlord() == own.GetCountryTag())
        return false;
    const CCountry* germany = CountryOf(LookupCountryTag("GER"));
    if (germany == nullptr || ShareFaction(own, *germany))
        return false;
    // The two callers ask different things: IsHostile passes true and needs Germany to control
    // land, be in a faction and be the target's enemy, while FixedRuleAllows passes false and is
    // content with Germany owning a province.
    if (germanyAtWarWithTarget)
        return germany->GetNumberOfControlledProvinces() > 0 && InFaction(*germany) &&
               germany->IsEnemy(target.GetCountryTag());
    return germany->GetNumberOfOwnedProvinces() > 0;
}

bool FixedRuleAllows(const CCountry& own, const CCountry& target)
{
    // This comes before the table because France's row names only ITA, so the loop would return
    // false for BEL or LUX.
    if (FranceGuardsLowCountry(own, target, false))
        return true;
    // The row of the own tag decides alone. ENG against ITA gives true unless they share a
    // faction, ENG against GER gives false, and a country without a row reaches the final false.
    for (const CTargetRule& rule : kTargetRules) {
        if (IsTag(own.GetCountryTag(), rule.own))
            return !ShareFaction(own, target) && IsNamedTarget(rule.targets, target.GetCountryTag());
    }
    return false;
}

} // namespace

void CAIStrategy::PrepareWarDecision(const CCountryTag& tag, float score, CDecision* decision)
{
    if (tag.IsNull())
        return;
    // One entry per tag: a score of 5 followed by 8 leaves a single entry at 8. The decision is
    // used only when the entry is created.
    if (CCountryWarTargetValue* entry = GetWarTarget(tag))
        entry->SetScore(score);
    else
        m_warTargets.AddTail(new CCountryWarTargetValue(tag, score, decision));
}

void CAIStrategy::CancelPrepareWar(const CCountryTag& tag)
{
    for (auto* node = m_warTargets.GetHead(); node; node = node->next) {
        if (node->value->GetTag() == tag) {
            CCountryWarTargetValue* entry = node->value;
            m_warTargets.RemoveNode(node);
            delete entry;
            return;
        }
    }
}

float CAIStrategy::GetWarScoreWith(const CCountryTag& tag) const
{
    const CCountryWarTargetValue* entry = GetWarTarget(tag);
    // -1 stands for a country without an entry, so a score of 0 stays distinct from it.
    return entry ? entry->GetScore() : -1.0f;
}

CCountryWarTargetValue* CAIStrategy::GetWarTarget(const CCountryTag& tag) const
{
    for (const auto* node = m_warTargets.GetHead(); node; node = node->next) {
        if (node->value->GetTag() == tag)
            return node->value;
    }
    return nullptr;
}

// Weighs the armies that stand face to face: those in border provinces of the own areas with a
// passable adjacency to a province the tag controls, against those in the provinces across.
bool CAIStrategy::IsReadyForWar(const CCountryTag& tag) const
{
    const CCountry* own = GetCountry();
    if (own == nullptr)
        return true;
    int ownArmies = 0;
    int targetArmies = 0;
    // Both sides' provinces, each counted once: a province lies on a land
    // and a coastal border, or faces several of the other side's.
    CList<int> counted;
    for (const auto* areaNode = own->GetOwnerAreas().GetHead(); areaNode; areaNode = areaNode->next) {
        const COwnerArea& area = *areaNode->value;
        if (!HasNeighbourControlledBy(area, tag))
            continue;
        for (const CList<CAreaBorder*>* borders : {&area.GetLandBorders(), &area.GetCoastalBorders()}) {
            for (const auto* borderNode = borders->GetHead(); borderNode; borderNode = borderNode->next) {
                for (const auto* node = borderNode->value->GetHead(); node; node = node->next) {
                    const CProvince& province = *node->value;
                    bool facing = false;
                    for (const CAdjacency& adjacency : province.GetTemplate()->GetAdjacencies()) {
                        const CProvince* across = FindScopeProvince(adjacency.province);
                        if (adjacency.kind == kAdjacencyImpassable || across == nullptr ||
                            !(across->GetController() == tag))
                            continue;
                        facing = true;
                        // An own province with 2 armies facing provinces with 1 and 3 adds 1 and 3
                        // here and its own 2 once below; 2 against 4 then means not ready.
                        targetArmies += CountArmiesOnce(*across, counted);
                    }
                    if (facing)
                        ownArmies += CountArmiesOnce(province, counted);
                }
            }
        }
    }
    // A tie is enough, and so is 0 against 0, which is also the result when the two share no
    // frontier.
    return ownArmies >= targetArmies;
}

bool CAIStrategy::IsHostile(const CCountryTag& tag) const
{
    const CCountry* own = GetCountry();
    const CCountry* other = CountryOf(tag);
    if (own == nullptr || other == nullptr)
        return false;
    if (own->IsEnemy(tag) || FranceGuardsLowCountry(*own, *other, true))
        return true;
    // Being at war with one ally of the other country is enough, even without a war against that
    // country itself.
    for (const auto* node = other->GetAllies().GetHead(); node; node = node->next) {
        if (Contains(own->GetCurrentAtWarWith(), node->value))
            return true;
    }
    return IsPreparingWarWith(tag);
}

bool CAIStrategy::MayTarget(const CCountryTag& tag) const
{
    const CCountry* own = GetCountry();
    const CCountry* other = CountryOf(tag);
    if (own == nullptr || other == nullptr || tag == m_tag)
        return false;
    // Hostility is tested first so that it outweighs the refusals below; a war under preparation
    // therefore holds even against a friend.
    if (IsHostile(tag))
        return true;
    if (own->IsFriend(tag, false))
        return false;
    if (own->IsSubject() && IsAllyOf(CountryOf(own->GetOverlord()), tag))
        return false;
    if (other->IsSubject() && IsAllyOf(own, other->GetOverlord()))
        return false;
    if (IsPreparingWarWith(tag))
        return true;
    if (!InFaction(*own)) {
        for (const auto* node = own->GetCurrentAtWarWith().GetHead(); node; node = node->next) {
            const CCountry* enemy = CountryOf(node->value);
            if (enemy && InFaction(*enemy))
                return false;
        }
        if (InFaction(*other)) {
            const CIdeologyGroup* group = other->GetFaction()->GetIdeologyGroup();
            // A faction that is not democratic, or has no ideology group, makes its member a
            // target at once; a member of a democratic one still has to pass the alignment test
            // below.
            if (group == nullptr || !(group->GetKey() == "democracy"))
                return true;
        }
        return AreAlignedApart(*own, *other);
    }
    // A faction member may go for a country in another faction if it leads its own or is at peace;
    // a member at war that does not lead falls through to the fixed lists.
    if (InFaction(*other) && !ShareFaction(*own, *other) &&
        (own->GetFaction()->GetFactionLeader() == m_tag || !own->IsAtWar()))
        return true;
    return FixedRuleAllows(*own, *other);
}
