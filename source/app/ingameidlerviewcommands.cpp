// The in-game idler's view commands: short words with which the tutorial
// opens views, selects on the map and steers the camera.
#include "source/app/ingameidler.h"

#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "source/country/countrytag.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/units/unit.h"

namespace
{

struct CPanelWord
{
    const char* word;
    int panel;
};

// The numbers are positions in m_panels and follow the order of kCountryViews, so both tables must
// change together. The words differ in places: "industry" opens entry 1, listed there as
// "production", and "intel" opens entry 4, "espionage".
const CPanelWord kPanelWords[] = {
    {"diplomacy", 0}, {"industry", 1}, {"technology", 2}, {"politics", 3}, {"intel", 4},
};

struct CMapModeWord
{
    const char* word;
    int mapMode;
};

// The numbers go to SetMapMode as they are and are not positions in this table: "theatre" is the
// sixth entry but means mode 8.
const CMapModeWord kMapModeWords[] = {
    {"terrain", 0}, {"political", 1}, {"diplomacy", 2}, {"region", 3},
    {"culture", 4}, {"theatre", 8},   {"strength", 9},
};

// The province of the index; an index outside the table comes from a data
// file and is logged.
CProvince* ProvinceOfCommand(const CString& command, int index)
{
    const CCurrentGameState& state = GetCurrentGameState();
    if (index >= 0 && index < state.GetNumProvinces())
        return state.GetProvince(index);
    CLogStream(__FILE__, __LINE__, LOG_ERROR) << "View command " << command << ": no province of index " << index
                                              << "\n";
    // Both callers accept null: they clear the selection and add nothing.
    return nullptr;
}

} // namespace

// The panel words are tried first, then the fixed commands; a word found in neither does nothing.
// What index means depends on the command: a province for "units" and "province", the camera
// height for "zoom". "diplomacy" as the command opens a panel, while as the argument of "mapmode"
// it picks mode 2.
void CInGameIdler::ExecuteViewCommand(const CString& command, const CString& argument, const CString&, int index)
{
    for (const CPanelWord& word : kPanelWords) {
        if (command == word.word) {
            // SelectPanel closes a panel that is already visible, so without this check repeating
            // the command would shut the view.
            if (!IsPanelVisible(word.panel))
                SelectPanel(word.panel);
            return;
        }
    }
    if (command == "close_all")
        CloseAllViews();
    else if (command == "ledger")
        ToggleStatistics();
    else if (command == "message_log")
        ToggleMessageLog();
    else if (command == "units")
        SelectPlayerUnitsIn(ProvinceOfCommand(command, index));
    else if (command == "province" && argument == "open")
        SelectProvinceOfCommand(ProvinceOfCommand(command, index));
    else if (command == "zoom")
        m_camera.SetHeight(static_cast<float>(index));
    else if (command == "mapmode")
        ShowMapModeOfWord(argument);
    else if (command == "exclusive" && (argument == "yes" || argument == "no"))
        m_exclusiveScroll = argument == "yes";
}

// The production panel's division designer comes with that panel.
void CInGameIdler::CloseAllViews()
{
    ClearSelection();
    const CFixedWindow* log =
        m_menuBar != nullptr ? dynamic_cast<const CFixedWindow*>(m_menuBar->FindChild("messagelog_window")) : nullptr;
    // The log can only be toggled, so it must be known to be visible; otherwise this would open
    // it. A missing window, or one of another type, leaves log null and nothing to close.
    if (log != nullptr && log->IsVisible())
        ToggleMessageLog();
    // Selecting the panel that is already open hides it and shows no other, which is how it gets
    // closed here.
    if (IsAnyPanelOpen())
        SelectPanel(m_activePanel);
}

// The selection is cleared before the null check, so a bad province index still leaves it empty.
// CanAdd is asked again for each unit, against the selection as it has grown so far.
void CInGameIdler::SelectPlayerUnitsIn(CProvince* province)
{
    ClearSelection();
    if (province == nullptr)
        return;
    const CCountryTag& player = GetCurrentGameState().GetPlayerCountry();
    const CList<CUnit*> units = province->GetUnits();
    for (const auto* node = units.GetHead(); node; node = node->next) {
        if (node->value->GetOwner() == player && m_selection.CanAdd(node->value))
            m_selection.Add(node->value);
    }
}

void CInGameIdler::SelectProvinceOfCommand(CProvince* province)
{
    ClearSelection();
    if (province != nullptr && m_selection.CanAdd(province))
        m_selection.Add(province);
}

// An unknown word leaves the current map mode as it is.
void CInGameIdler::ShowMapModeOfWord(const CString& word)
{
    for (const CMapModeWord& entry : kMapModeWords) {
        if (word == entry.word) {
            SetMapMode(entry.mapMode);
            return;
        }
    }
}
