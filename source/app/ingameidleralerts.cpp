// What a click on an alert of the alert row shows: the enemy, the deployment
// list, the view where the choice lies, or the next unit in trouble. Only
// the screen changes: nothing is posted.
#include "source/app/ingameidler.h"

#include <vector>

#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/units/unit.h"
#include "source/views/messages/alertmanager.h"

namespace
{

// Turns the name of a clicked alert into a single screen change. OnAlertClicked compares the name
// with fixed strings and then with a table of panels; an unlisted name has no effect. The two unit
// alerts share one circular search through the player's units, which takes its test as a function
// pointer. That search and the war alert both start from the player's country and end by selecting
// and centring on what they found.
constexpr int kDeploySideMenu = 5;

struct CAlertPanel
{
    const char* name;
    int panel;
};

constexpr CAlertPanel kAlertPanels[] = {
    {"alert_can_invite_to_faction", kDiplomacyPanel}, {"alert_possible_law", kPoliticsPanel},
    {"alert_free_tech_slots", kTechnologyPanel},      {"alert_tech_far_ahead", kTechnologyPanel},
    {"alert_wasted_ic", kProductionPanel},
};

const CCountry* FindPlayerCountry()
{
    return GetCurrentGameState().GetPlayerCountry().GetCountry();
}

} // namespace

// Each unit search starts after the first selected unit, which is
// remembered before the selection is cleared.
void CInGameIdler::OnAlertClicked(const CString& name)
{
    CUnit* first = dynamic_cast<CUnit*>(m_selection.GetFirst());
    const bool unitSearch = name == "alert_lack_of_troops" || name == "alert_bad_supply";
    if (unitSearch)
        m_selection.Clear();
    if (name == "alert_country_at_war")
        SelectFirstEnemyCapital();
    else if (name == "alert_deployable_units")
        ToggleSideMenu(kDeploySideMenu);
    else if (name == "alert_lack_of_troops")
        SelectNextUnit(first, &IsUnderstrength);
    else if (name == "alert_bad_supply")
        SelectNextUnit(first, &IsShortOfSupplies);
    // None of the table's names occurs in the chain above or twice in the table, so a click opens
    // at most one panel.
    for (const CAlertPanel& entry : kAlertPanels) {
        if (name == entry.name)
            SelectPanel(entry.panel);
    }
}

void CInGameIdler::SelectFirstEnemyCapital()
{
    const CCountry* country = FindPlayerCountry();
    if (country == nullptr || country->GetCurrentAtWarWith().IsEmpty())
        return;
    const CCountry* enemy = country->GetCurrentAtWarWith().GetHead()->value.GetCountry();
    CProvince* capital = enemy != nullptr ? enemy->GetActingCapitalLocation() : nullptr;
    if (capital == nullptr)
        return;
    AddToSelection(capital);
    CenterOnProvince(capital);
}

void CInGameIdler::SelectNextUnit(CUnit* after, bool (*passes)(const CUnit&))
{
    const CCountry* country = FindPlayerCountry();
    if (country == nullptr)
        return;
    std::vector<CUnit*> units;
    for (const auto* node = country->GetUnits().GetHead(); node != nullptr; node = node->next)
        units.push_back(node->value);
    // With the remembered unit at index 1 of 4, start is 2 and the visits run 2, 3, 0, 1, so that
    // unit is tried last. If it is null or not in the list, the search begins at 0.
    size_t start = 0;
    for (size_t index = 0; index < units.size(); ++index) {
        if (units[index] == after)
            start = index + 1;
    }
    for (size_t visited = 0; visited < units.size(); ++visited) {
        // start equals the unit count when the remembered unit is the last one, and the remainder
        // takes it back to 0.
        CUnit* unit = units[(start + visited) % units.size()];
        if (!passes(*unit))
            continue;
        ClearSelection();
        AddToSelection(unit);
        CenterOnProvince(unit->GetLocationProvince());
        return;
    }
}
