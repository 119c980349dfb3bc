#pragma once

#include "morvanelib/core/string.h"
#include "morvanelib/gui/observerglue.h"
#include "source/frontend/frontendview.h"

class CCheckBox;
class CFixedWindow;
class CGraphics;
class CGui;
class CInGameIdler;
class CKovIdler;
class CScrollbar;

// The player's settings on four tab pages (game, video, audio, controls).
// Volumes are heard while their sliders move and the gamma is seen while its
// slider moves; Apply keeps everything and writes "settings.txt", Back
// forgets all but what Apply kept. Resolution, refresh rate and multisampling
// are only stored: they take effect after a restart, which Apply announces.
class CSettingsScreen
{
public:
    static constexpr int kTabCount = 4;
    // Level 0 is off: the stepper's position after the 15 table entries.
    static constexpr int kMultisampleEntries = 15;
    static constexpr int kAutosaveIntervals = 5;

    CSettingsScreen(CKovIdler& idler, const CString& windowType);
    virtual ~CSettingsScreen();
    CSettingsScreen(const CSettingsScreen&) = delete;
    CSettingsScreen& operator=(const CSettingsScreen&) = delete;

    virtual void Show();
    virtual void Hide();
    virtual bool IsVisible() const { return m_visible; }
    // The settings' volumes follow the sliders: the main loop plays them.
    virtual void UpdateVolumes();
    virtual void Back() = 0;

    // Every widget read again from the settings and the device.
    void RefreshFromSettings();
    CFixedWindow* GetScreenWindow() const { return m_window; }
    CFixedWindow* GetPage(int tab) const;
    int GetResolutionIndex() const { return m_resolution; }
    int GetRefreshRateIndex() const { return m_refreshRate; }
    int GetMultisampleLevel() const { return m_multisample; }
    int GetAutosaveIndex() const { return m_autosave; }

    void OnResolutionDown() { StepResolution(-1); }
    void OnResolutionUp() { StepResolution(1); }
    void OnRefreshRateDown() { StepRefreshRate(-1); }
    void OnRefreshRateUp() { StepRefreshRate(1); }
    void OnMultisampleDown() { StepMultisample(-1); }
    void OnMultisampleUp() { StepMultisample(1); }
    void OnAutosaveDown() { StepAutosave(-1); }
    void OnAutosaveUp() { StepAutosave(1); }
    void OnGammaChanged();
    void OnApply();

protected:
    CKovIdler& GetIdler() const { return m_idler; }
    void RestoreVolumes();

private:
    void BindButtons();
    void UnbindButtons();
    CButtonBindings GetScreenBindings();
    CButtonBindings GetGameBindings();
    CButtonBindings GetVideoBindings();
    void FindWidgets();
    void OnBack() { Back(); }
    void OnTab(CButton* button);
    void ShowPage(int tab);
    void OnTreesClicked() { m_renderTrees = !m_renderTrees; }
    void OnWaterClicked() { m_simpleWater = !m_simpleWater; }
    void StepResolution(int direction);
    void StepRefreshRate(int direction);
    void StepMultisample(int direction);
    void StepAutosave(int direction);
    void ShowModeTexts();
    void ShowMultisampleText();
    void ShowAutosaveText();
    void SetValueText(int tab, const char* box, const CString& text);
    void SetStepperEnabled(int tab, const char* decrease, const char* increase, bool enabled);
    void RefreshVideo();
    void RefreshSliders();
    void CommitSettings();
    // True when a stored value needs a restart to take effect.
    bool StoreDeviceChoices();
    void OpenInfoDialog(const char* title, const char* text);
    int FindCurrentMode() const;
    int FindSettingsRate(int mode) const;
    int GetModeCount() const;
    int GetRateCount(int mode) const;
    float GetGammaSliderValue() const;

    bool m_visible = false;
    CButtonObserverGlue<CSettingsScreen> m_resolutionDownGlue;
    CButtonObserverGlue<CSettingsScreen> m_resolutionUpGlue;
    CButtonObserverGlue<CSettingsScreen> m_refreshRateDownGlue;
    CButtonObserverGlue<CSettingsScreen> m_refreshRateUpGlue;
    CButtonObserverGlue<CSettingsScreen> m_multisampleDownGlue;
    CButtonObserverGlue<CSettingsScreen> m_multisampleUpGlue;
    CButtonObserverGlue<CSettingsScreen> m_applyGlue;
    CButtonObserverGlue<CSettingsScreen> m_backGlue;
    CButtonObserverGlue<CSettingsScreen> m_tabGlue;
    CButtonObserverGlue<CSettingsScreen> m_autosaveDownGlue;
    CButtonObserverGlue<CSettingsScreen> m_autosaveUpGlue;
    CCheckBoxObserverGlue<CSettingsScreen> m_treesGlue;
    CScrollbarObserverGlue<CSettingsScreen> m_gammaGlue;
    CCheckBoxObserverGlue<CSettingsScreen> m_waterGlue;
    CKovIdler& m_idler;
    CGraphics* m_graphics = nullptr;
    CGui* m_gui = nullptr;
    CFixedWindow* m_window = nullptr;
    int m_currentTab = 1;
    CCheckBox* m_treesBox = nullptr;
    CCheckBox* m_waterBox = nullptr;
    CCheckBox* m_countersBox = nullptr;
    CScrollbar* m_gammaSlider = nullptr;
    CScrollbar* m_masterSlider = nullptr;
    CScrollbar* m_effectSlider = nullptr;
    CScrollbar* m_musicSlider = nullptr;
    CScrollbar* m_scrollSpeedSlider = nullptr;
    CScrollbar* m_zoomSpeedSlider = nullptr;
    int m_resolution = 0;
    int m_refreshRate = 0;
    int m_multisample = 0;
    int m_autosave = 0;
    bool m_renderTrees = false;
    bool m_simpleWater = false;
    float m_savedMaster = 0.0f;
    float m_savedEffect = 0.0f;
    float m_savedMusic = 0.0f;
};

// The settings of the main menu, front-end view 2; Back returns to the main
// menu.
class CFrontendSettingsScreen : public CSettingsScreen, public CFrontEndView
{
public:
    explicit CFrontendSettingsScreen(CFrontEnd* frontEnd);

    void Show() override { CSettingsScreen::Show(); }
    void Hide() override { CSettingsScreen::Hide(); }
    void Update() override { UpdateVolumes(); }
    void Back() override;
};

// The settings of the in-game menu; Back returns to the menu.
class CIngameSettingsScreen : public CSettingsScreen
{
public:
    explicit CIngameSettingsScreen(CInGameIdler& idler);

    void Back() override;

private:
    CInGameIdler& m_owner;
};
