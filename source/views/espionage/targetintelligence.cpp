/*
 * Draws the estimates the player sees of the target's economy, research and party popularity.
 * RefreshTargetIntelligence seeds one generator and passes it through the figures, the research
 * lists and the chart in that order. Because they share one sequence, adding, removing or moving a
 * draw changes the estimates that come after it. The effective spy level sets the spread of the
 * errors, the player's modifiers narrow some of them, and a fitting mission narrows them further.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "morvanelib/core/random.h"
#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/graphics/piechart.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/gui/instanttextbox.h"
#include "morvanelib/gui/textbox.h"
#include "source/common/colourmark.h"
#include "source/common/localisedtext.h"
#include "source/config/defineindex.h"
#include "source/config/defines.h"
#include "source/country/country.h"
#include "source/economy/goodspool.h"
#include "source/economy/ideology.h"
#include "source/economy/ideologydata.h"
#include "source/economy/spyestimate.h"
#include "source/economy/spypresence.h"
#include "source/economy/technology.h"
#include "source/economy/technologystatus.h"
#include "source/game/cheatswitches.h"
#include "source/game/gamestate.h"
#include "source/modifiers/modifier.h"
#include "source/modifiers/modifiertype.h"
#include "source/views/espionage/espionageview.h"
#include "source/views/espionage/spiedvalues.h"
#include "source/views/playercountry.h"
#include "source/views/politicsview.h"

namespace
{

constexpr double kLeastSpread = 0.1;
// Handed to GetSpySpread for the chart, in place of the smaller value used for the figures and
// research.
constexpr double kLeastChartSpread = 0.2;
// Scaled by the visible share and cut to a whole number: at 0.5 it gives 2 categories in each of
// the top and weak lists.
constexpr int kCategoriesAtFullView = 5;
// Keeps a technology still being researched from ever showing as 100%.
constexpr int kHighestShownPercent = 99;
const CFixedPoint kHighestSpies(kMaxSpyLevel);
const CFixedPoint kHundred(100);
const CFixedPoint kThousandsAbove(99999);
const CFixedPoint kAbilityMagnitude(5);
// Added to a party's popularity to get the error's magnitude, so that a party at 0 is still
// estimated with magnitude 5.
const CFixedPoint kChartMagnitudeExtra(5);
const CFixedPoint kOneSpy(1);
// Starting values beyond the range of real abilities, so that the first row of the top or weak
// list passes through min or max unchanged.
const CFixedPoint kTopStart(999999);
const CFixedPoint kWeakStart(-99999);
const char* const kResearchRow = "espionage_research_entry";

// In the order of their draws.
struct CStockBox
{
    const char* widget;
    int goods;
};
const CStockBox kStockBoxes[] = {
    {"energy_number", 5}, {"metal_number", 4},    {"raremat_number", 6}, {"oil_number", 3},
    {"fuel_number", 1},   {"supplies_number", 0}, {"money_number", 2},
};

// The define is held in thousandths, so a raw 250 gives a bonus of 0.25.
float MissionBonus()
{
    return static_cast<float>(GetDefines()->GetCountry(kCountrySpyIntelMissionBonus).GetRaw() / 1000.0);
}

// The spread a mission sharpens.
float Sharpened(float spread, bool sharpens)
{
    // With a bonus of 0.25, a spread of 0.4 becomes 0.4 * 0.75 = 0.3; without a fitting mission it
    // stays 0.4.
    return sharpens ? spread * (1.0f - MissionBonus()) : spread;
}

// Adding or subtracting a modifier can push a share outside 0 to 1, so such results are brought
// back here before use.
float Unit(float value)
{
    return std::clamp(value, 0.0f, 1.0f);
}

double ModifierShare(const CCountry& country, int type)
{
    return country.GetGlobalModifier().GetValue(type).GetRaw() / 1000.0;
}

void SetText(CFixedWindow& window, const char* name, const CString& text)
{
    if (CTextBox* box = window.GetTextBox(name))
        box->SetText(text);
}

CString Decimals(CFixedPoint value, int decimals)
{
    return CString::FromFixedPointDecimals(value, decimals);
}

// Takes neither generator nor spread: once shown, these three numbers are exact. The first is red
// when any capacity is available, the second when the maximum exceeds the total.
CString IndustryText(const CCountry& country)
{
    const char* first = country.GetAvailableIC() > 0 ? kColourBad : kColourGood;
    const char* second = country.GetMaxIC() > country.GetTotalIC() ? kColourBad : kColourGood;
    return first + CString::FromInt(country.GetAvailableIC()) + "/" + second + CString::FromInt(country.GetMaxIC()) +
           "/" + CString::FromInt(country.GetTotalIC());
}

// Spies at home count only while their mission is counter-espionage. On another mission the true
// value is 0, and the estimate is drawn around that.
CFixedPoint CounterEspionageTruth(const CCountry& target)
{
    const CSpyPresence* home = target.GetSpyPresence(target.GetCountryTag());
    return home != nullptr && home->GetMission() == SPYMISSION_COUNTER_ESPIONAGE ? home->GetLevel() : CFixedPoint();
}

// The row is made with new and handed to the list, which RefreshTargetResearch empties through
// DeleteAll before filling it again.
void AddLabelRow(CGuiListbox& list, const CString& label)
{
    auto* row = new CStandardlistboxItem(list.GetGui(), nullptr, kResearchRow);
    CFixedWindow* window = row->GetWindow();
    if (CInstantTextBox* box = window != nullptr ? window->GetInstantTextBox("label") : nullptr)
        box->SetText(label);
    list.AddItem(row, false);
}

int EstimatedPercent(const CTechnologyStatus& status, const CTechnology& technology, CSimpleRandom& random,
                     float spread)
{
    const int level = status.GetLevel(technology);
    // The floor of 1000 raw, which is 1.0, prevents a division by zero when the next level costs
    // nothing.
    const std::int64_t cost = std::max(status.GetCost(technology, level + 1).GetRaw(), 1000);
    // Widened to 64 bits before multiplying, as progress times 1000 could overflow an int.
    // Progress 4500 against cost 10000 gives 450 per mille, or 45%.
    const std::int64_t perMille = std::int64_t{status.GetProgress(technology).GetRaw()} * 1000 / cost;
    // The draw is centred on zero and cut to whole points: 0.9 at spread 0.5 gives 0.4 * 0.5 * 99
    // = 19.8, so 19, and 45% shows as 64%.
    const int error = static_cast<int>((random.GetNumber() - 0.5) * spread * 99.0);
    return std::clamp(static_cast<int>(perMille / 10) + error, 0, kHighestShownPercent);
}

CFixedPoint EstimatedAbility(const CCountry& country, const CTechnologyCategory& category, CSimpleRandom& random,
                             float spread)
{
    // The error uses a fixed magnitude, so weak and strong abilities are blurred alike; a sum
    // below zero shows as 0.
    const CFixedPoint value = country.GetAbility(category) + SpyEstimateError(random, spread, kAbilityMagnitude);
    return value > CFixedPoint() ? value : CFixedPoint();
}

// Each shown ability keeps to the side of the one before, so that a list
// never looks out of order.
template <typename TNode, typename TStep, typename TKeep>
void FillAbilityList(CGuiListbox& list, TNode* node, TStep step, int count, CFixedPoint previous, TKeep keep,
                     const CCountry& country, CSimpleRandom& random, float spread)
{
    // The step sets the direction: next from the head for the top list, prev from the tail for the
    // weak one. A short list ends the loop before the count is reached.
    for (int taken = 0; node != nullptr && taken < count; node = step(node), ++taken) {
        const CFixedPoint estimate = EstimatedAbility(country, *node->value, random, spread);
        AddLabelRow(list, node->value->GetName() + " (" + CString::FromFixedPoint(keep(previous, estimate)) + ")");
        previous = estimate;
    }
}

} // namespace

CString FormatSpiedStockpile(CCountry& country, int goods, CSimpleRandom& random, float spread)
{
    const CFixedPoint amount = country.GetPool()->Get(goods);
    // The stock itself is the error's magnitude, and an estimate pushed below zero is shown as 0.
    CFixedPoint estimate = amount + SpyEstimateError(random, spread, amount);
    if (estimate.GetRaw() <= 0)
        estimate = CFixedPoint();
    if (estimate <= kThousandsAbove)
        return Decimals(estimate, 0);
    // The product needs 64 bits. A stock of 250000 has raw 250000000; times 1000 and divided by
    // 1000000 this is raw 250000, or 250, shown as "250K". An estimate of 99999 still prints in
    // full.
    return Decimals(CFixedPoint::FromRawSaturated(std::int64_t{estimate.GetRaw()} * 1000 / 1000000), 0) + "K";
}

void InsertSortedByAbility(CList<const CTechnologyCategory*>& list, const CTechnologyCategory& category,
                           const CCountry& country)
{
    const CFixedPoint ability = country.GetAbility(category);
    auto* node = list.GetTail();
    // Walks back from the tail past strictly lower abilities. Inserting 5 into 7, 5, 3 stops at
    // the 5 and goes in behind it. Running off the front, or an empty list, leads to AddHead.
    while (node != nullptr && country.GetAbility(*node->value) < ability)
        node = node->prev;
    if (node != nullptr)
        list.InsertAfter(&category, node);
    else
        list.AddHead(&category);
}

void CEspionageView::RefreshTargetIntelligence()
{
    CFixedWindow* window = GetTargetWindow();
    // Returning here lets FillIntelligenceFigures use the target's country without testing it
    // again.
    if (window == nullptr || m_target.GetCountry() == nullptr)
        return;
    CSimpleRandom random;
    // Seeded afresh on each call, so redrawing within the month repeats the same sequence and the
    // numbers do not flicker.
    random.Seed(GetCurrentGameState().GetDate().GetMonthOfYear());
    const float visibility = static_cast<float>(GetEffectiveSpyLevel() / 1000.0);
    // The console's exact view sets the spread to 0 for the figures and research.
    const float spread = IsSuperiorEspionageOn() ? 0.0f : GetSpySpread(visibility, kLeastSpread);
    FillIntelligenceFigures(*window, random, spread);
    RefreshTargetResearch(random, spread, visibility);
    const CSpyPresence* spies = GetPlayerSpies(m_target);
    const int mission = spies != nullptr ? spies->GetMission() : SPYMISSION_NONE;
    // The two party missions sharpen the chart here, and the political mission does so inside
    // RefreshPopularityChart. A presence has one mission at a time, so the bonus is not applied
    // twice.
    const float chartSpread = Sharpened(GetSpySpread(visibility, kLeastChartSpread),
                                        mission == SPYMISSION_BOOST_RULING_PARTY || mission == SPYMISSION_BOOST_OUR_PARTY);
    RefreshPopularityChart(random, chartSpread);
}

// Hidden figures still take their draws, so that the later ones do not move
// with the spy count.
void CEspionageView::FillIntelligenceFigures(CFixedWindow& window, CSimpleRandom& random, float spread)
{
    CCountry& target = *m_target.GetCountry();
    const CCountry& player = *GetPlayerCountryRecord();
    const CSpyPresence* spies = GetPlayerSpies(m_target);
    const int mission = spies != nullptr ? spies->GetMission() : SPYMISSION_NONE;
    // Less than one whole spy hides the figures, so a level of 0.9 still shows "?", unless the
    // exact view is on.
    const bool hidden = (spies == nullptr || spies->GetLevel() < kOneSpy) && !IsSuperiorEspionageOn();
    const float counterSpread = Sharpened(spread, mission == SPYMISSION_COUNTER_ESPIONAGE);
    // The player's modifier is subtracted before the mission's bonus applies. Spread 0.5 with
    // modifier 0.2 leaves 0.3, and a bonus of 0.25 brings it to 0.225.
    const float stockSpread =
        Sharpened(Unit(static_cast<float>(spread - ModifierShare(player, kModifierOffmapIndustryIntel))),
                  mission == SPYMISSION_DISRUPT_PRODUCTION);
    const CString hiddenText("?");
    // Receives a finished text, so an estimate passed through it has taken its draw before the
    // choice between text and "?" is made.
    const auto shown = [&](const CString& text) { return hidden ? hiddenText : text; };

    const CFixedPoint counter =
        SpyEstimateClamped(CounterEspionageTruth(target), random, counterSpread, CFixedPoint(), kHighestSpies);
    SetText(window, "counter_intel",
            GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "SPYMISSION_COUNTER_ESPIONAGE_TITLE") + ": " +
                shown(Decimals(counter, 0)));
    for (const CStockBox& box : kStockBoxes)
        SetText(window, box.widget, hidden ? hiddenText : FormatSpiedStockpile(target, box.goods, random, stockSpread));
    SetText(window, "ic_number", hidden ? CString("?/?/?") : IndustryText(target));
    // Dissent and national unity are bounded to 0 to 100, so an error cannot show an impossible
    // value.
    const CFixedPoint dissent = SpyEstimateClamped(target.GetDissent(), random,
                                                   Sharpened(spread, mission == SPYMISSION_SUPPORT_RESISTANCE),
                                                   CFixedPoint(), kHundred);
    SetText(window, "dissent_number", shown(Decimals(dissent, 2)));
    const CFixedPoint unity = SpyEstimateClamped(target.GetNationalUnity(), random,
                                                 Sharpened(spread, mission == SPYMISSION_LOWER_NATIONAL_UNITY),
                                                 CFixedPoint(), kHundred);
    SetText(window, "national_unity_number", shown(Decimals(unity, 1)));
    // For figures with a floor of 0 but no upper limit. The caller gives the magnitude, which is
    // 100 for most of them and the highest spy level for trained spies.
    const auto atLeastZero = [&](CFixedPoint value, float itsSpread, CFixedPoint magnitude) {
        return SpyEstimateAtLeast(value, random, itsSpread, CFixedPoint(), magnitude);
    };
    SetText(window, "diplomacy_number",
            shown(Decimals(atLeastZero(target.GetDiplomaticInfluence(), spread, kHundred), 0)));
    SetText(window, "manpower_number", shown(Decimals(atLeastZero(target.GetManpower(), spread, kHundred), 0)));
    SetText(window, "leadership_number",
            shown(CString::FromFixedPoint(atLeastZero(target.GetTotalLeadership(), spread, kHundred))));
    // Uses the counter-espionage spread, so that mission sharpens the count of trained spies too.
    // The estimate is cut to whole spies.
    const CFixedPoint trained = atLeastZero(target.GetSpyPoints(), counterSpread, kHighestSpies);
    SetText(window, "espionage_number", shown(CString::FromInt(trained.GetTruncated())));
}

void CEspionageView::RefreshTargetResearch(CSimpleRandom& random, float spread, float visibility)
{
    CFixedWindow* window = GetTargetWindow();
    const CCountry* target = m_target.GetCountry();
    const CCountry* player = GetPlayerCountryRecord();
    if (window == nullptr || target == nullptr || player == nullptr)
        return;
    const CSpyPresence* spies = GetPlayerSpies(m_target);
    if (spies != nullptr && spies->GetMission() == SPYMISSION_TECH) {
        // Both are parameters taken by value, so the technology mission changes them for the
        // research lists alone, not for the chart.
        spread *= 1.0f - MissionBonus();
        visibility *= 1.0f + MissionBonus();
    }
    const double industry = ModifierShare(*player, kModifierOffmapIndustryIntel);
    // The industry modifier widens what is seen and narrows the error. Visibility 0.5 with
    // modifier 0.1 gives 0.6, and a spread of 0.4 falls to 0.3.
    const float seen = Unit(static_cast<float>(visibility + industry));
    const float researchSpread = Unit(static_cast<float>(spread - industry));
    CGuiListbox* lists[] = {window->GetListbox("current_research"), window->GetListbox("top_tech"),
                            window->GetListbox("weak_tech")};
    for (CGuiListbox* list : lists) {
        if (list == nullptr)
            return;
        // Hidden while it is emptied and refilled; the last loop lays it out and shows it again.
        list->Hide();
        list->DeleteAll();
    }

    // Rounded to the nearest row: 5 slots at 0.5 give 2.5 + 0.5, so 3 rows. A queue shorter than
    // that ends the list early.
    const int researchRows = static_cast<int>(target->GetAllowedResearchSlots() * seen + 0.5);
    int taken = 0;
    for (const auto* node = target->GetResearchQueue().GetHead(); node != nullptr && taken < researchRows;
         node = node->next, ++taken) {
        const int percent = EstimatedPercent(target->GetTechnologyStatus(), *node->value, random, researchSpread);
        AddLabelRow(*lists[0], node->value->GetName() + " (" + CString::FromInt(percent) + "%)");
    }

    const CTechnologyDataBase& database = GetTechnologyDataBase();
    CList<const CTechnologyCategory*> categories;
    // Entry 0 of the database is left out. Inserting one by one yields the descending order that
    // both ability lists below walk.
    for (int index = 1; index < database.GetNumberOfCategories(); ++index)
        InsertSortedByAbility(categories, *database.GetCategory(index), *target);
    // Cut down, not rounded: 0.7 gives 3 of 5. With only four categories, three rows in each list
    // put the middle two in both.
    const int shownCategories = std::min(static_cast<int>(kCategoriesAtFullView * seen), categories.GetSize());
    FillAbilityList(
        *lists[1], categories.GetHead(), [](auto* node) { return node->next; }, shownCategories, kTopStart,
        [](CFixedPoint previous, CFixedPoint value) { return std::min(previous, value); }, *target, random,
        researchSpread);
    FillAbilityList(
        *lists[2], categories.GetTail(), [](auto* node) { return node->prev; }, shownCategories, kWeakStart,
        [](CFixedPoint previous, CFixedPoint value) { return std::max(previous, value); }, *target, random,
        researchSpread);
    for (CGuiListbox* list : lists) {
        list->Layout();
        // A refresh while the view is hidden fills the lists without bringing them up.
        if (IsVisible())
            list->Show();
    }
}

// The chart always carries errors: the console's exact view leaves it alone.
void CEspionageView::RefreshPopularityChart(CSimpleRandom& random, float spread)
{
    CFixedWindow* window = GetTargetWindow();
    CCountry* target = m_target.GetCountry();
    const CCountry* player = GetPlayerCountryRecord();
    const CIcon* icon = window != nullptr ? window->GetIcon("political_popularity_chart") : nullptr;
    // The cast also covers an icon whose graphic is not a pie chart; then no draws are taken and
    // nothing is drawn.
    auto* chart = icon != nullptr ? dynamic_cast<CPieChart*>(icon->GetGraphicalObject()) : nullptr;
    if (chart == nullptr || target == nullptr || player == nullptr)
        return;
    const CSpyPresence* spies = GetPlayerSpies(m_target);
    spread = Sharpened(spread, spies != nullptr && spies->GetMission() == SPYMISSION_POLITICAL);
    // The political modifier narrows the error here, where the figures and research use the
    // industry one.
    const float partySpread = Unit(static_cast<float>(spread - ModifierShare(*player, kModifierOffmapPoliticalIntel)));
    // The estimates are written into this local object, which then supplies the slices.
    CIdeologyData popularity(target->AccessIdeologyPopularity());
    const CArray<CIdeology*>& ideologies = GetIdeologyDataBase().GetItems();
    // Entry 0 is skipped here as well, so it takes no draw and keeps its value.
    for (int index = 1; index < ideologies.GetSize(); ++index) {
        const CIdeology& ideology = *ideologies.GetAt(index);
        const CFixedPoint value = popularity.GetValue(ideology);
        const CFixedPoint estimate =
            value + SpyEstimateError(random, partySpread, value + kChartMagnitudeExtra);
        // A popularity driven below zero by its error becomes 0, since a slice cannot have a
        // negative share.
        popularity.SetValue(ideology, estimate > CFixedPoint() ? estimate : CFixedPoint(), kCauseSpies);
    }
    chart->SetSegments(MakePopularitySlices(popularity));
}
