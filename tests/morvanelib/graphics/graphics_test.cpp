/*
 * Drives CGraphics against a null graphics system that records creations, calls and states for the
 * tests to read. A fixture test usually adjusts m_settings and m_system first and then calls Make,
 * which hands the system over to the graphics; from then on the device is reached through
 * m_system. Loss and failing resets are simulated on the null device, after which the tests step
 * through TestDevice, Present and ResetDevice. Registered objects report to the list behind
 * g_events, waits are counted in g_sleeps, and messages are read back through m_log. The last test
 * uses the null device alone.
 */
#include "morvanelib/graphics/graphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "morvanelib/graphics/graphicsexception.h"
#include "morvanelib/graphics/cameraview.h"
#include "morvanelib/graphics/lostdeviceinterface.h"
#include "morvanelib/graphics/nullgraphicsdevice.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/settings/graphicssettings.h"
#include "tests/morvanelib/log/logrecorder.h"

namespace
{
// Points at the m_events of the running fixture. CRecordingObject writes through it without a
// check, so its callbacks may run only while a fixture is alive.
std::vector<std::string>* g_events = nullptr;
int g_sleeps = 0;

// Takes the place of the real wait, so a test with a lost device goes on at once and can count the
// waits. Being a free function, it keeps its count in a global, which the fixture sets back to 0.
void CountSleep(int)
{
    ++g_sleeps;
}

// Tells the shared event list of loss and reset.
class CRecordingObject : public CLostDeviceInterface
{
public:
    explicit CRecordingObject(std::string name) : m_name(std::move(name)) {}
    void OnDeviceLost() override { g_events->push_back(m_name + " lost"); }
    void OnDeviceReset() override { g_events->push_back(m_name + " reset"); }

private:
    std::string m_name;
};

// A windowed 1024 x 768 device on the null system, made by each test after
// it has changed the settings or the system.
class GraphicsTest : public ::testing::Test
{
protected:
    GraphicsTest()
    {
        g_events = &m_events;
        g_sleeps = 0;
        m_settings.SetFullScreen(false);
        m_settings.m_videoMemory = 256;
        m_settings.m_multisampling = 0;
        m_system->m_modes = {{1024, 768, 60}, {1280, 1024, 60}, {1280, 1024, 75}, {1920, 1200, 60}};
        // The multisample table is static and keeps its values from one test to the next, so each
        // test starts with nothing supported.
        for (int index = 0; index < 15; ++index)
            CGraphicsSettings::GetMultisampleEntry(index).supported = false;
    }
    ~GraphicsTest() override { g_events = nullptr; }

    // Moves the system away: m_ownedSystem is empty afterwards, and another Make needs a new
    // system first. The settings must be ready by now, because the constructor already creates the
    // device.
    void Make()
    {
        m_graphics = std::make_unique<CGraphics>(std::move(m_ownedSystem), m_settings);
        m_graphics->SetSleepFunction(CountSleep);
    }

    // Valid only after Make and while m_graphics lives, since the graphics owns the system that
    // m_system points to.
    CNullGraphicsDevice& Device() const { return *m_system->m_device; }

    std::vector<std::string> Lines(unsigned int channel) const { return m_log.GetLines(channel); }

    // Compares whole log entries, so the line must include its final newline.
    bool Logged(const std::string& line) const
    {
        const std::vector<std::string> lines = Lines(LOG_KERNEL_RELEASE);
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    // Declared before the graphics, so it exists when the constructor logs and is destroyed after
    // the graphics is gone.
    CLogRecorder m_log;
    std::vector<std::string> m_events;
    CGraphicsSettings m_settings;
    std::unique_ptr<CNullGraphicsSystem> m_ownedSystem = std::make_unique<CNullGraphicsSystem>();
    // Must be declared after m_ownedSystem, from which it is initialised. Moving the ownership
    // later does not change the address.
    CNullGraphicsSystem* m_system = m_ownedSystem.get();
    std::unique_ptr<CGraphics> m_graphics;
};

TEST_F(GraphicsTest, AWindowedDeviceTakesTheWindowsSizeAndShowsBlackAtOnce)
{
    m_settings.m_width = 1280;
    m_settings.m_height = 1024;
    // The screen offers 60 and 75 at this size; the nearer one, 75, is written back to the
    // settings, although the windowed device itself is created with a rate of 0.
    m_settings.SetRefreshRate(72);
    Make();
    ASSERT_EQ(m_system->m_creations.size(), 1u);
    const CNullGraphicsSystem::CCreation& creation = m_system->m_creations[0];
    // In a window, Direct3D takes a back buffer size of zero to mean the size of the window.
    EXPECT_EQ(creation.parameters.backBufferWidth, 0);
    EXPECT_EQ(creation.parameters.backBufferHeight, 0);
    EXPECT_TRUE(creation.parameters.windowed);
    EXPECT_TRUE(creation.parameters.vsync);
    EXPECT_EQ(creation.parameters.refreshRate, 0);
    EXPECT_EQ(m_graphics->GetScreenSize(), std::make_pair(1280, 1024));
    EXPECT_EQ(m_settings.GetRefreshRate(), 75);
    EXPECT_EQ(GetGraphics(), m_graphics.get());
    // The constructor has already cleared to black and presented one frame, so the other tests
    // count clears, presents and frames from 1.
    EXPECT_EQ(Device().GetCalls().clears, 1);
    EXPECT_EQ(Device().GetLastClearColor(), 0xFF000000u);
    EXPECT_EQ(Device().GetCalls().presents, 1);
    EXPECT_EQ(m_graphics->GetFrameCount(), 1);
    EXPECT_EQ(m_graphics->GetMainCamera()->viewport.width, 1280);
    EXPECT_EQ(m_graphics->GetMainCamera()->pickObjects, 1);
    const std::vector<std::string> lines = Lines(LOG_KERNEL_RELEASE);
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "Creating device with: D3DCREATE_SOFTWARE_VERTEXPROCESSING\n\tFullscreen=no\n"
                        "\tResolution=1280x1024\n"),
              lines.end());
    EXPECT_TRUE(Logged("Done creating device.\n"));
    // The graphics makes itself known to GetGraphics when it is built and withdraws when it is
    // destroyed.
    m_graphics.reset();
    EXPECT_EQ(GetGraphics(), nullptr);
}

// The screen offers no 1280 x 720 mode, yet a window of that size is drawn
// in whole: the layouts are placed in the window, not in the nearest mode.
// In full screen the mode holds.
TEST_F(GraphicsTest, AWindowedDeviceTakesTheSizeOfTheWindowItDrawsIn)
{
    m_settings.m_width = 1280;
    m_settings.m_height = 720;
    m_system->m_windowSize = {1280, 720};
    Make();
    EXPECT_EQ(m_graphics->GetScreenSize(), std::make_pair(1280, 720));
    EXPECT_EQ(m_graphics->GetMainCamera()->viewport.height, 720);

    // Make builds the new graphics before its assignment drops the old one. Destroying the old one
    // here keeps the two from being alive together.
    m_graphics.reset();
    m_ownedSystem = std::make_unique<CNullGraphicsSystem>();
    m_system = m_ownedSystem.get();
    m_system->m_modes = {{1280, 1024, 60}};
    // The window keeps its 720 lines, but full screen goes by the modes, and the only one offered
    // is 1280 x 1024.
    m_system->m_windowSize = {1280, 720};
    m_settings.SetFullScreen(true);
    Make();
    EXPECT_EQ(m_graphics->GetScreenSize(), std::make_pair(1280, 1024));
}

TEST_F(GraphicsTest, AFullScreenDeviceTakesTheChosenModeAndItsRate)
{
    m_settings.SetFullScreen(true);
    // A rate of 0 names no wish: the rate of the chosen mode, 60, is used and written back to the
    // settings.
    m_settings.SetRefreshRate(0);
    // This value shows in the log as hardware vertex processing; the windowed test above, which
    // leaves the setting alone, logs software.
    m_settings.m_vertexProcessing = 0x40;
    m_settings.m_height = 768;
    Make();
    const CPresentParameters& parameters = m_system->m_creations[0].parameters;
    EXPECT_FALSE(parameters.windowed);
    EXPECT_EQ(parameters.backBufferWidth, 1024);
    EXPECT_EQ(parameters.backBufferHeight, 768);
    EXPECT_EQ(parameters.refreshRate, 60);
    EXPECT_EQ(m_settings.GetRefreshRate(), 60);
    const std::vector<std::string> lines = Lines(LOG_KERNEL_RELEASE);
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "Creating device with: D3DCREATE_HARDWARE_VERTEXPROCESSING\n\tFullscreen=yes\n"
                        "\tRefreshRate=60\n\tResolution=1024x768\n"),
              lines.end());
}

TEST_F(GraphicsTest, MultisamplingIsLoweredToWhatTheMemoryLeaves)
{
    struct Case
    {
        std::pair<int, int> size;
        int memory;
        int setting;
        std::vector<int> supported;
        int samples;
        std::vector<std::string> lines;
    };
    const std::string disabled = "Multisampling disabled because your graphics card doesn't have enough memory.\n";
    const std::string lowered = "Multisampling level was lowered because your graphics card doesn't have enough memory.\n";
    // At 1920 x 1200 a memory of 128 is too little for 4 samples, so the level falls to the next
    // supported one: 3 where the card has it, otherwise 2, and 0 when only 4 is supported. A
    // memory of 256 keeps 4. At 1024 x 768 a memory of 64 does not even leave room for 2. A level
    // of 0 forced by the memory logs only the disabled message, while a setting of 0 logs that
    // none is used.
    const Case cases[] = {
        {{1920, 1200}, 128, 4, {3, 4}, 3, {lowered, "Using multisampling: 3\n"}},
        {{1920, 1200}, 256, 4, {2, 4}, 4, {"Using multisampling: 4\n"}},
        {{1920, 1200}, 128, 4, {2, 4}, 2, {lowered, "Using multisampling: 2\n"}},
        {{1024, 768}, 64, 4, {4}, 0, {disabled}},
        {{1024, 768}, 64, 2, {2}, 0, {disabled}},
        {{1024, 768}, 256, 0, {}, 0, {"Not using multisampling.\n"}},
        {{1920, 1200}, 128, 4, {4}, 0, {disabled}},
    };
    for (const Case& c : cases)
    {
        CLogRecorder log;
        // Entry index stands for index + 2 samples, so the entries 0 to 14 cover 2 to 16. All are
        // written in each pass, as the static table still holds those of the case before.
        for (int index = 0; index < 15; ++index)
            CGraphicsSettings::GetMultisampleEntry(index).supported =
                std::count(c.supported.begin(), c.supported.end(), index + 2) > 0;
        CGraphicsSettings settings;
        settings.SetFullScreen(false);
        settings.m_width = c.size.first;
        settings.m_height = c.size.second;
        settings.m_videoMemory = c.memory;
        settings.m_multisampling = c.setting;
        auto system = std::make_unique<CNullGraphicsSystem>();
        system->m_modes = {{c.size.first, c.size.second, 60}};
        // Taken before the move, which empties the pointer. The graphics then keeps the system
        // alive until the end of the pass.
        CNullGraphicsSystem& made = *system;
        CGraphics graphics(std::move(system), settings);
        EXPECT_EQ(made.m_creations[0].parameters.multiSampleType, c.samples) << c.memory << " " << c.setting;
        std::vector<std::string> lines;
        for (const std::string& line : log.GetLines(LOG_KERNEL_RELEASE))
        {
            // Leaving out the first letter finds the messages with a capital and those without.
            if (line.find("ultisampl") != std::string::npos)
                lines.push_back(line);
        }
        EXPECT_EQ(lines, c.lines) << c.memory << " " << c.setting;
    }
}

TEST_F(GraphicsTest, AFailedFullScreenFallsBackToTheDesktopOnce)
{
    m_settings.SetFullScreen(true);
    m_settings.m_width = 1920;
    m_settings.m_height = 1200;
    // Only the first attempt fails. The second one asks for the desktop's size, and its success
    // overwrites the size in the settings, so they match the screen that was really made.
    m_system->m_failingFullScreenCreations = 1;
    m_system->m_desktop = {1280, 1024, 0};
    Make();
    ASSERT_EQ(m_system->m_creations.size(), 2u);
    const CPresentParameters& second = m_system->m_creations[1].parameters;
    EXPECT_EQ(std::make_pair(second.backBufferWidth, second.backBufferHeight), std::make_pair(1280, 1024));
    // The desktop reports a rate of 0, yet the second attempt asks for 60.
    EXPECT_EQ(second.refreshRate, 60);
    EXPECT_EQ(m_graphics->GetScreenSize(), std::make_pair(1280, 1024));
    EXPECT_EQ(std::make_pair(m_settings.m_width, m_settings.m_height), std::make_pair(1280, 1024));
    EXPECT_TRUE(Logged("Failed!  Trying desktop resolution: 1280x1024  and default refresh.\n"));
    EXPECT_EQ(Lines(LOG_MORVANE_ERROR),
              std::vector<std::string>{"Failed!  Trying desktop resolution and default refresh!\n"});
}

TEST_F(GraphicsTest, WithoutADeviceTheGraphicsThrowsTheReason)
{
    // The graphics that fails destroys its system: the count is kept aside.
    struct CCountingSystem : CNullGraphicsSystem
    {
        explicit CCountingSystem(size_t& count) : m_count(count) {}
        // The members of the base are still alive in this destructor, so the number can be copied
        // out before they go. The counter itself must outlive the system.
        ~CCountingSystem() override { m_count = m_creations.size(); }
        size_t& m_count;
    };
    struct Case
    {
        bool fullScreen;
        int failingFullScreen;
        bool failWindowed;
        size_t creations;
    };
    // A window gets one attempt, full screen two. In the second case a windowed creation would
    // succeed, so the exception shows that the fallback stays in full screen.
    for (const Case& c : {Case{false, 0, true, 1}, Case{true, 2, false, 2}})
    {
        CGraphicsSettings settings;
        settings.SetFullScreen(c.fullScreen);
        size_t creations = 0;
        auto system = std::make_unique<CCountingSystem>(creations);
        system->m_failingFullScreenCreations = c.failingFullScreen;
        system->m_failWindowedCreation = c.failWindowed;
        try
        {
            // The exception leaves the constructor, so the destructor of CGraphics never runs;
            // GetGraphics must be null all the same.
            CGraphics graphics(std::move(system), settings);
            ADD_FAILURE() << "a device was made";
        }
        catch (const CGraphicsException& failure)
        {
            EXPECT_EQ(failure.GetDescription(), CString("Failed to create a graphics device: D3DERR_NOTAVAILABLE"));
        }
        EXPECT_EQ(creations, c.creations);
        EXPECT_EQ(GetGraphics(), nullptr);
    }
}

TEST_F(GraphicsTest, GammaIsARampFromTheBrightness)
{
    m_settings.SetGamma(100.0f);
    Make();
    const CGammaRamp& ramp = Device().GetGammaRamp();
    // The ramp climbs by about 488 a step, against 257 for a straight ramp. Entry 134 still fits
    // with 65431, but 135 * 488 = 65880 would pass the 16-bit limit, so from there on the entries
    // stay at 65535.
    EXPECT_EQ(ramp.red[128], 62502);
    EXPECT_EQ(ramp.green[134], 65431);
    for (int index = 135; index < 256; ++index)
        EXPECT_EQ(ramp.blue[index], 65535) << index;
    // A brightness of 1 gives the straight ramp, index * 257, which ends at 255 * 257 = 65535.
    m_graphics->SetGamma(1.0f);
    EXPECT_EQ(Device().GetGammaRamp().red[255], 65535);
    EXPECT_EQ(Device().GetGammaRamp().red[1], 257);
    // Even at 0 a tenth of the range remains: 65535 / 10, cut to 6553.
    m_graphics->SetGamma(0.0f);
    EXPECT_EQ(Device().GetGammaRamp().red[255], 6553);
}

TEST_F(GraphicsTest, TheDefaultStatesAreSetAndWireframeChangesTheFill)
{
    Make();
    // A reference into the device, so the checks after SetWireframe see the new fill mode without
    // fetching the states again.
    const CDeviceStates& states = Device().GetStates();
    EXPECT_EQ(states.render[kStateAlphaBlendEnable], 1u);
    EXPECT_EQ(states.render[kStateAlphaTestEnable], 1u);
    EXPECT_EQ(states.render[kStateAlphaRef], 8u);
    EXPECT_EQ(states.render[kStateAlphaFunc], kCompareGreaterEqual);
    EXPECT_EQ(states.render[kStateCullMode], kCullNone);
    EXPECT_EQ(states.render[kStateLighting], 0u);
    // Blending is on, but one and zero let the source replace the target unchanged until other
    // factors are set.
    EXPECT_EQ(states.render[kStateSrcBlend], kBlendOne);
    EXPECT_EQ(states.render[kStateDestBlend], kBlendZero);
    EXPECT_EQ(states.render[kStateFillMode], kFillSolid);
    EXPECT_EQ(states.material.diffuse.red, 1.0f);
    EXPECT_EQ(states.material.emissive.alpha, 1.0f);
    EXPECT_EQ(states.material.emissive.red, 0.0f);
    EXPECT_EQ(states.material.power, 1.0f);
    EXPECT_EQ(states.stages[0][kStageColorOp], kStageOpModulate);
    EXPECT_EQ(states.stages[0][kStageAlphaOp], kStageOpModulate);
    for (int stage = 1; stage < 4; ++stage)
    {
        EXPECT_EQ(states.stages[stage][kStageColorOp], kStageOpDisable) << stage;
        EXPECT_EQ(states.stages[stage][kStageColorArg1], kStageArgTexture) << stage;
        EXPECT_EQ(states.stages[stage][kStageAlphaArg2], kStageArgCurrent) << stage;
    }
    m_graphics->SetWireframe(true);
    EXPECT_EQ(states.render[kStateFillMode], kFillWireframe);
    // Restoring the defaults keeps the chosen fill mode: wireframe is remembered by the graphics
    // and is not reset to solid.
    m_graphics->SetDefaultRenderStates();
    EXPECT_EQ(states.render[kStateFillMode], kFillWireframe);
}

TEST_F(GraphicsTest, ALostDeviceWaitsOnceThenResetsAndDrawsAgainTheFrameAfter)
{
    Make();
    CRecordingObject first("first");
    CRecordingObject second("second");
    m_graphics->RegisterLostDeviceObject(&first);
    m_graphics->RegisterLostDeviceObject(&second);
    ASSERT_TRUE(m_graphics->TestDevice());
    Device().SimulateLoss();
    Device().FailResets(1);

    // The first test finds the loss, waits once and does not try a reset yet.
    EXPECT_FALSE(m_graphics->TestDevice());
    EXPECT_EQ(g_sleeps, 1);
    EXPECT_FALSE(m_graphics->IsDeviceUsable());
    // While the device is unusable, Present does not reach it and returns 0, yet the frame is
    // counted: 2 frames against 1 present.
    EXPECT_EQ(m_graphics->Present(), 0);
    EXPECT_EQ(m_graphics->GetFrameCount(), 2);
    EXPECT_EQ(Device().GetCalls().presents, 1);

    // This test tries the reset, which fails as ordered. The objects were told of the loss
    // beforehand, but no reset is reported to them.
    EXPECT_FALSE(m_graphics->TestDevice());
    EXPECT_EQ(m_events, (std::vector<std::string>{"first lost", "second lost"}));
    EXPECT_FALSE(m_graphics->WasDeviceReset());

    m_graphics->SetWireframe(true);
    // The second attempt succeeds after telling the objects of the loss again, so OnDeviceLost
    // must bear being called twice in a row. The test still answers false in the pass that resets;
    // drawing resumes with the next one.
    EXPECT_FALSE(m_graphics->TestDevice());
    EXPECT_EQ(m_events, (std::vector<std::string>{"first lost", "second lost", "first lost", "second lost",
                                                  "first reset", "second reset"}));
    EXPECT_TRUE(m_graphics->WasDeviceReset());
    EXPECT_TRUE(m_graphics->IsDeviceUsable());
    EXPECT_EQ(Device().GetCalls().resets, 2);
    // Wireframe was switched on while the device was lost; the reset applies the states anew, with
    // that choice in them.
    EXPECT_EQ(Device().GetStates().render[kStateFillMode], kFillWireframe);
    EXPECT_EQ(g_sleeps, 1);

    EXPECT_TRUE(m_graphics->TestDevice());
    EXPECT_EQ(m_graphics->Present(), 0);
    EXPECT_EQ(Device().GetCalls().presents, 2);
    // The flag stays up until a caller lowers it; neither TestDevice nor Present has done so.
    m_graphics->SetDeviceResetFlag(false);
    EXPECT_FALSE(m_graphics->WasDeviceReset());
}

TEST_F(GraphicsTest, AFailedPresentMarksTheDeviceLostWithoutAWait)
{
    Make();
    Device().SimulateLoss();
    // Present notes the loss itself, so the following TestDevice does not discover it and does not
    // wait. Two tests answer false before the third allows drawing again.
    EXPECT_EQ(m_graphics->Present(), kDeviceLost);
    EXPECT_FALSE(m_graphics->IsDeviceUsable());
    EXPECT_FALSE(m_graphics->TestDevice());
    EXPECT_FALSE(m_graphics->TestDevice());
    EXPECT_EQ(g_sleeps, 0);
    EXPECT_TRUE(m_graphics->TestDevice());
}

TEST_F(GraphicsTest, ResettingChangesTheModeAndAFailureIsRetriedByTheTest)
{
    Make();
    CRecordingObject object("object");
    m_graphics->RegisterLostDeviceObject(&object);
    m_graphics->ResetDevice({1280, 1024}, 75, true);
    EXPECT_FALSE(Device().GetParameters().windowed);
    EXPECT_EQ(Device().GetParameters().backBufferWidth, 1280);
    EXPECT_EQ(Device().GetParameters().refreshRate, 75);
    EXPECT_TRUE(Logged("Reset occurred.\n"));
    EXPECT_EQ(m_events, (std::vector<std::string>{"object lost", "object reset"}));
    EXPECT_TRUE(m_graphics->WasDeviceReset());

    // Back in a window, the rate becomes 0 while the back buffer width stays 1280 from the full
    // screen before. The screen size comes out as 1024 x 768, since m_modes offers no 800 x 600.
    m_graphics->ResetDevice({800, 600}, 60, false);
    EXPECT_TRUE(Device().GetParameters().windowed);
    EXPECT_EQ(Device().GetParameters().backBufferWidth, 1280);
    EXPECT_EQ(Device().GetParameters().refreshRate, 0);
    EXPECT_EQ(m_graphics->GetScreenSize(), std::make_pair(1024, 768));

    Device().FailResets(1);
    m_events.clear();
    m_graphics->ResetDevice({1920, 1200}, 60, true);
    // The result is logged as a signed decimal: -2005530518 is 0x8876086A, the code of
    // D3DERR_NOTAVAILABLE.
    EXPECT_EQ(Lines(LOG_MORVANE_ERROR), std::vector<std::string>{"Reset failed.  HRESULT: -2005530518   "
                                                                 "D3DERR_NOTAVAILABLE\n"});
    EXPECT_EQ(m_events, std::vector<std::string>{"object lost"});
    // A failed ResetDevice does not mark the device unusable; the next TestDevice finds the state,
    // waits once and answers false. The one after it resets with the parameters that failed, hence
    // the width of 1920.
    EXPECT_TRUE(m_graphics->IsDeviceUsable());
    EXPECT_FALSE(m_graphics->TestDevice());
    EXPECT_EQ(g_sleeps, 1);
    EXPECT_FALSE(m_graphics->TestDevice());
    EXPECT_EQ(Device().GetParameters().backBufferWidth, 1920);
    EXPECT_TRUE(m_graphics->TestDevice());
}

TEST_F(GraphicsTest, LostDeviceObjectsAreRemovedOnceEach)
{
    Make();
    CRecordingObject object("object");
    // Registering twice makes two entries, and each removal takes out one, so the third finds none
    // and returns false. An object must be unregistered as often as it was registered to stop the
    // callbacks.
    m_graphics->RegisterLostDeviceObject(&object);
    m_graphics->RegisterLostDeviceObject(&object);
    EXPECT_TRUE(m_graphics->UnregisterLostDeviceObject(&object));
    EXPECT_TRUE(m_graphics->UnregisterLostDeviceObject(&object));
    EXPECT_FALSE(m_graphics->UnregisterLostDeviceObject(&object));
    m_graphics->ResetDevice({1024, 768}, 60, false);
    EXPECT_TRUE(m_events.empty());
}

TEST_F(GraphicsTest, SceneBracketsClearAndCountTheFrames)
{
    Make();
    // The count is handed out by reference, so it can be set here; BeginScene puts it back to 0
    // whether or not it clears.
    GetRenderedObjectCount() = 5;
    m_graphics->BeginScene(false);
    EXPECT_EQ(GetRenderedObjectCount(), 0);
    EXPECT_EQ(Device().GetCalls().clears, 1);
    m_graphics->ClearToColor(64, 128, 191);
    // The channels are packed with full alpha in front: 64, 128 and 191 are 0x40, 0x80 and 0xBF.
    EXPECT_EQ(Device().GetLastClearColor(), 0xFF4080BFu);
    m_graphics->BeginScene(true);
    EXPECT_EQ(Device().GetLastClearColor(), 0xFF000000u);
    m_graphics->EndScene();
    EXPECT_EQ(m_graphics->Present(), 0);
    // The frame drawn by the constructor adds one begin and one end to the two begins and the
    // single end made here.
    EXPECT_EQ(Device().GetCalls().beginScenes, 3);
    EXPECT_EQ(Device().GetCalls().endScenes, 2);
    EXPECT_EQ(m_graphics->GetFrameCount(), 2);
}

TEST_F(GraphicsTest, TheVideoMemoryReportListsEveryKindInKilobytes)
{
    Make();
    // Full screen gives the back buffer an explicit size, where a window would be created with 0 x
    // 0. The 6144 KB expected below are 1024 * 768 * 8 bytes.
    m_graphics->ResetDevice({1024, 768}, 60, true);
    EXPECT_EQ(m_graphics->LogVideoMemoryUsage(), CString("\n\t[Video Memory usage]\n"
                                                         "\tSurface        : 6144 KB\n"
                                                         "\tVolume         : 0 KB\n"
                                                         "\tTexture        : 0 KB\n"
                                                         "\tVolumeTexture  : 0 KB\n"
                                                         "\tCubeTexture    : 0 KB\n"
                                                         "\tVertexBuffer   : 0 KB\n"
                                                         "\tIndexBuffer    : 0 KB\n"
                                                         "\t          Total: 6144 KB\n"));
}
} // namespace

namespace
{
TEST(GraphicsDeviceTest, LightsKeepWhetherTheyAreOnAcrossNewSettings)
{
    CNullGraphicsDevice device({});
    CDeviceLight light;
    light.type = ELightType::kPoint;
    light.range = 12.0f;
    // The light is switched on before it has settings. SetLight then takes over type and range but
    // not the enabled state of the light passed in, so light 2 stays on.
    device.LightEnable(2, true);
    device.SetLight(2, light);
    // Neither index 8 here nor -1 below disturbs the lights checked afterwards: 2 keeps its
    // settings and 1 stays off.
    device.SetLight(8, light);
    device.LightEnable(-1, true);
    EXPECT_TRUE(device.GetStates().lights[2].enabled);
    EXPECT_EQ(device.GetStates().lights[2].range, 12.0f);
    EXPECT_EQ(device.GetStates().lights[2].type, ELightType::kPoint);
    EXPECT_FALSE(device.GetStates().lights[1].enabled);
}
} // namespace
