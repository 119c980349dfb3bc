/*
 * Turns the state of the player's country into a row of icon windows with tooltips. Update raises
 * the visible windows on each call and, once the period has passed, hands the country to Evaluate,
 * which runs the conditions in slot order. A condition collects its text in the shared m_work or
 * in a list of its own, then switches its slot on or off; showing adds a window at the end of the
 * row and hiding closes the gap. The next condition may overwrite m_work, so its text must reach a
 * tooltip before that. Tooltip and click lookups search the open windows for the widget.
 */
#include "source/views/messages/alertmanager.h"

#include <vector>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/graphics/graphicalobject.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/icon.h"
#include "source/ai/unitplan.h"
#include "source/app/kovgui.h"
#include "source/app/kovidler.h"
#include "source/common/localisedtext.h"
#include "source/country/country.h"
#include "source/country/namelists.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/economy/goodspool.h"
#include "source/frontend/shortcutshields.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/units/deployment.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"

namespace
{

// The position in this table is the slot number. The slot enums, the constructor's loop and the
// icon's frame all rely on it, so a reordering has to change them together.
const char* const kAlertNames[CAlertManager::kAlertCount] = {
    "alert_country_at_war",  "alert_deployable_units", "alert_troops_in_foreign_territory",
    "alert_revoltrisk_in_provinces", "alert_can_invite_to_faction", "alert_resource_panic",
    "alert_possible_law",    "alert_free_tech_slots",  "alert_wasted_ic",
    "alert_tech_far_ahead",  "alert_lack_of_troops",   "alert_bad_supply"};
enum EAlertSlot
{
    kAtWar = 0,
    kDeployable = 1,
    kForeignTroops = 2,
    kResources = 5,
    kLackOfTroops = 10,
    kBadSupply = 11,
};
// Both limits are in thousandths of a day, the scale DaysUntilRunOut calculates in: 30 days ahead
// and one day below zero, which a negative stock can reach.
constexpr std::int64_t kPanicDays = 30000;
constexpr std::int64_t kLowestDays = -1000;
// The inline code of a unit type's icon in displayed texts.
const char* const kIconCode = "\xA3";

// The deployment queue's signature at the last evaluation, shared by every
// row as the queue is the same.
std::int64_t& DeploymentSignature()
{
    static std::int64_t signature = 0;
    return signature;
}

CString Text(const CString& key)
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key);
}

CString UnitIcon(const CUnit& unit)
{
    const CSubUnitDefinition* definition = unit.GetFirstSubUnitDefinition();
    return CString(kIconCode) + (definition != nullptr ? definition->GetKey() : CString()) + " ";
}

bool LacksSupplies(const CUnit& unit)
{
    return IsShortOfSupplies(unit) && unit.GetSubUnitCount() > 0;
}

// The line of such a unit begins with the icon of its first definition, so a unit without one is
// left out.
bool LacksTroops(const CUnit& unit)
{
    return IsUnderstrength(unit) && unit.GetFirstSubUnitDefinition() != nullptr;
}

// The power an attacking plan wants over the enemy's, in thousandths.
std::int64_t PowerFactor(int stance)
{
    if (stance == CUnitPlan::kStanceAttack)
        return 2000;
    return stance == CUnitPlan::kStanceBlitz ? 3000 : 1000;
}

CString TroopsLine(const CUnit& unit)
{
    return UnitIcon(unit) + unit.GetName() + "=> " + unit.GetPlanObjectivesText() + "\n";
}

CString SupplyLine(const CUnit& unit)
{
    const CProvince* province = unit.GetLocationProvince();
    return UnitIcon(unit) + unit.GetName() + " (" + (province != nullptr ? province->GetName() : CString()) + ")\n";
}

} // namespace

// Supplies are in thousandths, so the limit is 1.000; a unit with exactly that is not short.
bool IsShortOfSupplies(const CUnit& unit)
{
    return unit.GetSupplies().GetRaw() < 1000;
}

bool IsUnderstrength(const CUnit& unit)
{
    if (unit.GetControllingAIUnit() == nullptr || unit.GetPlan().GetObjectives().IsEmpty())
        return false;
    // An AI-led parent stands for its subordinates, which keeps one shortfall from being listed at
    // several levels.
    if (unit.GetParent() != nullptr && unit.GetParent()->GetControllingAIUnit() != nullptr)
        return false;
    const CUnitPlan& plan = unit.GetPlan();
    // With the attack stance and an enemy power of 5.000 the need is 5000 * 2000 / 1000 = 10000,
    // so 9.999 is too weak and 10.000 is enough. The cast comes before the product so that it is
    // taken in 64 bits.
    return plan.GetOurPower().GetRaw() <
           static_cast<std::int64_t>(plan.GetTheirPower().GetRaw()) * PowerFactor(plan.GetStance()) / 1000;
}

std::optional<int> DaysUntilRunOut(std::int64_t stock, std::int64_t balance)
{
    // A steady or growing stock does not run out; leaving here also keeps zero from becoming the
    // divisor below.
    if (balance >= 0)
        return std::nullopt;
    // A stock of 5000 with a balance of -2000 gives 2500, two and a half days, which the last line
    // turns into 2 + 1 = 3. An empty stock gives 1.
    const std::int64_t days = stock * 1000 / -balance;
    if (days > kPanicDays || days < kLowestDays)
        return std::nullopt;
    return static_cast<int>(days / 1000 + 1);
}

bool HasFreeResearchSlots(std::int64_t researchLeadership, int projects)
{
    // A fraction is enough: 3.500 leadership with 3 projects compares 3500 with 3000 and counts as
    // free, while 3.000 does not.
    return researchLeadership > static_cast<std::int64_t>(projects) * 1000;
}

bool IsTrespassing(const CCountry& country, const CCountryTag& controller)
{
    // Land without a controller, the country's own land and enemy land need no permission.
    if (controller.IsNull() || controller == country.GetCountryTag() || country.IsEnemy(controller))
        return false;
    if (const CDiplomacyStatus* relation = country.GetRelation(controller)) {
        if (relation->HasAlliance() || relation->HasMilitaryAccess() || relation->IsOverlord() || relation->IsVassal())
            return false;
    }
    const CCountry* other = controller.GetCountry();
    // What remains is a shared faction. The country's own faction is tested for null first, as two
    // countries without one would otherwise compare equal and pass as partners.
    return country.GetFaction() == nullptr || other == nullptr || other->GetFaction() != country.GetFaction();
}

// The count goes on past the limit, which is what makes the closing mark appear once: calls 1 to
// 20 add their lines, call 21 adds the mark and later calls add nothing.
void AppendCappedLine(CString& list, int& count, const CString& line)
{
    if (count < CAlertManager::kListLimit)
        list += line;
    else if (count == CAlertManager::kListLimit)
        list += "& ...";
    ++count;
}

CAlertManager::CAlertManager(CKovIdler& idler, CKovGui& gui)
    : m_idler(idler), m_gui(gui), m_clickGlue(this, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                              &CAlertManager::OnAlertClicked)
{
    m_start = FindPositionType(gui, "alerticon_startposition");
    m_step = FindPositionType(gui, "alerticon_offset").x;
    m_nextX = m_start.x;
    // Only names and texts are set here. Each window stays null until an evaluation finds its
    // condition true.
    for (int slot = 0; slot < kAlertCount; ++slot)
        InitAlert(slot, kAlertNames[slot]);
}

CAlertManager::~CAlertManager()
{
    for (CAlertEntry& entry : m_entries) {
        if (entry.window != nullptr) {
            entry.window->Hide();
            entry.window->ReleaseWindow();
        }
    }
}

void CAlertManager::InitAlert(int slot, const char* name)
{
    CAlertEntry& entry = m_entries[slot];
    entry.name = name;
    entry.tooltip.text = Text(entry.name + "_instant");
    // This is the delayed text without a list. SetDelayedText later replaces it from the same key
    // with LIST filled in; the research alert sets no list and keeps this one.
    entry.tooltip.second = Text(entry.name + "_delayed");
}

bool CAlertManager::Update()
{
    const float now = m_idler.GetRealTimeClock();
    // Raising comes before the time check, so the icons are brought forward between evaluations
    // too.
    for (const CAlertEntry& entry : m_entries) {
        if (entry.window != nullptr && entry.window->IsVisible())
            entry.window->RaiseWindow();
    }
    if (m_nextEvaluation > now)
        return true;
    // The next time counts from now and not from the time that was due, so a long pause is
    // followed by one evaluation and not by a burst of them.
    m_nextEvaluation = now + kEvaluationPeriod;
    const CCurrentGameState* state = CCurrentGameState::GetInstance();
    const CCountryTag& player = state != nullptr ? state->GetPlayerCountry() : CCountryTag();
    // This relies on a default tag being null: the test keeps state from being used when there is
    // no game state.
    if (const CCountry* country = player.IsNull() ? nullptr : state->GetCountryByIndex(player.GetIndex()))
        Evaluate(*country);
    return true;
}

void CAlertManager::Evaluate(const CCountry& country)
{
    EvaluateAtWar(country);
    EvaluateDeployment(country);
    EvaluateForeignTroops(country);
    EvaluateResources(country);
    EvaluatePossibleLaw(country);
    EvaluateResearchSlots(country);
    EvaluateWastedIc(country);
    EvaluateTechAhead(country);
    EvaluateUnitList(kLackOfTroops, country, &LacksTroops, &TroopsLine);
    EvaluateUnitList(kBadSupply, country, &LacksSupplies, &SupplyLine);
}

// The window itself is the on or off state, and only a change acts. A standing condition therefore
// keeps its place in the row and does not play its sound again.
void CAlertManager::SetAlertActive(int slot, bool active)
{
    if (m_entries[slot].window != nullptr && !active)
        HideAlert(slot);
    else if (m_entries[slot].window == nullptr && active)
        ShowAlert(slot);
}

void CAlertManager::Apply(int slot, bool active)
{
    // The text is renewed at every evaluation while the condition holds, even if the icon was
    // already there.
    SetAlertActive(slot, active);
    if (active)
        SetDelayedText(slot, m_work);
}

void CAlertManager::ShowAlert(int slot)
{
    CAlertEntry& entry = m_entries[slot];
    entry.window = m_gui.CreateWindow("alerticon_window");
    // Nothing of the row has moved yet and the slot still counts as hidden, so the next evaluation
    // that finds the condition true tries again.
    if (entry.window == nullptr)
        return;
    entry.window->Show();
    entry.window->RaiseWindow();
    CIcon* icon = entry.window->GetIcon("alerticon");
    CIcon* banner = entry.window->GetIcon("alerticon_banner");
    if (icon != nullptr && icon->GetGraphicalObject() != nullptr)
        icon->GetGraphicalObject()->SetFrame(static_cast<short>(slot + 1));
    if (banner != nullptr && banner->GetGraphicalObject() != nullptr)
        banner->GetGraphicalObject()->SetFrame(0);
    // One glue serves all icons; OnAlertClicked finds the slot from the widget it is given.
    if (icon != nullptr)
        icon->AddObserver(&m_clickGlue);
    entry.position = {m_nextX, m_start.y};
    entry.window->SetPosition(entry.position);
    m_nextX += m_step;
    m_idler.PlaySound("message");
    // These two conditions do not go through Apply and otherwise write their text only on a
    // change, so a new icon has to get it here.
    if (slot == kAtWar)
        SetDelayedTextFromList();
    else if (slot == kForeignTroops)
        SetDelayedText(kForeignTroops, m_work);
}

// The slot must have a window, which SetAlertActive checks. With icons at 100, 140 and 180 and a
// step of 40, hiding the one at 140 moves the last to 140 and the next free place from 220 to 180.
void CAlertManager::HideAlert(int slot)
{
    CAlertEntry& hidden = m_entries[slot];
    hidden.window->Hide();
    hidden.window->ReleaseWindow();
    hidden.window = nullptr;
    for (CAlertEntry& entry : m_entries) {
        if (entry.window == nullptr || entry.position.x <= hidden.position.x)
            continue;
        entry.position.x -= m_step;
        entry.window->SetPosition(entry.position);
    }
    m_nextX -= m_step;
}

void CAlertManager::SetDelayedText(int slot, const CString& list)
{
    CAlertEntry& entry = m_entries[slot];
    entry.tooltip.second =
        GetLocalisedText(CSourceLocation(__FILE__, __LINE__), entry.name + "_delayed", "LIST", list);
}

void CAlertManager::SetDelayedTextFromList()
{
    CString list;
    SetDelayedText(kAtWar, FormatCountryTagList(list, m_enemies));
}

int CAlertManager::FindSlot(const CGuiObject* widget) const
{
    for (int slot = 0; slot < kAlertCount; ++slot) {
        const CFixedWindow* window = m_entries[slot].window;
        // A null widget must not reach the comparison below, because a window without one of the
        // icons would then match it.
        if (window == nullptr || widget == nullptr)
            continue;
        if (widget == window->GetIcon("alerticon") || widget == window->GetIcon("alerticon_banner"))
            return slot;
    }
    return -1;
}

bool CAlertManager::OwnsWidget(const CGuiObject* widget) const
{
    return FindSlot(widget) >= 0;
}

CTextLine CAlertManager::GetAlertTooltip(const CGuiObject* widget) const
{
    const int slot = FindSlot(widget);
    return slot >= 0 ? m_entries[slot].tooltip : CTextLine{};
}

void CAlertManager::OnAlertClicked(CButton* button)
{
    const int slot = FindSlot(button);
    if (slot >= 0)
        m_idler.OnAlertClicked(m_entries[slot].name);
}

void CAlertManager::EvaluateAtWar(const CCountry& country)
{
    const int before = m_enemies.GetSize();
    m_enemies.RemoveAll();
    const bool active = country.IsAtWar();
    if (active) {
        const CArray<CDiplomacyStatus*>& records = country.GetDiplomacy();
        for (int index = 0; index < records.GetSize(); ++index) {
            const CDiplomacyStatus* record = records.GetAt(index);
            if (record != nullptr && !record->GetTarget().IsNull() && record->GetWar() != nullptr)
                m_enemies.AddTail(record->GetTarget());
        }
    }
    // The enemies must be collected by now, since showing the icon formats m_enemies at once.
    SetAlertActive(kAtWar, active);
    if (m_enemies.GetSize() != before)
        SetDelayedTextFromList();
}

void CAlertManager::EvaluateDeployment(const CCountry& country)
{
    m_work = CString();
    std::int64_t signature = 0;
    int listed = 0;
    for (const auto* node = country.GetDeploymentQueue().GetHead(); node != nullptr; node = node->next) {
        const CDeployment& item = *node->value;
        // The test comes before the item is added, so exactly 20 items show no dots and the 21st
        // adds them and ends the walk.
        if (listed == kListLimit) {
            m_work += "...\n";
            break;
        }
        ++listed;
        if (const auto* unit = dynamic_cast<const CUnitDeployment*>(&item); unit != nullptr && unit->GetUnit())
            m_work += UnitIcon(*unit->GetUnit()) + item.GetName() + "\n";
        else
            m_work += item.GetName() + "\n";
        signature += item.GetID().number;
    }
    const bool active = !country.GetDeploymentQueue().IsEmpty();
    SetAlertActive(kDeployable, active);
    // The signature is the sum of the listed items' ids; while it stays the same, the tooltip is
    // not built again.
    if (active && signature != DeploymentSignature())
        SetDelayedText(kDeployable, m_work);
    // An empty queue stores 0, so a later item with an id other than 0 counts as a change and
    // renews the text.
    DeploymentSignature() = signature;
}

void CAlertManager::EvaluateForeignTroops(const CCountry& country)
{
    std::vector<CProvince*> before;
    for (const auto* node = m_foreignProvinces.GetHead(); node != nullptr; node = node->next)
        before.push_back(node->value);
    m_foreignProvinces.RemoveAll();
    bool active = false;
    for (const auto* node = country.GetUnits().GetHead(); node != nullptr; node = node->next) {
        CProvince* province = node->value->GetLocationProvince();
        if (node->value->IsNavy() || province == nullptr || !IsTrespassing(country, province->GetController()))
            continue;
        active = true;
        // Several units may stand in one province, which is named once.
        if (!m_foreignProvinces.Contains(province))
            m_foreignProvinces.AddTail(province);
    }
    // The sizes are compared first, so the walk below cannot index past the old list. A different
    // order counts as a change as well.
    bool changed = before.size() != static_cast<size_t>(m_foreignProvinces.GetSize());
    size_t index = 0;
    for (const auto* node = m_foreignProvinces.GetHead(); node != nullptr && !changed; node = node->next)
        changed = node->value != before[index++];
    m_work = CString();
    FormatNamedObjectList(m_work, m_foreignProvinces);
    // Read before the switch below: a newly shown icon takes its text from m_work in ShowAlert, so
    // m_work is formatted above and only an icon that was already there is updated here.
    const bool shown = m_entries[kForeignTroops].window != nullptr;
    SetAlertActive(kForeignTroops, active);
    if (shown && active && changed)
        SetDelayedText(kForeignTroops, m_work);
}

void CAlertManager::EvaluateResources(const CCountry& country)
{
    m_work = CString();
    // The cast is needed to reach the pool from a const country; the pool is only read. Without a
    // pool the loop does not run and the alert goes off.
    CGoodsPool* pool = const_cast<CCountry&>(country).GetPool();
    for (int goods = 0; goods < kGoodsCount && pool != nullptr; ++goods) {
        const std::optional<int> days =
            DaysUntilRunOut(pool->Get(goods).GetRaw(), country.GetDailyBalance(goods).GetRaw());
        if (days)
            m_work += GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "RES_OUT_IN_X_DAYS",
                                       {{"DAYS", CString::FromInt(*days)}, {"NAME", Text(GetGoodsKey(goods))}}) +
                      "\n";
    }
    Apply(kResources, !m_work.IsEmpty());
}

// The two unit alerts differ only in the test and the line they pass in. The count covers all
// matching units, including those beyond the listed ones.
void CAlertManager::EvaluateUnitList(int slot, const CCountry& country, bool (*counts)(const CUnit&),
                                     CString (*line)(const CUnit&))
{
    m_work = CString();
    int count = 0;
    for (const auto* node = country.GetUnits().GetHead(); node != nullptr; node = node->next) {
        if (counts(*node->value))
            AppendCappedLine(m_work, count, line(*node->value));
    }
    Apply(slot, count > 0);
}
