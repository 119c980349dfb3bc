#include "tests/screens/screencases.h"

#include "tests/screens/diplomacyscreen.h"
#include "tests/screens/diplomessageicons.h"
#include "tests/screens/productionscreen.h"
#include "tests/screens/technologyscreen.h"

std::vector<CScreenCase> GetScreenCases()
{
    return {
        {"technology_screen", "GER", nullptr, {},
         {"topbar", "country_technology", "tech_slider", "tech_category_skill_entry", "tech_entry",
          "current_research_entry"},
         PlayTechnologyScreen, CheckTechnologySave},
        {"production_screen", "GER", nullptr, {},
         {"topbar", "country_production", "domesticpanel_slider", "production_name_row"},
         PlayProductionScreen, CheckProductionSave},
        {"build_confirmation", "GER", nullptr, {}, {"country_production", "confirm_build"}, PlayBuildConfirmation, {}},
        {"convoy_windows", "GER", nullptr, {},
         {"country_production", "convoy_details", "convoy_settings", "production_name_row"},
         PlayConvoyWindows, {}},
        {"diplomacy_view", "GER", nullptr, {},
         {"topbar", "country_diplomacy", "faction_box_window", "diplomacy_faction_sort_window",
          "diplomatic_country_entry"},
         PlayDiplomacyView, {}},
        {"diplomatic_offer_icons", "GER", nullptr, {},
         {"diplomessageicons_window", "diplomessageicon_entry_window", "ToolTip"}, PlayDiploMessageIcons, {}},
    };
}
