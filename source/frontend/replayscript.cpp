/*
 * Reads a timed script of input and checks and plays it frame by frame into SDL's event queue and
 * out to files. Load turns the lines into one list of steps, from which the other methods pick by
 * frame number. PushInput runs before a frame is drawn and RunChecks after it, and RunChecks keeps
 * the widget text that the next PushInput compares with an awaited one. An unmet wait renumbers
 * steps instead of blocking the caller. Runs to a date are only reported, through GetRunTo, for
 * the caller to carry out.
 */
#include "source/frontend/replayscript.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "morvanelib/graphics/frameimage.h"
#include "morvanelib/graphics/framepng.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/io/safepath.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/platform/cursordevice.h"
#include "morvanelib/window/application.h"
#include "source/app/kovgui.h"
#include "source/frontend/frontend.h"
#include "source/frontend/gamesetup.h"
#include "source/frontend/multiplayermenu.h"

namespace
{

// These steps are neither input nor checks: PushInput and RunChecks pass them over, and GetRunTo
// hands them out.
bool IsRunStep(const std::string& command)
{
    return command == "runto" || command == "runfor";
}

// Decides which half of the frame plays a step. A new command must be known to Load and sorted
// here or in RunChecks, whose last branch takes whatever is left as quit.
bool IsInputCommand(const std::string& command)
{
    return command == "move" || command == "press" || command == "release" || command == "key" ||
           command == "text";
}

// The words left on the line, without the spaces around them.
void ReadRestOfLine(std::istringstream& words, std::string& text)
{
    std::getline(words >> std::ws, text);
    // Takes off a carriage return too. For an empty text find_last_not_of gives npos, and npos + 1
    // wraps to 0, so the erase stays in range.
    text.erase(text.find_last_not_of(" \t\r") + 1);
}

// SDL's text event holds this many bytes with the closing zero.
constexpr std::size_t kMaxTextBytes = SDL_TEXTINPUTEVENT_TEXT_SIZE - 1;

// A calendar date written as year.month.day, nothing more and no run-over.
bool ReadRunToDate(const std::string& text, CKovDate& date)
{
    // The date must survive the round trip: 1936.1.1 has to come back as 1936.1.1.0, or the text
    // is refused.
    date.Parse(CString(text.c_str()));
    return date.ToString() == CString((text + ".0").c_str());
}

void LogScriptError(const std::string& path, int line, const std::string& problem)
{
    CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Replay script " << path.c_str() << ", line " << line << ": "
                                              << problem.c_str() << "\n";
}

void PushButton(SDL_Window* window, Uint32 type, int x, int y)
{
    SDL_Event event{};
    event.type = type;
    event.button.type = type;
    event.button.windowID = SDL_GetWindowID(window);
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    // A pushed event carries the click count it is given, here a single click.
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
}

void PushText(SDL_Window* window, const std::string& text)
{
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = SDL_GetWindowID(window);
    // std::string::copy writes no closing zero. The event starts zeroed and at most 31 of the 32
    // bytes are filled, so one remains.
    text.copy(event.text.text, kMaxTextBytes);
    SDL_PushEvent(&event);
}

void PushKey(SDL_Window* window, Uint32 type, SDL_Keycode key)
{
    SDL_Event event{};
    event.type = type;
    event.key.type = type;
    event.key.windowID = SDL_GetWindowID(window);
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    // Filled in from the current keyboard layout, so readers of the symbol and of the scancode see
    // the same key.
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&event);
}

// A script's presses are clicks of their own however fast its frames run.
void ForgetClicks()
{
    CApplication* application = GetApplication();
    if (application != nullptr && application->GetInput() != nullptr)
        application->GetInput()->ForgetClicks();
}

void WriteShot(const std::string& path)
{
    CFrameImage frame;
    CGraphics* graphics = GetGraphics();
    // The tests stop at the first failure, so a missing graphics object is not asked for its
    // device. A failed shot is logged and the script goes on.
    if (graphics == nullptr || !graphics->GetDevice()->ReadFrame(frame) || !WriteFramePng(frame, path.c_str()))
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Replay: no frame written to " << path.c_str() << "\n";
}

} // namespace

std::string DumpFrontEndWidgets(const CFrontEnd& frontEnd)
{
    std::string text;
    CKovGui* gui = frontEnd.GetGui();
    if (gui == nullptr)
        return text;
    // A view that is absent or of another type casts to null, and the loop below passes null
    // windows over.
    const auto* setup = dynamic_cast<const CGameSetup*>(frontEnd.GetView(CFrontEnd::kGameSetupView));
    const auto* menu = dynamic_cast<const CMultiplayerMenuView*>(frontEnd.GetView(CFrontEnd::kMultiplayerView));
    for (const CFixedWindow* window :
         {frontEnd.GetRootWindow(), frontEnd.GetLobbyWindow(), setup ? setup->GetOptionWindow() : nullptr,
          frontEnd.GetSettingsWindow(), menu ? menu->GetNamingWindow() : nullptr}) {
        if (window)
            text += gui->DumpWindow(*window).GetCharPtr();
    }
    return text;
}

bool CReplayScript::Load(const std::string& path)
{
    std::ifstream file(path);
    if (!file) {
        LogScriptError(path, 0, "cannot be read");
        return false;
    }
    m_folder = std::filesystem::path(path).parent_path().string();
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        // Cuts the comment before any word is read, so no argument, not even an awaited text, can
        // hold a '#'. Without one, find gives npos and the whole line stays.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        CStep step;
        // Blank and comment lines end here, as does any line that does not begin with a number.
        if (!(words >> step.frame))
            continue;
        words >> step.command;
        if (step.command == "move")
            words >> step.x >> step.y;
        else if (step.command == "key" || step.command == "text" || step.command == "shot" || step.command == "dump" ||
                 step.command == "await")
            words >> step.text;
        else if (step.command == "awaittext")
            ReadRestOfLine(words, step.text);
        std::string date;
        if (step.command == "runto")
            words >> date >> step.text;
        else if (step.command == "runfor")
            words >> step.days >> step.text;
        const bool named = step.command == "shot" || step.command == "dump" || step.command == "await" ||
                           IsRunStep(step.command);
        // A missing or malformed argument leaves the stream failed. The other tests lean on
        // defaults: days stays 0 except for runfor, so the sign test passes other commands, and
        // "runfor 0" is accepted.
        if (words.fail() || (named && !IsPlainName(CString(step.text.c_str()))) ||
            !(IsInputCommand(step.command) || named || step.command == "quit" || step.command == "awaittext") ||
            (step.command == "awaittext" && step.text.empty()) ||
            (step.command == "runto" && !ReadRunToDate(date, step.date)) || step.days < 0 ||
            (step.command == "key" && SDL_GetKeyFromName(step.text.c_str()) == SDLK_UNKNOWN) ||
            (step.command == "text" && step.text.size() > kMaxTextBytes)) {
            LogScriptError(path, number, "not understood: " + line);
            return false;
        }
        // The path is built for input steps too, but only the steps that name a file use it.
        step.path = (std::filesystem::path(m_folder) / step.text).string();
        m_steps.push_back(step);
    }
    return true;
}

void CReplayScript::ContinueAfter(int frame)
{
    // Run steps survive even when their frame has passed, since the next screen may be the game
    // that carries them out. With frame 100, a click at 90 is dropped, a shot at 130 moves to 30,
    // and a runto at 90 would land on -10 and is raised to 1.
    std::erase_if(m_steps, [frame](const CStep& step) { return step.frame <= frame && !IsRunStep(step.command); });
    for (CStep& step : m_steps)
        step.frame = std::max(1, step.frame - frame);
    // Text of the screen just left must not satisfy a wait in the next one.
    m_shown.clear();
}

void CReplayScript::HoldForAwaited(int frame)
{
    // m_shown was filled after the previous frame. On a screen's first frame it is empty, so
    // awaittext there holds for at least one frame.
    const bool waiting = std::ranges::any_of(m_steps, [this, frame](const CStep& step) {
        return step.frame == frame && ((step.command == "await" && !std::filesystem::exists(step.path)) ||
                                       (step.command == "awaittext" && m_shown.find(step.text) == std::string::npos));
    });
    if (!waiting)
        return;
    // Moving the later steps as well keeps their spacing: await at 10 and press at 12 become 11
    // and 13. Steps sharing the awaited frame move too, so none of them runs before the wait is
    // met.
    for (CStep& step : m_steps) {
        if (step.frame >= frame)
            ++step.frame;
    }
}

void CReplayScript::DateRunFor(int frame, const CKovDate& today)
{
    for (CStep& step : m_steps) {
        // A step already dated is left alone; otherwise its goal would move ahead with the game's
        // date and never be reached.
        if (step.command != "runfor" || step.frame > frame || step.dated)
            continue;
        step.date = today;
        step.date.AddDays(step.days);
        step.dated = true;
    }
}

std::optional<CReplayScript::CRunTo> CReplayScript::GetRunTo(int frame) const
{
    // With several steps begun, the last in script order wins. EndRunTo sets one flag for the
    // whole script, after which nothing is returned.
    std::optional<CRunTo> begun;
    for (const CStep& step : m_steps) {
        const bool dated = step.command == "runto" || (step.command == "runfor" && step.dated);
        if (dated && step.frame <= frame && !m_runToEnded)
            begun = CRunTo{step.date, step.path};
    }
    return begun;
}

void CReplayScript::PushInput(int frame, SDL_Window* window)
{
    // Must come before the loop, so that a held frame has no steps left to play.
    HoldForAwaited(frame);
    for (const CStep& step : m_steps) {
        if (step.frame != frame || !IsInputCommand(step.command))
            continue;
        if (step.command == "move") {
            // Remembered across frames, because press and release name no position of their own.
            m_pointerX = step.x;
            m_pointerY = step.y;
            SDL_WarpMouseInWindow(window, step.x, step.y);
        } else if (step.command == "press") {
            ForgetClicks();
            PushButton(window, SDL_MOUSEBUTTONDOWN, m_pointerX, m_pointerY);
        } else if (step.command == "release") {
            PushButton(window, SDL_MOUSEBUTTONUP, m_pointerX, m_pointerY);
        } else if (step.command == "text") {
            PushText(window, step.text);
        } else {
            const SDL_Keycode key = SDL_GetKeyFromName(step.text.c_str());
            PushKey(window, SDL_KEYDOWN, key);
            PushKey(window, SDL_KEYUP, key);
        }
    }
}

bool CReplayScript::IsAwaitedTextAt(int frame) const
{
    return std::ranges::any_of(m_steps,
                               [frame](const CStep& step) { return step.frame == frame && step.command == "awaittext"; });
}

void CReplayScript::RunChecks(int frame, const std::function<std::string()>& dumpWidgets)
{
    // Dumping the widgets is done only when the next frame waits for text. A wait that PushInput
    // has just pushed on is found at frame + 1, which refreshes the text for its next try.
    m_shown = IsAwaitedTextAt(frame + 1) ? dumpWidgets() : std::string();
    for (const CStep& step : m_steps) {
        if (step.frame != frame || IsInputCommand(step.command) || IsRunStep(step.command) ||
            step.command == "await" || step.command == "awaittext")
            continue;
        if (step.command == "shot") {
            WriteShot(step.path);
        } else if (step.command == "dump") {
            std::ofstream(step.path, std::ios::binary) << dumpWidgets();
        } else {
            // Only quit can reach this branch, since Load refuses unknown commands.
            PostQuitMessage();
        }
    }
}
