/*
 * Opens the settings screen on a graphics device that draws nothing, calls its handlers and moves
 * its sliders as a user would, and checks the labels, the device, the live settings and the saved
 * file. The fixture builds the start-up, the GUI, the idler and the screen in that order, since
 * each later part leans on an earlier one, and takes them down in reverse. The settings and the
 * table of multisample levels are shared state, so a test that needs other starting values sets
 * them before Open().
 */
#include "source/frontend/settingsscreen.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <optional>

#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/nullgraphicsdevice.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/instanttextbox.h"
#include "morvanelib/gui/scrollbar.h"
#include "morvanelib/settings/graphicssettings.h"
#include "source/app/kovgui.h"
#include "source/app/kovidler.h"
#include "source/config/settings.h"
#include "tests/morvanelib/settings/instantcpuspeed.h"
#include "tests/source/app/samplestartup.h"
#include "tests/source/game/gamefolder.h"

namespace
{

// Hands the screen the fixture's GUI. It keeps a plain pointer and does not own it, so it has to
// go before the GUI does.
class CSettingsIdler : public CKovIdler
{
public:
    explicit CSettingsIdler(CKovGui* gui) : m_gui(gui) {}
    CKovGui* GetGui() const override { return m_gui; }

private:
    CKovGui* m_gui;
};

// The settings layout on the null device at 1024 x 768.
class CSettingsGui
{
public:
    // The steps build on each other: the type files are read and the start-up types loaded before
    // the GUI is made on the graphics, and only then are the layouts loaded into it.
    CSettingsGui()
    {
        m_settings.SetFullScreen(false);
        m_settings.m_multisampling = 0;
        auto system = std::make_unique<CNullGraphicsSystem>();
        system->m_modes = {{1024, 768, 60}};
        graphics = std::make_unique<CGraphics>(std::move(system), m_settings);
        for (const char* file : {"interface/core.gfx", "interface/fonts.gfx"})
            graphics->ReadTypeFile(file);
        graphics->LoadStartupTypes();
        gui = std::make_unique<CKovGui>(graphics.get());
        CList<CString> layouts;
        layouts.AddTail(CString("interface/core.gui"));
        layouts.AddTail(CString("interface/settings.gui"));
        gui->LoadLayouts(layouts);
    }
    // The GUI was given a plain pointer to the graphics, so it goes first. The graphics and then
    // its settings follow as members, in the reverse of their declaration.
    ~CSettingsGui() { gui.reset(); }
    CSettingsGui(const CSettingsGui&) = delete;
    CSettingsGui& operator=(const CSettingsGui&) = delete;

private:
    CGraphicsSettings m_settings;

public:
    std::unique_ptr<CGraphics> graphics;
    std::unique_ptr<CKovGui> gui;
};

// Back as both screens do it, counted.
class CCountingSettingsScreen : public CSettingsScreen
{
public:
    explicit CCountingSettingsScreen(CKovIdler& idler) : CSettingsScreen(idler, "menu_settings") {}
    // OnApply ends here too when it succeeds, so the count tells a closed screen from one kept
    // open. RestoreVolumes also runs after an apply, which must therefore have made the new
    // volumes the ones to restore.
    void Back() override
    {
        ++backs;
        RestoreVolumes();
        Hide();
    }
    int backs = 0;
};

// The sample's settings layout on the null device at 1024 x 768, the modes
// 1024x768 and 1280x1024 at 60 and 75 Hz, and only the levels 2 and 4.
class SettingsScreenTest : public CGameFolderTest
{
protected:
    void SetUp() override
    {
        CGameFolderTest::SetUp();
        m_startUp = std::make_unique<CSampleStartUp>();
        m_screen.emplace();
        // The table outlives the test, so each flag is kept for TearDown before it is overwritten.
        // Entries 0 and 2 stay on, and the gap between them makes stepping skip an unsupported
        // entry.
        for (int entry = 0; entry < CSettingsScreen::kMultisampleEntries; ++entry) {
            m_supported[entry] = CGraphicsSettings::GetMultisampleEntry(entry).supported;
            CGraphicsSettings::GetMultisampleEntry(entry).supported = entry == 0 || entry == 2;
        }
        CGraphicsSettings& graphics = GetSettings()->m_graphics;
        graphics.m_displayModes.RemoveAll();
        for (const auto& [width, height] : {std::pair{1024, 768}, std::pair{1280, 1024}}) {
            CDisplayMode mode;
            mode.width = width;
            mode.height = height;
            mode.refreshRates.Add(60);
            mode.refreshRates.Add(75);
            graphics.m_displayModes.Add(mode);
        }
        // A known start for the steppers: multisampling off and the first of the two rates.
        graphics.m_multisampling = 0;
        graphics.SetRefreshRate(60);
        m_idler.emplace(m_screen->gui.get());
    }

    // The screen refers to the idler and the idler points into the GUI, so they go in that order.
    // The flags saved in SetUp are put back here, or later tests would see only two levels.
    void TearDown() override
    {
        m_settingsScreen.reset();
        m_idler.reset();
        for (int entry = 0; entry < CSettingsScreen::kMultisampleEntries; ++entry)
            CGraphicsSettings::GetMultisampleEntry(entry).supported = m_supported[entry];
        m_screen.reset();
        DestroySettings();
        m_startUp.reset();
        CGameFolderTest::TearDown();
    }

    // The reference lasts until TearDown or the next Open(), which replaces the screen.
    CCountingSettingsScreen& Open()
    {
        m_settingsScreen = std::make_unique<CCountingSettingsScreen>(*m_idler);
        m_settingsScreen->Show();
        return *m_settingsScreen;
    }

    CString Text(int tab, const char* box) const
    {
        CInstantTextBox* label = m_settingsScreen->GetPage(tab)->GetInstantTextBox(box);
        return label != nullptr ? label->GetText() : CString("<none>");
    }

    CScrollbar* Slider(int tab, const char* name) const { return m_settingsScreen->GetPage(tab)->GetScrollbar(name); }

    TButton* Button(CFixedWindow* window, const char* name) const { return window->GetButton(name); }

    const CGammaRamp& DeviceRamp() const
    {
        return dynamic_cast<CNullGraphicsDevice*>(m_screen->graphics->GetDevice())->GetGammaRamp();
    }

    std::unique_ptr<CSampleStartUp> m_startUp;
    std::optional<CSettingsGui> m_screen;
    std::optional<CSettingsIdler> m_idler;
    std::unique_ptr<CCountingSettingsScreen> m_settingsScreen;
    std::array<bool, CSettingsScreen::kMultisampleEntries> m_supported{};
};

// Starting from 1024x768 at 60 Hz, one step up in each gives 1280x1024 at 75 Hz. The next step up
// passes the last mode, returns to the first and drops the rate to 60 Hz; a step down from there
// wraps to 75 Hz.
TEST_F(SettingsScreenTest, TheResolutionWrapsToTheFirstModeAndItsFirstRate)
{
    CSettingsScreen& screen = Open();
    EXPECT_EQ(Text(1, "resolution_value"), "1024x768");
    screen.OnResolutionUp();
    screen.OnRefreshRateUp();
    EXPECT_EQ(Text(1, "resolution_value"), "1280x1024");
    EXPECT_EQ(Text(1, "refreshrate_value"), "75 Hz");
    screen.OnResolutionUp();
    EXPECT_EQ(Text(1, "resolution_value"), "1024x768");
    EXPECT_EQ(Text(1, "refreshrate_value"), "60 Hz");
    screen.OnRefreshRateDown();
    EXPECT_EQ(Text(1, "refreshrate_value"), "75 Hz");
}

TEST_F(SettingsScreenTest, MultisamplingCyclesThroughOffAndTheSupportedLevels)
{
    CSettingsScreen& screen = Open();
    struct Case
    {
        void (CSettingsScreen::*step)();
        std::array<int, 4> levels;
    };
    // Both cases run on one screen, so the second starts where the first stopped: up goes 0, 2, 4,
    // 0, 2, and down from that 2 gives 0, 4, 2, 0.
    const Case cases[] = {{&CSettingsScreen::OnMultisampleUp, {2, 4, 0, 2}},
                          {&CSettingsScreen::OnMultisampleDown, {0, 4, 2, 0}}};
    for (const Case& c : cases) {
        for (int level : c.levels) {
            (screen.*c.step)();
            EXPECT_EQ(screen.GetMultisampleLevel(), level);
            EXPECT_EQ(Text(1, "multisample_value"), CString::FromInt(level));
        }
    }
}

TEST_F(SettingsScreenTest, AGammaPastItsEndIsHeldTo100AndTheDeviceGetsTwice)
{
    CSettingsScreen& screen = Open();
    Slider(1, "gamma_slider")->SetValue(150.0f, true);
    // The product is cut to 124516, so entry 100 is 100 * 124516 / 255 = 48829 in whole numbers.
    // That fits 16 bits, so the cast drops nothing here.
    const auto step = static_cast<std::int64_t>(1.9f * 65535.0f);
    EXPECT_EQ(DeviceRamp().red[100], static_cast<std::uint16_t>(100 * step / 255));
    // The device follows the slider at once, while the setting keeps its old value until the apply
    // stores the held 100.
    EXPECT_EQ(GetSettings()->m_graphics.GetGamma(), 50.0f);
    screen.OnApply();
    EXPECT_EQ(GetSettings()->m_graphics.GetGamma(), 100.0f);
}

// From 4 a step up wraps to "Never"; the first step down returns to 4 and the second reaches 3,
// "Yearly". Nothing joins the idler's updateables, so no dialog was opened.
TEST_F(SettingsScreenTest, TheAutosaveWrapsAndAloneSavesWithoutADialog)
{
    GetSettings()->SetAutosaveInterval(4);
    CCountingSettingsScreen& screen = Open();
    screen.OnAutosaveUp();
    EXPECT_EQ(Text(0, "autosave_value"), "Never");
    screen.OnAutosaveDown();
    screen.OnAutosaveDown();
    EXPECT_EQ(Text(0, "autosave_value"), "Yearly");
    screen.OnApply();
    EXPECT_EQ(GetSettings()->GetAutosaveInterval(), 3);
    EXPECT_EQ(m_idler->GetUpdateableCount(), 0);
    EXPECT_EQ(screen.backs, 1);
    EXPECT_FALSE(screen.IsVisible());
    // A fresh object read from the file shows what was really written. Gamma and music volume were
    // not touched and must come back as they are in memory.
    CSettings loaded;
    loaded.Load(MeasureCpuSpeedAtOnce);
    EXPECT_EQ(loaded.GetAutosaveInterval(), 3);
    EXPECT_EQ(loaded.m_graphics.GetGamma(), GetSettings()->m_graphics.GetGamma());
    EXPECT_EQ(loaded.m_musicVolume, GetSettings()->m_musicVolume);
}

TEST_F(SettingsScreenTest, BackRestoresTheVolumesAndApplyKeepsThem)
{
    GetSettings()->m_musicVolume = 80.0f;
    CCountingSettingsScreen& screen = Open();
    Slider(2, "musicvolume_slider")->SetValue(30.0f, true);
    // UpdateVolumes puts the slider's 30 into the live settings, so that Back has something to
    // undo.
    screen.UpdateVolumes();
    EXPECT_EQ(GetSettings()->m_musicVolume, 30.0f);
    screen.Back();
    EXPECT_EQ(GetSettings()->m_musicVolume, 80.0f);
    screen.Show();
    Slider(2, "musicvolume_slider")->SetValue(30.0f, true);
    // No UpdateVolumes comes before this apply, so OnApply has to take the 30 from the slider
    // itself.
    screen.OnApply();
    EXPECT_EQ(GetSettings()->m_musicVolume, 30.0f);
    screen.Show();
    screen.Back();
    EXPECT_EQ(GetSettings()->m_musicVolume, 30.0f);
}

TEST_F(SettingsScreenTest, ANewModeAsksForARestart)
{
    CCountingSettingsScreen& screen = Open();
    screen.OnResolutionUp();
    screen.OnApply();
    // The one updateable is the dialog. The new width is already stored and the screen has closed
    // by then.
    EXPECT_EQ(m_idler->GetUpdateableCount(), 1);
    EXPECT_EQ(GetSettings()->m_graphics.m_width, 1280);
    EXPECT_EQ(screen.backs, 1);
}

TEST_F(SettingsScreenTest, AFailedSaveAlertsAndKeepsTheScreenOpen)
{
    // A directory under the file's name makes the save fail. The file has to be removed first,
    // since create_directory cannot replace it.
    std::filesystem::remove("settings.txt");
    std::filesystem::create_directory("settings.txt");
    CCountingSettingsScreen& screen = Open();
    screen.OnAutosaveUp();
    screen.OnApply();
    EXPECT_EQ(m_idler->GetUpdateableCount(), 1);
    EXPECT_EQ(screen.backs, 0);
    EXPECT_TRUE(screen.IsVisible());
    // Both buttons stay usable, so the user can try again or leave.
    for (const char* name : {"BackButton", "ApplyButton"})
        EXPECT_FALSE(Button(screen.GetScreenWindow(), name)->IsDisabled()) << name;
    EXPECT_FALSE(std::filesystem::exists("settings.txt.tmp"));
}

TEST_F(SettingsScreenTest, WithTheSoundOffTheVolumeSlidersAreLocked)
{
    // So low a master volume counts as sound off, and the master slider is locked along with the
    // other two.
    GetSettings()->m_masterVolume = 0.005f;
    Open();
    for (const char* name : {"mastervolume_slider", "effectvolume_slider", "musicvolume_slider"})
        EXPECT_TRUE(Slider(2, name)->IsSliderLocked()) << name;
}

TEST_F(SettingsScreenTest, WithoutModesOrLevelsTheSteppersAreOff)
{
    // This must come before Open(). TearDown still restores the flags, as it works from the copy
    // made in SetUp.
    GetSettings()->m_graphics.m_displayModes.RemoveAll();
    for (int entry = 0; entry < CSettingsScreen::kMultisampleEntries; ++entry)
        CGraphicsSettings::GetMultisampleEntry(entry).supported = false;
    CSettingsScreen& screen = Open();
    CFixedWindow* video = screen.GetPage(1);
    for (const char* name : {"decrease_resolution_button", "increase_refreshrate_button",
                             "increase_multisample_button"})
        EXPECT_TRUE(Button(video, name)->IsDisabled()) << name;
    // A disabled button only stops clicks; calling the handlers directly shows that they cope with
    // an empty mode list as well.
    screen.OnResolutionUp();
    screen.OnRefreshRateUp();
    EXPECT_EQ(Text(1, "resolution_value"), "");
}

} // namespace
