/*
 * Builds the list of a target country's units and bases as far as the player's spies and intel
 * reveal them. A rebuild first rolls for the bases, then for how much is known of each unit, then
 * for the unit's link to a base or commander, and turns the results into rows for the army, naval
 * or air mode. The rolls come from generators seeded by the month, so the order of the draws is
 * part of the result. Rows keep the level of knowledge they were made with, and expanding one only
 * marks the list dirty for a later rebuild.
 */
#include <cstdint>

#include "morvanelib/core/random.h"
#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/gui.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/gui/instanttextbox.h"
#include "morvanelib/gui/observerglue.h"
#include "morvanelib/gui/scrollbar.h"
#include "morvanelib/gui/standardlistboxitem.h"
#include "source/common/localisedtext.h"
#include "source/config/defineindex.h"
#include "source/config/defines.h"
#include "source/country/country.h"
#include "source/economy/spyestimate.h"
#include "source/economy/spypresence.h"
#include "source/game/gamestate.h"
#include "source/game/ref.h"
#include "source/map/province.h"
#include "source/map/provincebuilding.h"
#include "source/modifiers/modifier.h"
#include "source/modifiers/modifiertype.h"
#include "source/units/unit.h"
#include "source/units/unitbase.h"
#include "source/views/diplomacy/countrylistwidgets.h"
#include "source/views/espionage/espionageview.h"
#include "source/views/espionage/priorityframe.h"
#include "source/views/playercountry.h"

namespace
{

// The levels are thresholds compared with >=, so each one includes what the lower ones show: the
// location from 2, the counter size from 3, the name from 4. Their order must hold.
constexpr int kShownLevel = 2;
constexpr int kCounterLevel = 3;
constexpr int kNamedLevel = 4;
constexpr int kRevealedLevel = 8;
constexpr int kChosenModeFrame = 2;
constexpr int kOtherModeFrame = 1;
constexpr double kNavalBaseLeastSpread = 0.4;
constexpr double kAirBaseLeastSpread = 0.2;
const char* const kUnknown = "???";

// Units are matched by the type and number of their ID, not by address, so the same key is formed
// wherever the unit is met.
CSpiedUnits::key_type KeyOf(const CUnit& unit)
{
    return {unit.GetID().type, unit.GetID().number};
}

// Returns null for a unit that was not collected. Otherwise the pointer leads into the map itself,
// so it must not outlive the map.
const CSpyUnitInfo* Find(const CSpiedUnits& spied, const CUnit& unit)
{
    const auto found = spied.find(KeyOf(unit));
    return found != spied.end() ? &found->second : nullptr;
}

bool IsFound(const CFoundBases& bases, int provinceId)
{
    // A base can be in the map with the value false, after a failed roll, so both the entry and
    // its value are checked.
    const auto found = bases.find(provinceId);
    return found != bases.end() && found->second;
}

// Keeps the seed steady through a month, so rebuilding the list does not by itself reroll what was
// found. Only the month of the year counts, so the same month in another year starts the same
// sequence.
int MonthSeed()
{
    return GetCurrentGameState().GetDate().GetMonthOfYear();
}

// This engine's draws are never negative: rolls run 0 to 99.
bool Succeeds(CSimpleRandom& random, int chance)
{
    // A chance of 30 succeeds on rolls 0 to 29. A chance of 0 or less never succeeds and one of
    // 100 or more always does, but a draw is used up either way.
    return random.GetInteger() % 100 < chance;
}

void SetInstantText(CFixedWindow* window, const char* name, const CString& text)
{
    // A missing window or text box is passed over silently, so callers need not check for either.
    if (CInstantTextBox* box = window != nullptr ? window->GetInstantTextBox(name) : nullptr)
        box->SetText(text);
}

// The chances of one look at the target, in whole percent.
struct CSpyChances
{
    int unit = 0;
    int connection = 0;
    // Used twice: added to the intel chance when looking for a base, and alone when linking a
    // found unit to its base.
    int baseConnection = 0;
    int landIntel = 0;
    int navalIntel = 0;
};

int IntelChance(const CCountry& player, int modifierType)
{
    const std::int64_t raw = player.GetGlobalModifier().GetValue(modifierType).GetRaw();
    // Multiplies before dividing so that small values are not lost: a raw 57 becomes 5700000, then
    // 5700, then 5, with the fraction dropped. The 64-bit type gives the product room.
    return static_cast<int>(raw * 100000 / 1000 / 1000);
}

CSpyChances MakeChances(const CCountry& player, const CSpyPresence* spies, int level)
{
    const CDefines& defines = *GetDefines();
    // The mission bonus has to be applied before the chances are worked out, since all three spy
    // chances read the raised level. The two intel chances come from the player's modifiers and do
    // not depend on it.
    if (spies != nullptr && spies->GetMission() == SPYMISSION_MILITARY)
        level = GetSpyLevelWithBonus(level, defines.GetCountry(kCountrySpyIntelMissionBonus));
    CSpyChances chances;
    chances.unit = GetSpyChance(defines.GetCountry(kCountrySpyUnitDetectionChance), level);
    chances.connection = GetSpyChance(defines.GetCountry(kCountrySpyConnectionDetectionChance), level);
    chances.baseConnection = GetSpyChance(defines.GetCountry(kCountrySpyBaseConnectionDetectionChance), level);
    chances.landIntel = IntelChance(player, kModifierOffmapLandIntel);
    chances.navalIntel = IntelChance(player, kModifierOffmapNavalIntel);
    return chances;
}

// The player's intel finds a base; otherwise a roll may.
void FindBases(const CList<int>& bases, CFoundBases& found, const CCountryTag& player, int chance,
               CSimpleRandom& random)
{
    for (const auto* node = bases.GetHead(); node != nullptr; node = node->next) {
        const CProvince* province = GetCurrentGameState().GetProvince(node->value);
        const bool seen = province != nullptr && province->GetIntelLevel(player) >= 1;
        // A base seen through intel skips the roll and uses no draw, so a change in intel also
        // shifts the draws that later bases and units receive.
        found[node->value] = seen || Succeeds(random, chance);
    }
}

CSpyUnitInfo Detect(CUnit& unit, const CCountryTag& player, const CSpyChances& chances, CSimpleRandom& random)
{
    CSpyUnitInfo info;
    info.unit = &unit;
    const CProvince* province = unit.GetLocationProvince();
    // A unit with no province, or in province 0, returns early with its default knowledge and uses
    // no draw.
    if (province == nullptr || province->GetId() == 0)
        return info;
    // The spy chance and the intel chance add up: 10 for the unit and 5 for land intel give 15 on
    // land, while at sea the naval value is added instead.
    const int chance = chances.unit + (province->IsLand() ? chances.landIntel : chances.navalIntel);
    info.level = province->GetIntelLevel(player);
    // Intel shows the first unit of a province only.
    const CList<CUnit*>& present = province->GetUnits();
    // Only a level of exactly kShownLevel is limited this way. A higher intel level holds for
    // every unit in the province.
    if (info.level == kShownLevel && (present.IsEmpty() || present.GetHeadData() != &unit))
        info.level = 0;
    const int roll = random.GetInteger() % 100;
    const CSpyRollBounds bounds = GetSpyRollBounds(chance);
    // The first bound above the roll decides, so the bounds have to rise in the order tested. A
    // hit replaces the level taken from intel, while a roll at or above the whole chance leaves
    // that level as it is.
    if (roll < bounds.revealed) {
        info.level = kRevealedLevel;
    } else if (roll < bounds.named) {
        info.level = kNamedLevel;
    } else if (roll < bounds.located) {
        info.level = kShownLevel;
    } else if (roll < chance) {
        // Level 1 is below kShownLevel, so it is the partial flag that gets the unit listed, with
        // its name and location unknown. The linking pass in CollectSpiedUnits skips such a unit.
        info.level = 1;
        info.partial = true;
    }
    return info;
}

void ConnectToBase(CSpyUnitInfo& info, const CFoundBases& navalBases, const CFoundBases& airBases, int chance,
                   CSimpleRandom& random)
{
    const CUnit& unit = *info.unit;
    const CProvince* province = unit.GetBase() != nullptr ? unit.GetBase()->GetProvince() : nullptr;
    if (province == nullptr)
        return;
    // The base itself must have been found in the list that fits the unit's kind. Otherwise no
    // roll is made and the unit counts as away from base.
    const bool baseFound = (unit.IsNavy() && IsFound(navalBases, province->GetId())) ||
                           (unit.IsAir() && IsFound(airBases, province->GetId()));
    // A unit now at its base is twice as easy to link: a chance of 30 becomes 60.
    if (baseFound && Succeeds(random, unit.IsAtBase() ? 2 * chance : chance))
        info.atBase = true;
}

void ConnectToCommander(CSpyUnitInfo& info, const CSpiedUnits& spied, int chance, CSimpleRandom& random)
{
    // Climbs from the direct parent upwards. Commanders that were not found, or only partially,
    // are passed over without a roll, and each remaining one gets a roll of its own until the
    // first success.
    for (CUnit* above = info.unit->GetParent(); above != nullptr; above = above->GetParent()) {
        const CSpyUnitInfo* commander = Find(spied, *above);
        if (commander == nullptr || commander->level < kShownLevel)
            continue;
        if (Succeeds(random, chance)) {
            info.commander = above;
            return;
        }
    }
}

// --- Rows ------------------------------------------------------------------

// What the unit rows of the three modes share: the unit as far as it is
// known, and an expand button that asks the view for a new list.
class CSpyUnitRow : public CStandardlistboxItem
{
public:
    // The view is kept as a plain pointer and must outlive the row, while the unit is held as a
    // reference that is resolved again at each use.
    CSpyUnitRow(CGui* gui, CEspionageView& view, CUnit& unit, const CSpyUnitInfo& info)
        : CStandardlistboxItem(gui, nullptr, "spy_unitbrowse_entry"), m_view(&view), m_unit(&unit),
          m_level(info.level), m_expandGlue(this, &CSpyUnitRow::OnExpand)
    {
        CFixedWindow* window = GetWindow();
        if (window == nullptr)
            return;
        if (TButton* expand = window->GetButton("expand"))
            expand->AddObserver(&m_expandGlue);
        SetInstantText(window, "name", m_level >= kNamedLevel ? unit.GetName() : CString(kUnknown));
        const CProvince* location = unit.GetLocationProvince();
        SetInstantText(window, "location",
                       m_level >= kShownLevel && location != nullptr ? location->GetName() : CString(kUnknown));
        if (CIcon* counter = window->GetIcon("counter_type"))
            counter->SetSprite(CString("GFX_counter_") + unit.GetCounterTypeKeyForLevel(m_level));
        // Frames count from 1, so echelon size 0 uses frame 1. Below kCounterLevel the frame is
        // left alone and Refresh hides the icon.
        if (CIcon* size = window->GetIcon("counter_size"); size != nullptr && m_level >= kCounterLevel)
            SetButtonFrame(size, unit.GetEchelonSize() + 1);
        Refresh();
    }

    // Only sets the flag, so Refresh must follow for the button to change. Nothing clears it
    // again; a rebuild makes new rows instead.
    void MarkNoVisibleChildren() { m_noVisibleChildren = true; }

    // A unit gone since the list was made keeps its row as it was.
    void Refresh()
    {
        CFixedWindow* window = GetWindow();
        const CUnit* unit = m_unit.ResolveUnit();
        if (window == nullptr || unit == nullptr)
            return;
        if (TButton* expand = window->GetButton("expand")) {
            if (unit->GetChildren().IsEmpty() || m_noVisibleChildren) {
                expand->Disable();
                expand->Hide();
            } else {
                expand->Enable();
                // The button is shown only with its window, so refreshing a hidden row does not
                // make a lone button appear.
                if (window->IsVisible())
                    expand->Show();
            }
        }
        if (CIcon* size = window->GetIcon("counter_size"); size != nullptr && m_level < kCounterLevel)
            size->Hide();
    }

private:
    void OnExpand()
    {
        // The expanded state is kept on the unit, not on the row, so it survives the rebuild that
        // replaces the rows.
        if (CUnit* unit = m_unit.ResolveUnit())
            unit->ToggleOutlinerExpanded();
        // The list is not rebuilt here, because that would delete all rows, including this one,
        // while its button press is still being handled.
        m_view->MarkUnitListDirty();
    }

    CEspionageView* m_view;
    CRef m_unit;
    int m_level;
    bool m_noVisibleChildren = false;
    CButtonObserverGlue<CSpyUnitRow> m_expandGlue;
};

// An army row stands indented by its depth in the tree of commands.
class CUnitBrowserEntry : public CSpyUnitRow
{
public:
    CUnitBrowserEntry(CGui* gui, CEspionageView& view, CUnit& unit, int depth, const CSpyUnitInfo& info)
        : CSpyUnitRow(gui, view, unit, info), m_depth(depth)
    {
    }

    void SetPosition(CPoint<short> position) override
    {
        const CGui* gui = GetWindow() != nullptr ? GetWindow()->GetGui() : nullptr;
        // Replaces the x given by the caller and keeps its y. With an offset of 15, a row at depth
        // 2 starts at 30.
        position.x = static_cast<short>(m_depth * ReadPosition(gui, "spy_browser_offset").x);
        CStandardlistboxItem::SetPosition(position);
    }

    void Show() override
    {
        // Refresh has to come after the row is shown, so that the expand button and the size icon
        // end up in the state that fits this unit.
        CSpyUnitRow::Show();
        Refresh();
    }

private:
    int m_depth;
};

class CNavalUnitBrowserEntry : public CSpyUnitRow
{
public:
    using CSpyUnitRow::CSpyUnitRow;
};

class CAirUnitBrowserEntry : public CSpyUnitRow
{
public:
    using CSpyUnitRow::CSpyUnitRow;
};

// A base and its estimated size and level, or the group of units whose base
// was not found.
class CSpyBaseRow : public CStandardlistboxItem
{
public:
    CSpyBaseRow(CGui* gui, const CProvince* province, int level, CSimpleRandom& random, bool naval)
        : CStandardlistboxItem(gui, nullptr, "spy_basebrowse_entry")
    {
        CFixedWindow* window = GetWindow();
        // No province marks the heading for units away from a known base. It returns before any
        // estimate, so it uses no draws.
        if (province == nullptr) {
            SetInstantText(window, "name", kUnknown);
            SetInstantText(window, "size", "?/?");
            return;
        }
        SetInstantText(window, "name", province->GetName());
        const CProvinceBuilding* building =
            naval ? province->GetNavalBaseBuilding() : province->GetAirBaseBuilding();
        // The level is counted in thousandths: 500 gives a visibility of 0.5.
        const float visibility = static_cast<float>(level / 1000.0);
        const float spread =
            GetSpySpread(visibility, naval ? kNavalBaseLeastSpread : kAirBaseLeastSpread);
        const CFixedPoint whole(building != nullptr ? building->GetSize().GetTruncated() : 0);
        // The size is estimated before the level, and both take their error from the same
        // generator, so swapping them would change the figures shown.
        CFixedPoint size = whole + SpyEstimateError(random, spread, whole);
        if (size.GetRaw() <= 0)
            size = CFixedPoint();
        const CFixedPoint rounded(size.GetRounded());
        const CFixedPoint current = building != nullptr ? building->GetLevel() : CFixedPoint();
        CFixedPoint estimate = current + SpyEstimateError(random, spread, rounded);
        // Keeps the level between zero and the estimated size, not the real one. With an estimated
        // size of 4, a level estimate of 4.7 is cut to 4, so the row never shows more than its own
        // maximum.
        estimate = estimate < CFixedPoint() ? CFixedPoint() : (estimate > rounded ? rounded : estimate);
        SetInstantText(window, "size",
                       CString::FromFixedPointDecimals(estimate, 2) + "/" + CString::FromInt(size.GetRounded()));
    }
};

class CNavalBaseBrowserEntry : public CSpyBaseRow
{
public:
    CNavalBaseBrowserEntry(CGui* gui, const CProvince* province, int level, CSimpleRandom& random)
        : CSpyBaseRow(gui, province, level, random, true)
    {
    }
};

class CAirBaseBrowserEntry : public CSpyBaseRow
{
public:
    CAirBaseBrowserEntry(CGui* gui, const CProvince* province, int level, CSimpleRandom& random)
        : CSpyBaseRow(gui, province, level, random, false)
    {
    }
};

CSpyUnitRow* MakeUnitRow(CGui* gui, CEspionageView& view, CUnit& unit, int depth, const CSpyUnitInfo& info,
                         int mode)
{
    // Only the army row takes the depth, so naval and air rows are not indented. Any mode other
    // than naval or air gets an army row.
    switch (mode) {
    case CEspionageView::kNavalBrowser:
        return new CNavalUnitBrowserEntry(gui, view, unit, info);
    case CEspionageView::kAirBrowser:
        return new CAirUnitBrowserEntry(gui, view, unit, info);
    default:
        return new CUnitBrowserEntry(gui, view, unit, depth, info);
    }
}

CStandardlistboxItem* MakeBaseRow(CGui* gui, const CProvince* province, int level, CSimpleRandom& random, int mode)
{
    if (mode == CEspionageView::kNavalBrowser)
        return new CNavalBaseBrowserEntry(gui, province, level, random);
    return new CAirBaseBrowserEntry(gui, province, level, random);
}

} // namespace

CGuiListbox* CEspionageView::GetUnitListbox() const
{
    CFixedWindow* target = GetTargetWindow();
    return target != nullptr ? target->GetListbox("unit_queue") : nullptr;
}

void CEspionageView::OnViewArmy()
{
    SetUnitBrowserMode(kArmyBrowser);
}

void CEspionageView::OnViewNaval()
{
    SetUnitBrowserMode(kNavalBrowser);
}

void CEspionageView::OnViewAir()
{
    SetUnitBrowserMode(kAirBrowser);
}

void CEspionageView::SetUnitBrowserMode(int mode)
{
    // The mode is stored even when there is no target window, so a later rebuild uses it.
    m_unitBrowserMode = mode;
    if (CFixedWindow* target = GetTargetWindow()) {
        const char* const buttons[] = {"button_viewarmy", "button_viewnaval", "button_viewair"};
        // The position in the array is compared with the mode, so the button names must stay in
        // the order of the mode values.
        for (int index = 0; index < 3; ++index)
            SetButtonFrame(target->GetButton(buttons[index]), index == mode ? kChosenModeFrame : kOtherModeFrame);
    }
    RebuildUnitBrowser();
}

void CEspionageView::CollectSpiedUnits(CSpiedUnits& units, CFoundBases& navalBases, CFoundBases& airBases) const
{
    const CCountry* target = m_target.GetCountry();
    const CCountry* player = GetPlayerCountryRecord();
    // Without a target or a player the maps are left as they came, and the caller then works with
    // whatever they hold.
    if (target == nullptr || player == nullptr)
        return;
    CSimpleRandom random;
    // One generator serves all the rolls below. Adding, removing or reordering a draw changes
    // every result after it within the month.
    random.Seed(MonthSeed());
    const CSpyChances chances = MakeChances(*player, GetPlayerSpies(m_target), GetEffectiveSpyLevel());
    const CCountryTag& seer = player->GetCountryTag();
    FindBases(target->GetAirBases(), airBases, seer, chances.landIntel + chances.baseConnection, random);
    FindBases(target->GetNavalBases(), navalBases, seer, chances.navalIntel + chances.baseConnection, random);
    for (const auto* node = target->GetUnits().GetHead(); node != nullptr; node = node->next)
        units[KeyOf(*node->value)] = Detect(*node->value, seer, chances, random);
    // Needs a second pass, because ConnectToCommander looks up the level of other units and these
    // must all have been detected by then.
    for (auto& [key, info] : units) {
        if (info.level < kShownLevel)
            continue;
        ConnectToBase(info, navalBases, airBases, chances.baseConnection, random);
        ConnectToCommander(info, units, chances.connection, random);
    }
}

void CEspionageView::RebuildUnitBrowser()
{
    // Cleared before the early return, so a rebuild that finds no list or target is not tried
    // again until the list is marked once more.
    m_unitListDirty = false;
    CGuiListbox* list = GetUnitListbox();
    CCountry* target = m_target.GetCountry();
    if (list == nullptr || target == nullptr)
        return;
    CSimpleRandom random;
    // A second generator with the same seed, used only for the estimates in the base rows. It
    // stays apart from the one in CollectSpiedUnits, so these estimates do not depend on how many
    // detection rolls were made.
    random.Seed(MonthSeed());
    CSpiedUnits spied;
    CFoundBases navalBases;
    CFoundBases airBases;
    CollectSpiedUnits(spied, navalBases, airBases);
    CScrollbar* scrollbar = list->GetScrollbar();
    // Read before the rows are deleted and restored after the layout, so the player keeps their
    // place in the list. The value -1 stands for having no scrollbar.
    const float position = scrollbar != nullptr ? scrollbar->GetValue() : -1.0f;
    list->DeleteAll();
    int count = 0;
    if (m_unitBrowserMode == kArmyBrowser)
        count = AddArmyEntries(list, target->GetUnits(), spied, 0, nullptr, true);
    else
        count = AddBaseGroups(*list, spied, m_unitBrowserMode == kNavalBrowser ? navalBases : airBases, random);
    list->Layout();
    if (scrollbar != nullptr && position > -1.0f)
        scrollbar->SetValue(position, true);
    if (CFixedWindow* window = GetTargetWindow()) {
        SetInstantText(window, "units_label",
                       GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "SPY_UNITS_LABEL", "COUNT",
                                        CString::FromInt(count)));
    }
}

// Each found base with the units found there, then the units found away
// from any base under a row of their own.
int CEspionageView::AddBaseGroups(CGuiListbox& list, const CSpiedUnits& spied, const CFoundBases& found,
                                  CSimpleRandom& random)
{
    // Dereferenced without a check, so the caller must have made sure that the target exists, as
    // RebuildUnitBrowser does.
    const CCountry& target = *m_target.GetCountry();
    const bool naval = m_unitBrowserMode == kNavalBrowser;
    const CList<int>& bases = naval ? target.GetNavalBases() : target.GetAirBases();
    CGui* gui = list.GetGui();
    int count = 0;
    for (const auto* node = bases.GetHead(); node != nullptr; node = node->next) {
        const CProvince* province = GetCurrentGameState().GetProvince(node->value);
        if (province == nullptr || !IsFound(found, node->value))
            continue;
        list.AddItem(MakeBaseRow(gui, province, GetEffectiveSpyLevel(), random, m_unitBrowserMode), false);
        const CUnitBaseProvince* base = naval ? province->GetNavalBase() : province->GetAirBase();
        // Depth 1 with no parent lifts the commander test in AddUnitEntries, so a unit at the base
        // is listed even when its commander is known. Base rows themselves are not counted.
        if (base != nullptr)
            count += AddUnitEntries(&list, base->GetUnits(), spied, 1, true, nullptr, true, m_unitBrowserMode);
    }
    CList<CUnit*> away;
    for (const auto& [key, info] : spied) {
        // Units that were never detected are gathered here too; AddUnitEntries filters them out by
        // level.
        if ((naval ? info.unit->IsNavy() : info.unit->IsAir()) && !info.atBase)
            away.AddTail(info.unit);
    }
    // A trial run that creates no rows comes first. The heading has to be added before its units,
    // and it would stand over nothing if none of them could be listed.
    if (!away.IsEmpty() && AddUnitEntries(&list, away, spied, 1, false, nullptr, false, m_unitBrowserMode) > 0) {
        list.AddItem(MakeBaseRow(gui, nullptr, GetEffectiveSpyLevel(), random, m_unitBrowserMode), false);
        count += AddUnitEntries(&list, away, spied, 1, false, nullptr, true, m_unitBrowserMode);
    }
    return count;
}

int CEspionageView::AddArmyEntries(CGuiListbox* list, const CList<CUnit*>& units, const CSpiedUnits& spied,
                                   int depth, CUnit* parent, bool create)
{
    return AddUnitEntries(list, units, spied, depth, false, parent, create, kArmyBrowser);
}

int CEspionageView::AddNavalEntries(CGuiListbox* list, const CList<CUnit*>& units, const CSpiedUnits& spied,
                                    int depth, bool atBase, CUnit* parent, bool create)
{
    return AddUnitEntries(list, units, spied, depth, atBase, parent, create, kNavalBrowser);
}

int CEspionageView::AddAirEntries(CGuiListbox* list, const CList<CUnit*>& units, const CSpiedUnits& spied,
                                  int depth, bool atBase, CUnit* parent, bool create)
{
    return AddUnitEntries(list, units, spied, depth, atBase, parent, create, kAirBrowser);
}

// Children follow their commander's row only while it is expanded, yet
// count either way. Only direct children are walked: a unit connected to a
// commander further up is listed nowhere.
int CEspionageView::AddUnitEntries(CGuiListbox* list, const CList<CUnit*>& units, const CSpiedUnits& spied,
                                   int depth, bool atBase, CUnit* parent, bool create, int mode)
{
    const bool army = mode == kArmyBrowser;
    int count = 0;
    for (const auto* node = units.GetHead(); node != nullptr; node = node->next) {
        CUnit& unit = *node->value;
        const CSpyUnitInfo* info = Find(spied, unit);
        if (info == nullptr)
            continue;
        // At the top of the army tree only armies without a known commander pass, since the others
        // belong under that commander. Further down, a given parent admits just the units linked
        // to it.
        if (depth == 0 ? info->commander != nullptr || (army && !unit.IsArmy())
                       : parent != nullptr && info->commander != parent)
            continue;
        // Army mode ignores the base link. In the other modes a unit must match the group being
        // filled, and in all modes a unit below kShownLevel needs the partial flag.
        if ((!army && info->atBase != atBase) || (info->level < kShownLevel && !info->partial))
            continue;
        CSpyUnitRow* row = nullptr;
        if (create && list != nullptr) {
            row = MakeUnitRow(list->GetGui(), *this, unit, depth, *info, mode);
            // The row is added before its children are walked, which puts it above them in the
            // list.
            list->AddItem(row, false);
        }
        ++count;
        // This call only counts, so the total is the same whether the unit is expanded or not: a
        // commander with three listed children adds 4 in both cases.
        const int below = AddUnitEntries(list, unit.GetChildren(), spied, depth + 1, atBase, &unit, false, mode);
        // Creates the child rows for an expanded unit. Its result is dropped, because these units
        // are already in the count from the call above.
        if (below > 0 && unit.IsOutlinerExpanded() && create)
            AddUnitEntries(list, unit.GetChildren(), spied, depth + 1, atBase, &unit, true, mode);
        if (below == 0 && row != nullptr) {
            row->MarkNoVisibleChildren();
            // The constructor refreshed the row before the flag was set, so it takes a second
            // refresh to hide the expand button.
            row->Refresh();
        }
        count += below;
    }
    return count;
}

void CEspionageView::RefreshUnitRows()
{
    CGuiListbox* list = GetUnitListbox();
    for (const auto* node = list != nullptr ? list->GetRows().GetHead() : nullptr; node; node = node->next) {
        // The list can also hold base rows, which the cast turns into null and skips. A refresh
        // rolls nothing anew, so what is known of each unit stays as it was.
        if (auto* row = dynamic_cast<CSpyUnitRow*>(node->value))
            row->Refresh();
    }
}
