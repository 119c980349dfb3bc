/*
 * Runs the settings window: four tabbed pages whose widgets edit video, sound, control and
 * autosave choices. RefreshFromSettings copies the stored settings into members and widgets, the
 * steppers change only the members, and OnApply writes the choices back, saves them and leaves
 * through Back. Volumes have a second copy, taken on refresh and on commit, which Back puts into
 * the settings again. The glue members are registered with the widgets on construction and must be
 * taken off before they die. Two subclasses supply the window type and what Back returns to.
 */
#include "source/frontend/settingsscreen.h"

#include <algorithm>
#include <memory>

#include "morvanelib/core/exception.h"
#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/gui.h"
#include "morvanelib/gui/instanttextbox.h"
#include "morvanelib/gui/scrollbar.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "source/app/ingameidler.h"
#include "source/app/kovdialog.h"
#include "source/app/kovgui.h"
#include "source/common/localisedtext.h"
#include "source/config/settings.h"
#include "source/frontend/frontend.h"

namespace
{

// The tab number indexes both tables, so their entries must stay in the same order as the tab
// constants below.
const char* const kTabButtons[CSettingsScreen::kTabCount] = {"settings_tab_1", "settings_tab_2", "settings_tab_3",
                                                             "settings_tab_4"};
const char* const kPages[CSettingsScreen::kTabCount] = {"menu_settings_GAME", "menu_settings_VIDEO",
                                                        "menu_settings_AUDIO", "menu_settings_CONTROLS"};
constexpr int kGameTab = 0;
constexpr int kVideoTab = 1;
constexpr int kAudioTab = 2;
constexpr int kControlsTab = 3;
// One past the last table entry, so stepping upwards reaches off by plain counting.
constexpr int kMultisampleOff = CSettingsScreen::kMultisampleEntries;
// Below this master volume the sound is off and the volumes stay as they are.
constexpr float kSoundOffVolume = 0.01f;
constexpr float kNeutralGamma = 50.0f;
constexpr float kMaxGamma = 100.0f;

bool IsSupported(int entry)
{
    return CGraphicsSettings::GetMultisampleEntry(entry).supported;
}

// Tells whether the multisample steppers have anything to offer besides off.
bool IsAnyLevelSupported()
{
    for (int entry = 0; entry < CSettingsScreen::kMultisampleEntries; ++entry) {
        if (IsSupported(entry))
            return true;
    }
    return false;
}

// The table's entry i is the level i + 2.
int PositionOfLevel(int level)
{
    if (level == 0)
        return kMultisampleOff;
    // Level 4 is entry 2. Level 1 would be entry -1, and a level past the table has no entry
    // either; both fall back to entry 0.
    const int entry = level - 2;
    return entry >= 0 && entry < CSettingsScreen::kMultisampleEntries ? entry : 0;
}

// Off sits after the last entry; unsupported entries are passed over.
int NextPosition(int position, int direction)
{
    // The positions form a ring with off as the joint. If only entries 0 and 2 are supported,
    // stepping up goes off, 0, 2, off, and stepping down goes off, 2, 0, off. With none supported
    // both directions end at off, so the loops always finish.
    if (direction < 0) {
        position = position == kMultisampleOff ? kMultisampleOff - 1 : position - 1;
        while (position >= 0 && !IsSupported(position))
            --position;
        return position < 0 ? kMultisampleOff : position;
    }
    position = position == kMultisampleOff ? 0 : position + 1;
    while (position != kMultisampleOff && !IsSupported(position))
        ++position;
    return position;
}

CGraphicsSettings& Graphics()
{
    return GetSettings()->m_graphics;
}

// The fallback is the stored setting, so a page without the slider leaves that setting unchanged
// on Apply.
float SliderValue(const CScrollbar* slider, float fallback)
{
    return slider != nullptr ? slider->GetValue() : fallback;
}

void SetSlider(CScrollbar* slider, float value, bool notify)
{
    if (slider != nullptr)
        slider->SetValue(value, notify);
}

void SetBox(CCheckBox* box, bool checked)
{
    if (box == nullptr)
        return;
    if (checked)
        box->SetCheckedQuiet();
    else
        box->SetUncheckedQuiet();
}

void LockVolumeSlider(CScrollbar* slider, bool locked)
{
    if (slider == nullptr)
        return;
    if (locked)
        slider->LockSlider();
    else
        slider->UnlockSlider();
}

void EnableButton(CFixedWindow* window, const char* name, bool enabled)
{
    // A missing window or button is passed over, which lets callers name buttons of a page that is
    // not there.
    TButton* button = window != nullptr ? window->GetButton(name) : nullptr;
    if (button == nullptr)
        return;
    if (enabled)
        button->Enable();
    else
        button->Disable();
}

} // namespace

CSettingsScreen::CSettingsScreen(CKovIdler& idler, const CString& windowType)
    : m_resolutionDownGlue(this, &CSettingsScreen::OnResolutionDown),
      m_resolutionUpGlue(this, &CSettingsScreen::OnResolutionUp),
      m_refreshRateDownGlue(this, &CSettingsScreen::OnRefreshRateDown),
      m_refreshRateUpGlue(this, &CSettingsScreen::OnRefreshRateUp),
      m_multisampleDownGlue(this, &CSettingsScreen::OnMultisampleDown),
      m_multisampleUpGlue(this, &CSettingsScreen::OnMultisampleUp), m_applyGlue(this, &CSettingsScreen::OnApply),
      m_backGlue(this, &CSettingsScreen::OnBack),
      m_tabGlue(this, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &CSettingsScreen::OnTab),
      m_autosaveDownGlue(this, &CSettingsScreen::OnAutosaveDown),
      m_autosaveUpGlue(this, &CSettingsScreen::OnAutosaveUp),
      m_treesGlue(this, nullptr, &CSettingsScreen::OnTreesClicked, &CSettingsScreen::OnTreesClicked),
      m_gammaGlue(this, &CSettingsScreen::OnGammaChanged),
      m_waterGlue(this, nullptr, &CSettingsScreen::OnWaterClicked, &CSettingsScreen::OnWaterClicked), m_idler(idler),
      m_gui(idler.GetGui())
{
    // The order matters: the window must exist before its buttons and pages can be looked up, and
    // the widgets must be found before the settings are shown in them. Without a GUI both pointers
    // stay null, and GetPage then returns null for every tab.
    m_graphics = m_gui != nullptr ? m_gui->GetGraphics() : nullptr;
    m_window = m_gui != nullptr ? m_gui->CreateWindow(windowType) : nullptr;
    BindButtons();
    FindWidgets();
    RefreshFromSettings();
}

CSettingsScreen::~CSettingsScreen()
{
    // The glues are members of this object, so the widgets must let go of them before it is
    // destroyed.
    UnbindButtons();
    // The GUI may already have dropped the window; it is hidden and released only while the GUI
    // still knows it.
    if (m_window != nullptr && m_gui != nullptr && m_gui->HasWindow(m_window)) {
        m_window->Hide();
        m_window->ReleaseWindow();
    }
}

CFixedWindow* CSettingsScreen::GetPage(int tab) const
{
    if (m_window == nullptr || tab < 0 || tab >= kTabCount)
        return nullptr;
    // Looked up by name on each call. The cast gives null when the window has no such page or it
    // is of another type, so callers must test the result.
    return dynamic_cast<CFixedWindow*>(m_window->GetWindow(kPages[tab]));
}

// Binding and unbinding both use this list, so a button added here is also released. The four tab
// buttons share one glue, and OnTab tells them apart by name.
CButtonBindings CSettingsScreen::GetScreenBindings()
{
    CButtonBindings bindings = {{"BackButton", &m_backGlue}, {"ApplyButton", &m_applyGlue}};
    for (const char* tab : kTabButtons)
        bindings.emplace_back(tab, &m_tabGlue);
    return bindings;
}

CButtonBindings CSettingsScreen::GetGameBindings()
{
    return {{"decrease_autosave_button", &m_autosaveDownGlue}, {"increase_autosave_button", &m_autosaveUpGlue}};
}

CButtonBindings CSettingsScreen::GetVideoBindings()
{
    return {{"decrease_resolution_button", &m_resolutionDownGlue},
            {"increase_resolution_button", &m_resolutionUpGlue},
            {"decrease_refreshrate_button", &m_refreshRateDownGlue},
            {"increase_refreshrate_button", &m_refreshRateUpGlue},
            {"decrease_multisample_button", &m_multisampleDownGlue},
            {"increase_multisample_button", &m_multisampleUpGlue}};
}

void CSettingsScreen::BindButtons()
{
    ::BindButtons(m_window, GetScreenBindings());
    ::BindButtons(GetPage(kGameTab), GetGameBindings());
    ::BindButtons(GetPage(kVideoTab), GetVideoBindings());
}

void CSettingsScreen::UnbindButtons()
{
    ::UnbindButtons(m_window, GetScreenBindings());
    ::UnbindButtons(GetPage(kGameTab), GetGameBindings());
    ::UnbindButtons(GetPage(kVideoTab), GetVideoBindings());
    // Undoes the AddObserver calls of FindWidgets; an observer added there needs its removal here.
    if (m_treesBox != nullptr)
        m_treesBox->RemoveObserver(&m_treesGlue);
    if (m_waterBox != nullptr)
        m_waterBox->RemoveObserver(&m_waterGlue);
    if (m_gammaSlider != nullptr)
        m_gammaSlider->RemoveObserver(&m_gammaGlue);
}

void CSettingsScreen::FindWidgets()
{
    // A missing page or widget leaves its pointer as it was, and the code that uses the widgets
    // tests for null.
    if (CFixedWindow* video = GetPage(kVideoTab)) {
        m_treesBox = video->GetCheckBox("trees_checkbox");
        m_waterBox = video->GetCheckBox("water_checkbox");
        // Without an observer, this box is read only when CommitSettings runs.
        m_countersBox = video->GetCheckBox("counters_checkbox");
        m_gammaSlider = video->GetScrollbar("gamma_slider");
    }
    if (m_treesBox != nullptr)
        m_treesBox->AddObserver(&m_treesGlue);
    if (m_waterBox != nullptr)
        m_waterBox->AddObserver(&m_waterGlue);
    // Registered before the constructor's first refresh, which sets the gamma slider with
    // notification on.
    if (m_gammaSlider != nullptr)
        m_gammaSlider->AddObserver(&m_gammaGlue);
    if (CFixedWindow* audio = GetPage(kAudioTab)) {
        m_masterSlider = audio->GetScrollbar("mastervolume_slider");
        m_effectSlider = audio->GetScrollbar("effectvolume_slider");
        m_musicSlider = audio->GetScrollbar("musicvolume_slider");
    }
    if (CFixedWindow* controls = GetPage(kControlsTab)) {
        m_scrollSpeedSlider = controls->GetScrollbar("scrollspeed_slider");
        m_zoomSpeedSlider = controls->GetScrollbar("zoomspeed_slider");
    }
}

void CSettingsScreen::Show()
{
    if (m_window != nullptr) {
        m_window->Show();
        // Hides the pages first, so that only the current tab's page is shown below. The tab
        // chosen last is kept between showings.
        m_window->HideSubwindows();
        m_window->RaiseWindow();
    }
    if (CFixedWindow* page = GetPage(m_currentTab))
        page->Show();
    // Drops choices left over from an earlier visit that were not applied.
    RefreshFromSettings();
    m_visible = true;
}

void CSettingsScreen::Hide()
{
    if (m_window != nullptr) {
        m_window->HideSubwindows();
        m_window->Hide();
    }
    m_visible = false;
}

void CSettingsScreen::UpdateVolumes()
{
    // Writes straight into the live settings without touching the saved copies, so RestoreVolumes
    // can still undo it until the copies are renewed.
    CSettings& settings = *GetSettings();
    settings.m_masterVolume = SliderValue(m_masterSlider, settings.m_masterVolume);
    settings.m_soundFxVolume = SliderValue(m_effectSlider, settings.m_soundFxVolume);
    settings.m_musicVolume = SliderValue(m_musicSlider, settings.m_musicVolume);
}

void CSettingsScreen::RestoreVolumes()
{
    // Brings back the volumes of the last refresh or commit. After an Apply these are the applied
    // ones, so the Back that follows takes nothing away.
    CSettings& settings = *GetSettings();
    settings.m_masterVolume = m_savedMaster;
    settings.m_soundFxVolume = m_savedEffect;
    settings.m_musicVolume = m_savedMusic;
}

void CSettingsScreen::OnTab(CButton* button)
{
    // A null button or an unknown name matches no tab and leaves the page as it is.
    for (int tab = 0; tab < kTabCount; ++tab) {
        if (button != nullptr && button->GetName() == kTabButtons[tab])
            ShowPage(tab);
    }
}

void CSettingsScreen::ShowPage(int tab)
{
    // The old page is hidden before m_currentTab changes, since that number is the only record of
    // which page is open. Choosing the open tab again hides and shows the same page.
    if (CFixedWindow* page = GetPage(m_currentTab))
        page->Hide();
    m_currentTab = tab;
    if (CFixedWindow* page = GetPage(m_currentTab))
        page->Show();
}

void CSettingsScreen::RefreshFromSettings()
{
    CSettings& settings = *GetSettings();
    // The mode is found from the screen's actual size, the rate from the settings. The mode must
    // come first, because the rate is an index into that mode's own list.
    m_resolution = FindCurrentMode();
    m_refreshRate = FindSettingsRate(m_resolution);
    m_multisample = Graphics().GetMultisampleLevel();
    m_autosave = settings.GetAutosaveInterval();
    RefreshVideo();
    ShowAutosaveText();
    SetSlider(m_gammaSlider, Graphics().GetGamma(), true);
    const CMapRenderingOptions& options = settings.GetMapRenderingOptions();
    m_simpleWater = options.GetSimpleWater();
    m_renderTrees = (options.GetLayerFlags() & CMapRenderingOptions::kLayerTrees) != 0;
    // The box stands for full water, the opposite of the stored flag.
    SetBox(m_waterBox, !m_simpleWater);
    SetBox(m_treesBox, m_renderTrees);
    SetBox(m_countersBox, options.GetAlwaysCounters());
    RefreshSliders();
}

void CSettingsScreen::RefreshVideo()
{
    ShowMultisampleText();
    SetStepperEnabled(kVideoTab, "decrease_multisample_button", "increase_multisample_button",
                      IsAnyLevelSupported());
    SetStepperEnabled(kVideoTab, "decrease_resolution_button", "increase_resolution_button", GetModeCount() > 0);
    ShowModeTexts();
}

// Shows the stored volumes and speeds and renews the copies that RestoreVolumes returns to.
void CSettingsScreen::RefreshSliders()
{
    const CSettings& settings = *GetSettings();
    SetSlider(m_masterSlider, settings.m_masterVolume, true);
    SetSlider(m_effectSlider, settings.m_soundFxVolume, true);
    SetSlider(m_musicSlider, settings.m_musicVolume, true);
    m_savedMaster = settings.m_masterVolume;
    m_savedEffect = settings.m_soundFxVolume;
    m_savedMusic = settings.m_musicVolume;
    // The test is strict: a master volume of 0.005 locks the three volume sliders, while 0.01
    // itself leaves them free.
    const bool soundOff = settings.m_masterVolume < kSoundOffVolume;
    for (CScrollbar* slider : {m_masterSlider, m_effectSlider, m_musicSlider})
        LockVolumeSlider(slider, soundOff);
    SetSlider(m_scrollSpeedSlider, settings.m_scrollSpeed, false);
    SetSlider(m_zoomSpeedSlider, settings.m_zoomSpeed, false);
}

int CSettingsScreen::GetModeCount() const
{
    return Graphics().m_displayModes.GetSize();
}

int CSettingsScreen::GetRateCount(int mode) const
{
    // A mode outside the list has no rates. Callers can therefore pass m_resolution even when the
    // mode list is empty.
    return mode >= 0 && mode < GetModeCount() ? Graphics().m_displayModes.GetAt(mode).refreshRates.GetSize() : 0;
}

int CSettingsScreen::FindCurrentMode() const
{
    if (m_graphics == nullptr)
        return 0;
    // A size missing from the list gives mode 0, the same answer as having no graphics.
    // StoreDeviceChoices relies on the answer being repeatable to see whether the user changed
    // anything.
    const auto [width, height] = m_graphics->GetScreenSize();
    for (int mode = 0; mode < GetModeCount(); ++mode) {
        const CDisplayMode& entry = Graphics().m_displayModes.GetAt(mode);
        if (entry.width == width && entry.height == height)
            return mode;
    }
    return 0;
}

int CSettingsScreen::FindSettingsRate(int mode) const
{
    // Returns 0 when the stored rate is not offered by this mode, and also when the mode has no
    // rates, so check GetRateCount before using the index.
    for (int rate = 0; rate < GetRateCount(mode); ++rate) {
        if (Graphics().m_displayModes.GetAt(mode).refreshRates.GetAt(rate) == Graphics().GetRefreshRate())
            return rate;
    }
    return 0;
}

void CSettingsScreen::StepResolution(int direction)
{
    const int count = GetModeCount();
    if (count == 0)
        return;
    // Adding count keeps the left side of % from going negative: with 5 modes, down from 0 gives
    // (0 - 1 + 5) % 5 = 4, and up from 4 gives 10 % 5 = 0. This holds for steps of one.
    m_resolution = (m_resolution + direction + count) % count;
    // The old index belongs to another mode's list and could lie past the end of the new one.
    m_refreshRate = 0;
    ShowModeTexts();
}

void CSettingsScreen::StepRefreshRate(int direction)
{
    const int count = GetRateCount(m_resolution);
    if (count == 0)
        return;
    // Wraps round at both ends as StepResolution does.
    m_refreshRate = (m_refreshRate + direction + count) % count;
    ShowModeTexts();
}

void CSettingsScreen::StepMultisample(int direction)
{
    // Goes from level to table position and back. If entry 3 is the next supported one above level
    // 4, which is entry 2, the new level is 5; off becomes level 0.
    const int position = NextPosition(PositionOfLevel(m_multisample), direction);
    m_multisample = position == kMultisampleOff ? 0 : position + 2;
    ShowMultisampleText();
}

void CSettingsScreen::StepAutosave(int direction)
{
    // Only the member changes here; the setting itself waits for CommitSettings. Down from 0 wraps
    // to the last interval.
    m_autosave = (m_autosave + direction + kAutosaveIntervals) % kAutosaveIntervals;
    ShowAutosaveText();
}

// An empty mode or rate list shows nothing and leaves its steppers off.
void CSettingsScreen::ShowModeTexts()
{
    // Counted before the mode list is tested, so the refresh rate steppers are switched off even
    // on the early return.
    const int rates = GetRateCount(m_resolution);
    SetStepperEnabled(kVideoTab, "decrease_refreshrate_button", "increase_refreshrate_button", rates > 0);
    if (GetModeCount() == 0) {
        SetValueText(kVideoTab, "resolution_value", CString());
        SetValueText(kVideoTab, "refreshrate_value", CString());
        return;
    }
    const CDisplayMode& mode = Graphics().m_displayModes.GetAt(m_resolution);
    SetValueText(kVideoTab, "resolution_value",
                 GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "SETTINGS_RESOLUTION",
                                  {{"WIDTH", CString::FromInt(mode.width)}, {"HEIGHT", CString::FromInt(mode.height)}}));
    // The rate is read only when the list has one; a mode without rates still shows its
    // resolution.
    const CString rate = rates > 0 ? GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "SETTINGS_REFRESH_RATE", "RATE",
                                                      CString::FromInt(mode.refreshRates.GetAt(m_refreshRate)))
                                   : CString();
    SetValueText(kVideoTab, "refreshrate_value", rate);
}

void CSettingsScreen::ShowMultisampleText()
{
    SetValueText(kVideoTab, "multisample_value", CString::FromInt(m_multisample));
}

void CSettingsScreen::ShowAutosaveText()
{
    SetValueText(kGameTab, "autosave_value",
                 GetLocalisedText(CSourceLocation(__FILE__, __LINE__), AutosaveIntervalToText(m_autosave)));
}

// A missing page or text box is passed over, so callers need not check for either.
void CSettingsScreen::SetValueText(int tab, const char* box, const CString& text)
{
    CFixedWindow* page = GetPage(tab);
    if (CInstantTextBox* label = page != nullptr ? page->GetInstantTextBox(box) : nullptr)
        label->SetText(text);
}

void CSettingsScreen::SetStepperEnabled(int tab, const char* decrease, const char* increase, bool enabled)
{
    EnableButton(GetPage(tab), decrease, enabled);
    EnableButton(GetPage(tab), increase, enabled);
}

float CSettingsScreen::GetGammaSliderValue() const
{
    // Held between 0 and 100 whether the value comes from the slider or, without one, from the
    // settings.
    return std::clamp(SliderValue(m_gammaSlider, Graphics().GetGamma()), 0.0f, kMaxGamma);
}

// The settings keep the gamma until Apply; the device shows it at once.
void CSettingsScreen::OnGammaChanged()
{
    // The neutral slider value 50 becomes a device gamma of 1.0, 75 becomes 1.5 and the top value
    // 100 becomes 2.0.
    if (m_graphics != nullptr)
        m_graphics->SetGamma(GetGammaSliderValue() / kNeutralGamma);
}

void CSettingsScreen::OnApply()
{
    // Both steps must come before Save, so that the file receives the new values.
    // StoreDeviceChoices also tells whether a restart has to be announced.
    CommitSettings();
    const bool restart = StoreDeviceChoices();
    bool saved = true;
    try {
        GetSettings()->Save();
    } catch (const CException& failure) {
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Settings not saved: " << failure.GetText() << "\n";
        saved = false;
    }
    EnableButton(m_window, "BackButton", false);
    EnableButton(m_window, "ApplyButton", false);
    // A failed save leaves the screen open for another try. The new values stay in the running
    // settings, as they were committed before the save.
    if (!saved) {
        OpenInfoDialog("SM_ALERT", "SM_WP");
        EnableButton(m_window, "BackButton", true);
        EnableButton(m_window, "ApplyButton", true);
        return;
    }
    if (restart)
        OpenInfoDialog("RESTART_REQ", "RESTART_REQ_DESC");
    EnableButton(m_window, "BackButton", true);
    EnableButton(m_window, "ApplyButton", true);
    // Reads the stored values back into the members and widgets before leaving. Back comes last
    // because it gives up the screen.
    RefreshFromSettings();
    Back();
}

// Moves the choices that need no restart from members and widgets into the settings. The
// multisample level, resolution and refresh rate are left to StoreDeviceChoices.
void CSettingsScreen::CommitSettings()
{
    CSettings& settings = *GetSettings();
    CMapRenderingOptions& options = settings.GetMapRenderingOptions();
    options.SetRenderTrees(m_renderTrees);
    options.SetSimpleWater(m_simpleWater);
    settings.SetAutosaveInterval(m_autosave);
    Graphics().SetGamma(GetGammaSliderValue());
    // Sends the same slider value to the device, so that it agrees with the gamma just stored.
    OnGammaChanged();
    UpdateVolumes();
    // Renewed here, since OnApply ends in Back, whose RestoreVolumes would otherwise undo the
    // volumes just applied.
    m_savedMaster = settings.m_masterVolume;
    m_savedEffect = settings.m_soundFxVolume;
    m_savedMusic = settings.m_musicVolume;
    settings.m_scrollSpeed = SliderValue(m_scrollSpeedSlider, settings.m_scrollSpeed);
    settings.m_zoomSpeed = SliderValue(m_zoomSpeedSlider, settings.m_zoomSpeed);
    // Without the box the option is stored as off.
    options.SetAlwaysCounters(m_countersBox != nullptr && m_countersBox->IsChecked());
}

bool CSettingsScreen::StoreDeviceChoices()
{
    CGraphicsSettings& graphics = Graphics();
    bool restart = false;
    // Compared with the stored level, so applying an untouched screen asks for no restart.
    if (m_multisample != graphics.GetMultisampleLevel()) {
        graphics.m_multisampling = m_multisample;
        restart = true;
    }
    // Without a rate for the chosen mode there is nothing complete to store: the resolution and
    // rate stay as they were, and only a multisample change is reported.
    if (GetRateCount(m_resolution) == 0)
        return restart;
    // Uses the same lookups as RefreshFromSettings. When the screen's size or rate is not in the
    // lists, both sides fall back to index 0, and an untouched choice does not count as a change.
    if (FindCurrentMode() != m_resolution || FindSettingsRate(m_resolution) != m_refreshRate) {
        const CDisplayMode& mode = graphics.m_displayModes.GetAt(m_resolution);
        graphics.SetWindowResolution(mode.width, mode.height);
        graphics.SetRefreshRate(mode.refreshRates.GetAt(m_refreshRate));
        restart = true;
    }
    return restart;
}

void CSettingsScreen::OpenInfoDialog(const char* title, const char* text)
{
    auto dialog = std::make_unique<CKovDialog>(m_idler, "DefaultInfoDialog");
    dialog->SetTitle(GetLocalisedText(CSourceLocation(__FILE__, __LINE__), title));
    dialog->SetDescription(GetLocalisedText(CSourceLocation(__FILE__, __LINE__), text));
    // Everything that needs the dialog is done before the move below, which hands it to the idler
    // and leaves this pointer null.
    dialog->Show();
    m_idler.AddUpdateable(std::move(dialog));
}

CFrontendSettingsScreen::CFrontendSettingsScreen(CFrontEnd* frontEnd)
    : CSettingsScreen(*frontEnd, "menu_settings"), CFrontEndView(frontEnd)
{
    // Each base has its own m_window; the view's is pointed at the window that the settings base
    // created. The front end passed in must not be null, as it is dereferenced for that base.
    CFrontEndView::m_window = GetScreenWindow();
}

void CFrontendSettingsScreen::Back()
{
    // Volumes not applied are dropped before the main menu takes over.
    Hide();
    RestoreVolumes();
    m_frontEnd->ShowView(CFrontEnd::kMainMenuView);
}

// The base keeps the idler only as a CKovIdler, so the in-game type is kept here as well for Back
// to reach BuildSaveMenu.
CIngameSettingsScreen::CIngameSettingsScreen(CInGameIdler& idler)
    : CSettingsScreen(idler, "menu_settings_ingame"), m_owner(idler)
{
}

void CIngameSettingsScreen::Back()
{
    // Restored before the save menu is built. Unlike the front end's screen, this one does not
    // call Hide itself.
    RestoreVolumes();
    m_owner.BuildSaveMenu();
}
