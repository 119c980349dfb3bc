/*
 * Reads positions from the layout, gathers countries that pass a test and builds the row of
 * continent buttons for a country view. AddContinentButtons first picks the continents to show,
 * then has PlaceContinentButtons turn three layout positions into one place per pick, and creates
 * the buttons in that same order.
 */
#include "source/views/diplomacy/countrylistwidgets.h"

#include <set>
#include <string>

#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guibutton.h"
#include "morvanelib/gui/positiontype.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "source/app/kovgui.h"
#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/map/continent.h"
#include "source/map/map.h"
#include "source/views/diplomacy/diplomacyview.h"

CPoint<int> ReadPosition(const CGui* gui, const char* name)
{
    const auto* type = gui != nullptr ? dynamic_cast<const CPositionType*>(gui->FindType(name)) : nullptr;
    if (type != nullptr)
        return type->GetPosition();
    // The set lives as long as the program and insert reports true on a name's first entry, so
    // rebuilding the view again and again logs one line per missing name.
    static std::set<std::string> logged;
    if (logged.insert(name).second)
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Country view: the position type " << name << " is missing\n";
    return {};
}

std::vector<CCountryTag> ExistingCountries(const std::function<bool(const CCountry&)>& keep)
{
    std::vector<CCountryTag> countries;
    const CCurrentGameState& state = GetCurrentGameState();
    for (int index = 0; index < state.GetNumCountries(); ++index) {
        const CCountry* country = state.GetCountryByIndex(index);
        if (country != nullptr && country->Exists() && keep(*country))
            countries.push_back(country->GetCountryTag());
    }
    return countries;
}

std::vector<std::pair<CContinent*, TButton*>> AddContinentButtons(CKovGui* gui, CFixedWindow& window,
                                                                  const CString& prefix)
{
    std::vector<std::pair<CContinent*, TButton*>> added;
    const CMap* map = GetMap();
    if (map == nullptr || gui == nullptr)
        return added;
    std::vector<CContinent*> shown;
    std::vector<int> numbers;
    int number = 0;
    for (const auto& continent : map->GetContinents()) {
        if (continent->GetName() != CString("lake")) {
            shown.push_back(continent.get());
            // The number runs over the lakes while the places do not: continents A, lake, B give
            // the names cont_button_0 and cont_button_2 at places 0 and 1.
            numbers.push_back(number);
        }
        ++number;
    }
    const auto position = [gui, &prefix](const char* name) {
        return ReadPosition(gui, (prefix + name).GetCharPtr());
    };
    // One place per shown continent, so the index of the loop below is valid for both vectors.
    const std::vector<CPoint<int>> places =
        PlaceContinentButtons(position("continent_offset"), position("continent_start"), position("continent_end"),
                              static_cast<int>(shown.size()));
    for (size_t index = 0; index < shown.size(); ++index) {
        CGuiButton* button = gui->CreateButton("continent_button");
        // Buttons made so far stay in the window and in the result, which is then shorter than the
        // list of shown continents.
        if (button == nullptr)
            break;
        button->SetPosition(static_cast<short>(places[index].x), static_cast<short>(places[index].y));
        button->SetText(shown[index]->GetLocalisedName(), button->GetFont());
        window.AddChild(CString("cont_button_") + CString::FromInt(numbers[index]), button);
        added.emplace_back(shown[index], button);
    }
    return added;
}
