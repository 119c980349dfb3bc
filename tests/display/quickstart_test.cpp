// The program quick-started into a game on the sample, played through SDL
// events pushed while its main loop runs.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "morvanelib/graphics/frameimage.h"
#include "morvanelib/io/bitmap.h"
#include "morvanelib/io/discfile.h"
#include "morvanelib/window/application.h"
#include "morvanelib/window/messagebox.h"
#include "source/app/desktophost.h"
#include "source/app/kovidler.h"
#include "source/app/kovapplication.h"
#include "source/app/programentry.h"
#include "source/app/programobjects.h"
#include "source/game/gamestate.h"
#include "source/game/kovdate.h"
#include "tests/morvanelib/graphics/framecompare.h"
#include "tests/morvanelib/io/tempdirectory.h"
#include "tests/display/sdlinput.h"
#include "tests/morvanelib/window/sdlevents.h"
#include "tests/support/fixturepath.h"

namespace
{

using namespace std::chrono_literals;

// Within the display tests' time limit.
constexpr auto kStartTimeout = 90s;
// Frames of the reference are this many times smaller each way.
constexpr int kReduction = 4;

bool FileContains(const std::filesystem::path& path, const std::string& text)
{
    std::ifstream file(path);
    const std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return content.find(text) != std::string::npos;
}

template <typename TTest>
bool WaitFor(TTest test, std::chrono::seconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!test()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(100ms);
    }
    return true;
}

void PushKey(SDL_Keycode key)
{
    SDL_Event down = MakeKeyEvent(SDL_KEYDOWN, key, KMOD_NONE);
    SDL_Event up = MakeKeyEvent(SDL_KEYUP, key, KMOD_NONE);
    SDL_PushEvent(&down);
    SDL_PushEvent(&up);
    std::this_thread::sleep_for(200ms);
}

// Held for about ten frames of the software renderer.
void HoldKey(SDL_Keycode key)
{
    SDL_Event down = MakeKeyEvent(SDL_KEYDOWN, key, KMOD_NONE);
    SDL_Event up = MakeKeyEvent(SDL_KEYUP, key, KMOD_NONE);
    down.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    up.key.keysym.scancode = down.key.keysym.scancode;
    SDL_PushEvent(&down);
    std::this_thread::sleep_for(300ms);
    SDL_PushEvent(&up);
    std::this_thread::sleep_for(200ms);
}

SDL_Window* GameWindow()
{
    return GetApplication() != nullptr ? GetApplication()->GetWindowHandle() : nullptr;
}

// The pointer to the window point, as the video system tells a move.
void MovePointer(int x, int y)
{
    SDL_WarpMouseInWindow(GameWindow(), x, y);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = SDL_GetWindowID(GameWindow());
    motion.motion.x = x;
    motion.motion.y = y;
    SDL_PushEvent(&motion);
    std::this_thread::sleep_for(1s);
}

// At the window point: a wheel notch towards the screen, or a left click.
void PushWheel(int x, int y)
{
    MovePointer(x, y);
    PushWheelNotch(GameWindow(), 1);
    std::this_thread::sleep_for(200ms);
}

void PushClick(int x, int y)
{
    MovePointer(x, y);
    for (Uint32 type : {static_cast<Uint32>(SDL_MOUSEBUTTONDOWN), static_cast<Uint32>(SDL_MOUSEBUTTONUP)}) {
        SDL_Event event = MakeButtonEvent(type, SDL_BUTTON_LEFT, 1);
        event.button.windowID = SDL_GetWindowID(GameWindow());
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
        std::this_thread::sleep_for(1s);
    }
}

void PushText(const char* text)
{
    SDL_Event event = MakeTextEvent(text);
    SDL_PushEvent(&event);
    std::this_thread::sleep_for(200ms);
}

constexpr int kTerrainMapMode = 0;
constexpr int kPoliticalMapMode = 1;
std::pair<int, int> mapModesAfterClicks{-1, -1};

// Only the mode is read, between frames.
int WaitForMapMode(int mapMode)
{
    WaitFor([mapMode] { return GetCurrentIdler() != nullptr && GetCurrentIdler()->GetMapMode() == mapMode; }, 10s);
    return GetCurrentIdler() != nullptr ? GetCurrentIdler()->GetMapMode() : -1;
}

int speedAfterPresses = -1;

// Only the speed is read, between frames.
int WaitForSpeed(int speed)
{
    WaitFor([speed] { return GetCurrentGameState().GetClock().GetSpeed() == speed; }, 10s);
    return GetCurrentGameState().GetClock().GetSpeed();
}

// Once the game's first frame logged its pause: Pause, the camera east,
// a zoom notch over the map, '+' four times, the terrain and then the
// political map mode's buttons, play into the third day, Pause, the camera
// back over the capital (the eastward way depends on the frames' times), a
// screenshot, and the end of the program.
void PlayScript()
{
    constexpr int kMapX = 640;
    constexpr int kMapY = 400;
    // The middle of the menu bar's "mapmode_1" and "mapmode_2", at the
    // bottom of the screen.
    constexpr int kTerrainX = 18;
    constexpr int kPoliticalX = 44;
    constexpr int kPoliticalY = 768 - 34 + 17;
    if (WaitFor([] { return FileContains("logs/time.log", "Timer check for"); }, kStartTimeout)) {
        PushKey(SDLK_PAUSE);
        HoldKey(SDLK_RIGHT);
        PushWheel(kMapX, kMapY);
        for (int press = 0; press < 4; ++press)
            PushText("+");
        speedAfterPresses = WaitForSpeed(4);
        // The game starts in the political mode: the terrain mode's button
        // first, so that the political one's click shows.
        PushClick(kTerrainX, kPoliticalY);
        mapModesAfterClicks.first = WaitForMapMode(kTerrainMapMode);
        PushClick(kPoliticalX, kPoliticalY);
        mapModesAfterClicks.second = WaitForMapMode(kPoliticalMapMode);
        // Hungary's mobilisation, in some hour of the second day, opens the
        // popup the reference shows; a loaded machine draws fewer frames, so
        // the script waits for the third day rather than for a time. Only a
        // date is read, between frames.
        WaitFor([] { return CKovDate(1936, 1, 3) < GetCurrentGameState().GetDate(); }, kStartTimeout);
        std::this_thread::sleep_for(1s);
        PushKey(SDLK_PAUSE);
        std::this_thread::sleep_for(1s);
        PushKey(SDLK_HOME);
        PushKey(SDLK_F11);
        WaitFor([] { return std::filesystem::exists("Screenshots/Brel_1.bmp"); }, 60s);
    }
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

class CScriptedApplication : public CKovApplication
{
public:
    using CKovApplication::CKovApplication;

    void Run() override
    {
        std::thread script(PlayScript);
        CKovApplication::Run();
        script.join();
        date = GetCurrentGameState().GetDate();
    }

    static inline CKovDate date;
};

class CScriptedHost : public CDesktopHost
{
public:
    std::unique_ptr<CProgramApplication> CreateApplication(CSystemInterface* system, CSettings* settings) override
    {
        return std::make_unique<CScriptedApplication>(system, settings);
    }
};

// The 24-bit screenshot as RGBA, every kReduction-th pixel of every
// kReduction-th row.
CFrameImage ReduceBitmap(const CBitmap& bitmap)
{
    CFrameImage frame;
    frame.width = bitmap.GetWidth() / kReduction;
    frame.height = bitmap.GetHeight() / kReduction;
    frame.pixels.resize(static_cast<std::size_t>(frame.width) * frame.height * 4);
    for (int y = 0; y < frame.height; ++y) {
        const std::uint8_t* row = bitmap.GetRow(y * kReduction);
        for (int x = 0; x < frame.width; ++x) {
            const std::uint8_t* pixel = row + x * kReduction * 3;
            std::uint8_t* out = &frame.pixels[(static_cast<std::size_t>(y) * frame.width + x) * 4];
            out[0] = pixel[2];
            out[1] = pixel[1];
            out[2] = pixel[0];
            out[3] = 255;
        }
    }
    return frame;
}

class QuickStartDisplayTest : public ::testing::Test
{
protected:
    QuickStartDisplayTest() : m_previous(std::filesystem::current_path())
    {
        std::filesystem::copy(SampleGameDir(), m_folder / "game", std::filesystem::copy_options::recursive);
        std::filesystem::current_path(m_folder / "game");
        std::ofstream("settings.txt") << "graphics = {\r\n\tfullScreen = no\r\n}\r\n";
        std::filesystem::create_directories(m_folder / "runtime");
        setenv("XDG_RUNTIME_DIR", (m_folder / "runtime").c_str(), 1);
        SetMessageBoxesShown(false);
    }
    ~QuickStartDisplayTest() override { std::filesystem::current_path(m_previous); }

    CTempDirectory m_folder;
    std::filesystem::path m_previous;
};

// The second pause's log line holds the date the game stood at until the end.
TEST_F(QuickStartDisplayTest, TheGameStartsPausedRunsFasterAndStopsOnPauseAndShowsTheMap)
{
    {
        const CProgramObjects programObjects;
        CScriptedHost host;
        ASSERT_EQ(RunProgram("morvane -start GER -seed 7", host), 0);
    }
    EXPECT_TRUE(FileContains("logs/time.log", "Timer check for 1936.1.1.0 at"));
    EXPECT_EQ(speedAfterPresses, 4) << "the four '+' pressed";
    EXPECT_EQ(mapModesAfterClicks, std::make_pair(kTerrainMapMode, kPoliticalMapMode))
        << "the clicks on \"mapmode_1\" and \"mapmode_2\" reached their buttons";
    EXPECT_TRUE(CKovDate(1936, 1, 1) < CScriptedApplication::date) << CScriptedApplication::date.ToString();
    EXPECT_TRUE(FileContains("logs/time.log", "Timer check for " +
                                                  std::string(CScriptedApplication::date.ToString().GetCharPtr()) + " at"))
        << "the date stands from the second pause";
    CDiscFile file("Screenshots/Brel_1.bmp", 0, false);
    const auto bitmap = CBitmap::Load(file);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_TRUE(MatchesReference(ReduceBitmap(*bitmap), FixturePath("/graphics/quickstart_paused.png"), {24, 0.03}));
}

} // namespace
