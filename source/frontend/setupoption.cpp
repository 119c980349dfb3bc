/*
 * Builds the set-up's selectors and translates between the military selector's index and its
 * control level. MakeSetupAreas and MakeDifficultyOption hand key lists to the CSetupOption
 * constructor, which looks every text up once; stepping afterwards only moves an index into the
 * stored texts. An area's number is its position in kAreaKeys, so that order ties titles, widget
 * names and options together.
 */
#include "source/frontend/setupoption.h"

#include <array>

#include "morvanelib/core/sourcelocation.h"
#include "source/common/localisedtext.h"

namespace
{

// Raised before use, so the first option built gets 1. Copying an option copies its serial too;
// only the constructor with keys draws a new one.
int g_optionSerial = 0;

CString Localised(const char* key)
{
    // An empty key gives an empty text without a lookup.
    return *key == '\0' ? CString() : GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key);
}

// The position is the selector's index, the value the control level: index 0 is level 7, index 4
// is level 0. The entries must stay in step with the five value keys given to area 5 in
// MakeSetupAreas.
constexpr std::array<int, 5> kMilitaryLevels = {7, 3, 2, 1, 0};

struct CAreaKeys
{
    const char* title;
    const char* widgets;
};

constexpr std::array<CAreaKeys, 7> kAreaKeys = {{{"FE_SETTING_DIPLOMACY", "diplomacy"},
                                                 {"FE_SETTING_PRODUCTION", "production"},
                                                 {"FE_SETTING_TECHNOLOGY", "technology"},
                                                 {"FE_SETTING_POLITICS", "politics"},
                                                 {"FE_SETTING_INTEL", "intel"},
                                                 {"", ""},
                                                 {"", ""}}};

} // namespace

CSetupOption::CSetupOption(const char* titleKey, std::initializer_list<const char*> valueKeys)
    : m_title(Localised(titleKey)), m_serial(++g_optionSerial)
{
    for (const char* key : valueKeys)
        m_values.push_back(Localised(key));
}

void CSetupOption::StepForward()
{
    // With five values, index 4 steps to 0.
    m_index = m_index + 1 >= GetValueCount() ? 0 : m_index + 1;
}

void CSetupOption::StepBackward()
{
    m_index = m_index - 1 < 0 ? GetValueCount() - 1 : m_index - 1;
}

void CSetupOption::SetIndex(int index)
{
    if (index >= 0 && index < GetValueCount())
        m_index = index;
}

CString CSetupOption::GetValueText() const
{
    // An option without values has no valid index, not even the initial 0, so the check must come
    // before the access.
    return m_index >= 0 && m_index < GetValueCount() ? m_values[m_index] : CString();
}

std::vector<CSetupOptionArea> MakeSetupAreas()
{
    std::vector<CSetupOptionArea> areas;
    for (int area = 0; area < static_cast<int>(kAreaKeys.size()); ++area) {
        // Area 5 takes five values, one for each entry of kMilitaryLevels; the others choose only
        // between player and AI. The button pointers start null in every area.
        if (area == 5)
            areas.push_back({nullptr, nullptr,
                             CSetupOption(kAreaKeys[area].title, {"OPT_PLAYER_CONTROL", "OPT_AI_CORP", "OPT_AI_ARMY",
                                                                  "OPT_AI_ARMY_GROUP", "OPT_AI_THEATER"})});
        else
            areas.push_back(
                {nullptr, nullptr, CSetupOption(kAreaKeys[area].title, {"OPT_PLAYER_CONTROL", "OPT_AICONTROL"})});
    }
    return areas;
}

CSetupOption MakeDifficultyOption()
{
    return CSetupOption("FE_DIFFICULTY", {"DIFF_VERY_EASY", "DIFF_EASY", "DIFF_NORMAL", "DIFF_HARD", "DIFF_VERY_HARD"});
}

int MilitaryLevelOfIndex(int index)
{
    // No level in the table is negative, so -1 can't be mistaken for one.
    return index >= 0 && index < static_cast<int>(kMilitaryLevels.size()) ? kMilitaryLevels[index] : -1;
}

int IndexOfMilitaryLevel(int level)
{
    // The levels are distinct, so the search undoes MilitaryLevelOfIndex: index 1 gives level 3,
    // and level 3 gives index 1. Level 5 is not in the table and gives -1.
    for (int index = 0; index < static_cast<int>(kMilitaryLevels.size()); ++index) {
        if (kMilitaryLevels[index] == level)
            return index;
    }
    return -1;
}

const char* GetAreaWidgetName(int area)
{
    return area >= 0 && area < static_cast<int>(kAreaKeys.size()) ? kAreaKeys[area].widgets : "";
}
