/*
 * Types into a console on a real SDL window and checks what it answers, stores and draws. Start
 * builds the window, graphics, GUI and console, and has to run before the other helpers, which use
 * them. PushText and PushEnter put events into SDL's queue; the next Frame polls them back as
 * window messages, hands the keys to the GUI, draws and returns the picture. Text pushed after the
 * last Frame is therefore never seen by the console. The working directory is process-wide state,
 * changed by the constructor and put back by the destructor.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "morvanelib/graphics/frameimage.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/gui/editbox.h"
#include "morvanelib/gui/gui.h"
#include "morvanelib/platform/keyboard.h"
#include "morvanelib/platform/system.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/settings/graphicssettings.h"
#include "morvanelib/window/sdlmessages.h"
#include "morvanelib/window/windowmessage.h"
#include "source/views/console.h"
#include "tests/display/displaywindow.h"
#include "tests/display/sdlinput.h"
#include "tests/morvanelib/graphics/framecompare.h"
#include "tests/morvanelib/gui/guitestwidgets.h"
#include "tests/support/fixturepath.h"

namespace
{

namespace fs = std::filesystem;

constexpr int kWidth = 640;
constexpr int kHeight = 320;

// Given to the graphics as its sleep function, so a wait it asks for costs the test no time.
void WaitForNothing(int) {}

// The sample game's types on a real window, in a folder of the test's own
// that sees the sample's interface and pictures, where the console keeps
// its history file.
class ConsoleDisplayTest : public DisplayTest
{
protected:
    ConsoleDisplayTest()
        : m_previous(fs::current_path()),
          m_folder(fs::temp_directory_path() / ("console_display_" + std::to_string(::getpid())))
    {
        // A folder left behind under the same process id would make the symlink calls throw,
        // because the links would already exist.
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        // The links let relative paths such as "interface/core.gfx" reach the sample, while new
        // files at the top level land in this test's own folder.
        fs::create_directory_symlink(fs::path(SampleGameDir()) / "interface", m_folder / "interface");
        fs::create_directory_symlink(fs::path(SampleGameDir()) / "gfx", m_folder / "gfx");
        fs::current_path(m_folder);
        SetSystemInterface(new CSystem());
        m_settings.SetFullScreen(false);
        m_settings.m_multisampling = 0;
        m_settings.m_videoMemory = 256;
        m_settings.SetWindowResolution(kWidth, kHeight);
    }
    ~ConsoleDisplayTest() override
    {
        // Torn down in the reverse of the order in Start: the console was built on raw pointers to
        // the GUI and graphics, and the GUI on one to the graphics. The base destructor destroys
        // the window after all of them.
        m_console.reset();
        m_gui.reset();
        m_graphics.reset();
        ReleaseSystemInterface();
        // Leave the folder before deleting it, or the process would be left in a directory that no
        // longer exists. remove_all deletes the two symlinks themselves and does not follow them
        // into the sample.
        fs::current_path(m_previous);
        fs::remove_all(m_folder);
    }

    void Start()
    {
        SDL_Window* window = MakeWindow(kWidth, kHeight);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        SDL_ShowWindow(window);
        m_graphics = std::make_unique<CGraphics>(window, m_settings);
        m_graphics->SetSleepFunction(WaitForNothing);
        ASSERT_TRUE(m_graphics->ReadTypeFile("interface/core.gfx"));
        ASSERT_TRUE(m_graphics->ReadTypeFile("interface/fonts.gfx"));
        m_graphics->LoadStartupTypes();
        m_gui = std::make_unique<CGui>(m_graphics.get());
        m_gui->ReadLayoutFile("interface/core.gui");
        m_gui->ReadLayoutFile("interface/console.gui");
        m_gui->ForEachType();
        m_console = std::make_unique<CConsole>(m_graphics.get(), m_gui.get());
    }

    void PushText(const char* text)
    {
        // Zeroing the event and copying at most size - 1 bytes keeps the text terminated; anything
        // longer is cut off.
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = SDL_GetWindowID(m_window);
        std::strncpy(event.text.text, text, sizeof(event.text.text) - 1);
        // SDL_PushEvent returns 1 when the event was queued, 0 when it was filtered out and a
        // negative value on failure.
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    void PushEnter()
    {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.windowID = SDL_GetWindowID(m_window);
        event.key.state = SDL_PRESSED;
        event.key.keysym.sym = SDLK_RETURN;
        event.key.keysym.scancode = SDL_SCANCODE_RETURN;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        // The same event is pushed again as the release; SDL copied the first one into its queue,
        // so changing it here leaves the press as it was.
        event.type = SDL_KEYUP;
        event.key.state = SDL_RELEASED;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    // The keys of the SDL events as the application queues them for the
    // screens; then the GUI's dispatch and the drawing.
    CFrameImage Frame()
    {
        CInputEventList events;
        const std::vector<CWindowMessage> messages = PollWindowMessages();
        for (const CWindowMessage& message : messages) {
            // Other messages are dropped, so the release of a key does not reach the GUI. The
            // message number goes along with wParam to tell a character from a key press.
            if (message.message == WM_CHAR || message.message == WM_KEYDOWN)
                events.AddTail(CInputEvent::CInputEventFromKey(
                    CKeyStroke(static_cast<int>(message.wParam), static_cast<int>(message.message))));
        }
        m_gui->HandleInput(&m_pointer, &m_keyboard, events);
        m_graphics->BeginScene(false);
        m_graphics->ClearToColor(20, 30, 40);
        m_graphics->DrawAll(false);
        m_graphics->EndScene();
        m_graphics->Present();
        CFrameImage frame;
        // EXPECT rather than ASSERT, since a fatal assertion returns without a value and cannot
        // stand in a function that returns a picture.
        EXPECT_TRUE(m_graphics->GetDevice()->ReadFrame(frame));
        return frame;
    }

    fs::path m_previous;
    fs::path m_folder;
    CGraphicsSettings m_settings;
    std::unique_ptr<CGraphics> m_graphics;
    std::unique_ptr<CGui> m_gui;
    std::unique_ptr<CConsole> m_console;
    CScriptedPointer m_pointer;
    CNullKeyboard m_keyboard;
};

std::string ReadText(const fs::path& path)
{
    // Binary mode keeps "\r\n" as two characters for the history check. A file that cannot be
    // opened gives an empty string, which shows up as a failed comparison.
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A line typed and confirmed runs and answers; the toggle key never enters
// the next line, which waits in the command line.
TEST_F(ConsoleDisplayTest, TypedLinesRunAndTheConsoleShowsItsLastLines)
{
    Start();
    m_console->AddLine("Console ready.");
    m_console->Show();
    Frame();
    PushText("help");
    PushEnter();
    Frame();
    // Split over two events to show that text gathers across them: "`mon" and "ey" make six
    // characters, of which the five of "money" are expected to remain.
    PushText("`mon");
    PushText("ey");
    const CFrameImage frame = Frame();

    EXPECT_EQ(m_console->GetEditBox()->GetText(), CString("money"));
    // The greeting added above and the answer to "help" make two; an echo of the typed line would
    // make three.
    ASSERT_EQ(m_console->GetLines().GetSize(), 2);
    EXPECT_EQ(m_console->GetLines().GetTailData(), CString("No help for you!"));
    EXPECT_EQ(ReadText(m_folder / "console_history.txt"), "help\r\n");
    const std::string dump = m_gui->DumpObjects().GetString();
    const std::string reference = FixturePath("/gui/console_dump.txt");
    // Written to the folder the program started in, because m_folder is deleted when the test
    // ends.
    if (dump != ReadText(reference))
        std::ofstream(m_previous / "console_dump.actual.txt", std::ios::binary) << dump;
    EXPECT_EQ(dump, ReadText(reference));
    EXPECT_TRUE(MatchesReference(frame, FixturePath("/gui/console_640x320.png"), {8, 0.01}));
}

} // namespace
