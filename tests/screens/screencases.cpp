#include "tests/screens/screencases.h"

#include "tests/screens/technologyscreen.h"

std::vector<CScreenCase> GetScreenCases()
{
    return {
        {"technology_screen", "GER",
         {"interface/core.gfx", "interface/fonts.gfx", "interface/topbar.gfx", "interface/outliner.gfx",
          "interface/technologyview.gfx"},
         {"interface/core.gui", "interface/topbar.gui", "interface/outliner.gui", "interface/technologyview.gui"},
         {"topbar", "country_technology", "tech_slider", "tech_category_skill_entry", "tech_entry",
          "current_research_entry"},
         PlayTechnologyScreen},
    };
}
