/*
 * Shows in a list row which sub-units the player's AI wants for one unit and, on a click, posts
 * construction commands for them. Refresh fills m_outstanding with the wanted counts less what is
 * queued, and ShowNeeds turns it into text. OnBuild repeats BuildStep until it fails, with
 * m_outstanding and m_budget falling as commands are posted. After a build m_queueAtBuild holds
 * the queue's size and blocks further clicks until a Refresh finds that size changed.
 * m_outstanding is indexed like the sub-unit database and must keep its length.
 */
#include "source/views/aineedentry.h"

#include <algorithm>

#include "morvanelib/core/random.h"
#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/tokens/id.h"
#include "source/ai/kovai.h"
#include "source/app/kovgui.h"
#include "source/common/localisedtext.h"
#include "source/country/country.h"
#include "source/economy/buildabletypes.h"
#include "source/economy/construction.h"
#include "source/economy/constructioncost.h"
#include "source/economy/productioncommands.h"
#include "source/units/subunitdatabase.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"
#include "source/views/ingameviewowner.h"
#include "source/views/playercountry.h"
#include "source/views/widgetstate.h"

namespace
{

const char* const kRowType = "ai_need_entry";
// Land types of this priority or more fill a division first, leaving one
// place for a lower one.
constexpr int kHighPriority = 5;

CList<const CSubUnitDefinition*> OneType(const CSubUnitDefinition& type)
{
    CList<const CSubUnitDefinition*> types;
    types.AddTail(&type);
    return types;
}

// One piece of the needs text: the count and the type's inline icon.
CString GetNeedPiece(int count, const CSubUnitDefinition& type)
{
    // The last literal is split because b is a hex digit and would otherwise be read as part of
    // the escape before it.
    return CString::FromInt(count) + " \xA7W\xA3" + type.GetKey() + "\xA7" "b";
}

} // namespace

// Newton's method in whole numbers gives the square root rounded down, so a need is split into
// about as many groups as each group has members. For 10 the size goes from 5 to 3 and stops, as
// (3 + 3) / 2 is 3 again. A count of 1 or less gives 1, so the caller can divide by the result.
int GetGroupSize(int wanted)
{
    int size = wanted;
    if (wanted > 1) {
        size = wanted / 2;
        for (int next = (size + wanted / size) / 2; next < size; next = (size + wanted / size) / 2)
            size = next;
    }
    return size < 1 ? 1 : size;
}

CAINeedEntry::CAINeedEntry(TInGameViewOwner& owner, const CProductionNeed& need)
    : CStandardlistboxItem(owner.GetViewGui(), nullptr, CString(kRowType)), m_owner(owner),
      m_glue(this, &CAINeedEntry::OnBuild), m_unit(need.unit),
      m_outstanding(static_cast<std::size_t>(GetSubUnitDataBase().GetCount()), 0)
{
    if (GetWindow() != nullptr) {
        if (TButton* build = GetWindow()->GetButton("build"))
            build->AddObserver(&m_glue);
    }
    Refresh();
}

CAINeedEntry::~CAINeedEntry()
{
    // The glue is a member and goes before the base class does, so the button must stop referring
    // to it first.
    if (GetWindow() != nullptr) {
        if (TButton* build = GetWindow()->GetButton("build"))
            build->RemoveObserver(&m_glue);
    }
}

const CUnit* CAINeedEntry::FindUnit() const
{
    // The row keeps the unit's id, not a pointer, so each use looks it up again; an object of
    // another class gives null.
    return dynamic_cast<const CUnit*>(LookupPersistentObject(m_unit));
}

// The counts the player's AI wants for the unit; null when it no longer
// names the unit.
const std::vector<int>* CAINeedEntry::FindWanted() const
{
    const CCountry* country = GetPlayerCountryRecord();
    const CKovAI* ai = country != nullptr ? country->GetAI() : nullptr;
    if (ai == nullptr)
        return nullptr;
    for (const CProductionNeed& need : ai->GetProductionNeeds()) {
        if (need.unit == m_unit)
            return &need.wanted;
    }
    return nullptr;
}

void CAINeedEntry::Refresh()
{
    const CCountry* country = GetPlayerCountryRecord();
    if (GetWindow() == nullptr || country == nullptr)
        return;
    // While the queue has the size noted at the build, a recount would offer the needs just posted
    // a second time.
    if (m_queueAtBuild >= 0 && m_queueAtBuild == country->GetProductionQueue().GetSize())
        return;
    m_queueAtBuild = -1;
    const CUnit* unit = FindUnit();
    bool any = false;
    if (unit != nullptr) {
        SetWindowText(*GetWindow(), "name", unit->GetName());
        CountOutstanding(*unit);
        for (const int count : m_outstanding)
            any = any || count > 0;
    }
    ShowNeeds(any);
}

// What the AI wants, less what the queue already builds for the unit.
void CAINeedEntry::CountOutstanding(const CUnit& unit)
{
    const std::vector<int>* wanted = FindWanted();
    // Counts of another length could not be matched to types by index, so they are treated as no
    // need at all.
    if (wanted == nullptr || wanted->size() != m_outstanding.size()) {
        std::fill(m_outstanding.begin(), m_outstanding.end(), 0);
        return;
    }
    m_outstanding = *wanted;
    for (const auto* node = GetPlayerCountryRecord()->GetProductionQueue().GetHead(); node; node = node->next) {
        const auto* item = dynamic_cast<const CMilitaryConstruction*>(node->value);
        if (item == nullptr || !(item->GetTarget() == unit.GetID()))
            continue;
        for (const auto* brigade = item->GetBrigades().GetHead(); brigade; brigade = brigade->next) {
            const int index = brigade->value->GetType() != nullptr ? brigade->value->GetType()->GetIndex() : -1;
            // The item's size counts for each brigade in it: an item of size 3 with two brigades
            // of one type takes 6 off that type, so 5 wanted becomes -1.
            if (index >= 0 && index < static_cast<int>(m_outstanding.size()))
                m_outstanding[static_cast<std::size_t>(index)] -= item->GetSize();
        }
    }
}

void CAINeedEntry::ShowNeeds(bool any)
{
    CFixedWindow& window = *GetWindow();
    SetWidgetEnabled(window.GetButton("build"), any);
    if (!any) {
        SetWindowText(window, "needs", GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "NO_NEEDS_FOR_BUILDS"));
        return;
    }
    std::vector<CString> pieces;
    for (std::size_t index = 0; index < m_outstanding.size(); ++index) {
        if (m_outstanding[index] >= 1)
            pieces.push_back(GetNeedPiece(m_outstanding[index], *GetSubUnitDataBase().GetByIndex(static_cast<int>(index))));
    }
    const CString lastJoin = CString(" ") + GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "AND") + " ";
    CString text;
    for (std::size_t index = 0; index < pieces.size(); ++index) {
        // Three pieces read as "A, B and C", two as "A and B", with the localised word.
        if (index > 0)
            text += index + 1 == pieces.size() ? lastJoin : CString(", ");
        text += pieces[index];
    }
    SetWindowText(window, "needs", text);
}

void CAINeedEntry::OnBuild()
{
    const CCountry* country = GetPlayerCountryRecord();
    if (country == nullptr || m_queueAtBuild >= 0)
        return;
    m_budget = country->GetManpower().GetRaw();
    m_posted = 0;
    int step = 0;
    // A step that returns true has taken at least one from m_outstanding, so the loop ends.
    while (BuildStep(step))
        ++step;
    if (m_posted > 0) {
        m_queueAtBuild = country->GetProductionQueue().GetSize();
        SetWidgetEnabled(GetWindow() != nullptr ? GetWindow()->GetButton("build") : nullptr, false);
    }
}

bool CAINeedEntry::IsBuildable(const CCountry& country, const CSubUnitDefinition& type) const
{
    return IsBuildableFor(country, type);
}

int CAINeedEntry::SumOf(bool (CSubUnitDefinition::*kind)() const) const
{
    int sum = 0;
    for (std::size_t index = 0; index < m_outstanding.size(); ++index) {
        if ((GetSubUnitDataBase().GetByIndex(static_cast<int>(index))->*kind)())
            sum += m_outstanding[index];
    }
    return sum;
}

bool CAINeedEntry::BuildStep(int step)
{
    const CCountry* country = GetPlayerCountryRecord();
    if (FindUnit() == nullptr || country == nullptr)
        return false;
    const int air = SumOf(&CSubUnitDefinition::IsAir);
    const int land = SumOf(&CSubUnitDefinition::IsRegiment);
    const int naval = SumOf(&CSubUnitDefinition::IsShip);
    // This is whole-number division: with 7 land sub-units wanted the limit is 1, so 2 air ones go
    // first but a single one does not.
    if (air > land / 4) {
        const EGroupResult result = BuildGroups(*country, &CSubUnitDefinition::IsAir, step);
        if (result != EGroupResult::kNoCandidate)
            return result == EGroupResult::kPosted;
    } else {
        if (land > 2) {
            CList<const CSubUnitDefinition*> brigades;
            if (FillDivision(*country, brigades)) {
                if (!Charge(*country, brigades, 1))
                    return false;
                Post(*country, brigades, 1);
                return true;
            }
        }
        // This returns in either case, so on this branch ships wait until no land sub-unit is
        // wanted.
        if (land > 0)
            return BuildGroups(*country, &CSubUnitDefinition::IsRegiment, step) == EGroupResult::kPosted;
    }
    return naval > 0 && BuildGroups(*country, &CSubUnitDefinition::IsShip, step) == EGroupResult::kPosted;
}

bool CAINeedEntry::FillDivision(const CCountry& country, CList<const CSubUnitDefinition*>& brigades)
{
    const int limit = country.GetMergeLimit();
    for (const bool high : {true, false}) {
        // With a limit of 4, five wanted of high priority and two of lower, the first pass takes 3
        // and the second adds 1. With no lower type to add, the division stays at 3.
        const int places = high ? limit - 1 : limit;
        for (std::size_t index = 0; index < m_outstanding.size() && brigades.GetSize() < places; ++index) {
            const CSubUnitDefinition& type = *GetSubUnitDataBase().GetByIndex(static_cast<int>(index));
            if (!type.IsRegiment() || (type.GetPriority() >= kHighPriority) != high || !IsBuildable(country, type))
                continue;
            // count refers into m_outstanding, so a brigade taken here is no longer wanted.
            for (int& count = m_outstanding[index]; count > 0 && brigades.GetSize() < places; --count)
                brigades.AddTail(&type);
        }
    }
    return !brigades.IsEmpty() && country.CanMergeDivisions(brigades);
}

// The type is drawn by score from the row's own generator, seeded by the
// unit and the step, so that the same need builds alike on every click.
CAINeedEntry::EGroupResult CAINeedEntry::BuildGroups(const CCountry& country, bool (CSubUnitDefinition::*kind)() const,
                                                     int step)
{
    CSimpleRandom random;
    random.Seed(static_cast<int>(m_unit.number * 2654435761u + static_cast<unsigned int>(step)));
    const CSubUnitDefinition* chosen = nullptr;
    std::int64_t best = 0;
    for (std::size_t index = 0; index < m_outstanding.size(); ++index) {
        const CSubUnitDefinition& type = *GetSubUnitDataBase().GetByIndex(static_cast<int>(index));
        const int count = m_outstanding[index];
        if (!(type.*kind)() || count <= 0 || !IsBuildable(country, type))
            continue;
        const std::int64_t spread = static_cast<std::int64_t>(count) * 10 + 1;
        // A larger count raises both the floor and the spread. For a draw of 0 or more, a count of
        // 1 scores 5000 to 15000 and a count of 4 scores 20000 to 60000, so the second beats the
        // first whatever is drawn.
        const std::int64_t score = 5000 * static_cast<std::int64_t>(count) + 1000 * (random.GetInteger() % spread);
        if (score > best) {
            best = score;
            chosen = &type;
        }
    }
    if (chosen == nullptr)
        return EGroupResult::kNoCandidate;
    int& outstanding = m_outstanding[static_cast<std::size_t>(chosen->GetIndex())];
    const int size = GetGroupSize(outstanding);
    // Fixed before outstanding falls: 10 wanted gives 3 groups of 3, and the 1 left over waits for
    // a later step.
    const int groups = outstanding / size;
    const CList<const CSubUnitDefinition*> types = OneType(*chosen);
    int run = size;
    for (int group = 0; group < groups; ++group) {
        // Shrinks the group to what the budget bears: with 50 left, 3 costing 60 and 2 costing 40,
        // run becomes 2. It is not reset, so later groups are no larger.
        while (run > 1 && m_budget - GetConstructionCost(country, types, false, run).GetRaw() < 0)
            --run;
        if (!Charge(country, types, run))
            return EGroupResult::kStopped;
        Post(country, types, run);
        outstanding -= run;
    }
    return EGroupResult::kPosted;
}

bool CAINeedEntry::Charge(const CCountry& country, const CList<const CSubUnitDefinition*>& types, int count)
{
    // The cost comes off even when it is too much. A failed charge ends the build, and OnBuild
    // sets the budget anew on the next click.
    m_budget -= GetConstructionCost(country, types, false, count).GetRaw();
    return m_budget >= 0;
}

void CAINeedEntry::Post(const CCountry& country, const CList<const CSubUnitDefinition*>& types, int count)
{
    // OnBuild reads this count to tell whether the row must wait for the queue, which also holds
    // when a later charge stopped the build.
    ++m_posted;
    m_owner.PostViewCommand(new CConstructUnitCommand(country.GetCountryTag(), types, country.GetCapital(), count,
                                                      false, CCountryTag(), m_unit));
}
