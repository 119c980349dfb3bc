/*
 * Starts the game in a folder of its own on an SDL window and plays it through pointer, wheel and
 * key input, one stepped frame at a time. Pointer actions push SDL events, which Frame polls,
 * turns into input events and queues for the idler before updating it; keys go straight into the
 * idler's queue. Actions on widgets and the map therefore run frames themselves, while Type and
 * RunAtFullSpeed need a later Frame to take effect. The game has to be paused when a timed run
 * begins, and each run pauses it again. Windows, pixels and save bytes can be read between the
 * frames.
 */
#include "tests/screens/screendriver.h"

#include <algorithm>
#include <cstdlib>

#include "morvanelib/graphics/2dobject.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/scrollbar.h"
#include "morvanelib/gui/spritebutton.h"
#include "morvanelib/gui/windowtype.h"
#include "morvanelib/input/inputevent.h"
#include "morvanelib/platform/system.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/settings/graphicssettings.h"
#include "morvanelib/window/messagebox.h"
#include "morvanelib/window/pointermessages.h"
#include "morvanelib/window/windowmessage.h"
#include "source/app/ingameidler.h"
#include "source/app/kovapplication.h"
#include "source/app/kovgraphics.h"
#include "source/app/kovgui.h"
#include "source/frontend/quickstart.h"
#include "source/game/gamestate.h"
#include "source/game/kovdate.h"
#include "source/game/savegamefile.h"
#include "source/map/province.h"
#include "source/render/graphicalmap.h"
#include "source/render/provincegraphics.h"
#include "tests/display/sdlinput.h"
#include "tests/source/app/samplestartup.h"

namespace
{

// Frames a pointer move or a button takes to reach the widgets: the hit
// test reads the previous frame's drawing.
constexpr int kSettleFrames = 2;
// Enough notches for the longest list a case scrolls through.
constexpr int kMostWheelNotches = 200;
constexpr int kDragSteps = 4;
// A dragged knob puts its leading edge under the pointer, so it is gripped
// just inside that edge: the drag then moves it by the pixels asked.
constexpr int kKnobGrip = 3;
// Frames of the fastest speed that surely cover a day.
constexpr int kMostFramesOfADay = 20000;
// Presses of '+' that bring the game to its fastest speed; RunUntil's single '-' then counts down
// from there.
constexpr int kFastestSpeedSteps = 4;
// A run ends on its hour at the speed below the fastest, which takes half a
// second of frames an hour, from hours before, as the fastest speed goes on
// for a frame after a key.
constexpr int kSlowHours = 3;
// Bounds each of RunUntil's two loops, so a clock that stands still ends the run instead of
// hanging it.
constexpr int kMostFramesOfARun = 20000;

// The application has no window of its own: it draws on the driver's.
class CScreenPlatform : public CNullPlatform
{
public:
    explicit CScreenPlatform(SDL_Window* window) : m_window(window) {}
    std::unique_ptr<CKovGraphics> CreateGraphics(SDL_Window*, CGraphicsSettings& settings) override
    {
        // Whatever the settings held before, the picture is windowed, without multisampling and of
        // the driver's size, on which the aim points and the map grid rely.
        settings.SetFullScreen(false);
        settings.m_multisampling = 0;
        settings.m_videoMemory = 256;
        settings.SetWindowResolution(CScreenDriver::kWidth, CScreenDriver::kHeight);
        return std::make_unique<CKovGraphics>(m_window, settings);
    }

private:
    // Borrowed from the driver, which destroys it only after the application is gone.
    SDL_Window* m_window;
};

// The map is searched for a province on a grid of this step, this far
// inside the edges where a resting pointer would scroll it.
constexpr int kMapScanStep = 8;
constexpr int kMapScanMargin = 24;
// Points of a province tried for a click before it counts as covered.
constexpr std::size_t kMostAimTries = 8;

// Fractions are cut off: a corner at 10.7 with a width of 5 gives 10 + 2 = 12.
CPoint<int> MiddleOf(const C2dObject& object)
{
    const CPoint<float> corner = object.GetScreenPosition();
    const CPoint<short> size = object.GetSize();
    return {static_cast<int>(corner.x) + size.x / 2, static_cast<int>(corner.y) + size.y / 2};
}

} // namespace

// The steps build on each other: folder, SDL, window, prepared files, application, game, idler. A
// failing step returns at once and skips the rest, so a caller has to ask IsReady before using the
// driver.
CScreenDriver::CScreenDriver(const char* country, const char* save,
                             const std::function<void(const std::filesystem::path&)>& prepare)
    : m_previous(std::filesystem::current_path())
{
    // The game's relative paths, such as "save games", now lead into this driver's folder.
    std::filesystem::current_path(m_folder / "");
    std::filesystem::create_directories(m_folder / "runtime");
    setenv("XDG_RUNTIME_DIR", (m_folder / "runtime").c_str(), 1);
    SetMessageBoxesShown(false);
    SetSystemInterface(new CSystem());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return;
    m_window = SDL_CreateWindow("morvane screens", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
    if (m_window == nullptr)
        return;
    m_startUp = std::make_unique<CSampleStartUp>();
    // The folder is changed before the application exists, so Init and the loading of a save
    // already see the changes.
    if (prepare)
        prepare(m_folder / "");
    m_application = std::make_unique<CKovApplication>(GetSystemInterface(), &m_settings,
                                                      std::make_unique<CScreenPlatform>(m_window));
    m_application->Init();
    CQuickStart start;
    start.requested = true;
    start.country = country;
    // A fixed seed lets a case start from the same random state each time.
    start.seeded = true;
    start.seed = kSeed;
    if (save != nullptr)
        start.load = save;
    if (!PrepareQuickStart(*m_application, start))
        return;
    m_pointer = std::make_unique<CWindowCursorDevice>(m_window, false, 0, 0, kWidth - 1, kHeight - 1);
    m_idler = std::make_unique<CInGameIdler>(*m_application, false);
    // Each Update counts as a sixtieth of a second however long it really takes, so 60 frames are
    // one second on the idler's clock.
    m_idler->SetSteppedFrameClock(1.0f / 60.0f);
    m_idler->SetContext(m_pointer.get(), &m_keyboard);
    m_idler->Enter();
    // RunAtFullSpeed starts the clock with the pause key, which toggles, so a game that is not
    // paused at this point does not count as ready.
    m_ready = m_idler->IsPaused();
}

// Takes things down in the reverse order of their use: the idler before the application and the
// pointer it was given, and the window after the graphics that draw on it. The null checks cover a
// constructor that returned early. The working directory is restored here because m_folder, a
// member, is destroyed only after this body.
CScreenDriver::~CScreenDriver()
{
    if (m_idler)
        m_idler->Leave();
    m_idler.reset();
    GetCurrentGameState().SetMultiplayer(false);
    m_application.reset();
    m_pointer.reset();
    m_startUp.reset();
    if (m_window != nullptr)
        SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ReleaseSystemInterface();
    std::filesystem::current_path(m_previous);
}

CCountryView* CScreenDriver::GetPanel(int area) const
{
    return m_idler->GetPanel(area);
}

void CScreenDriver::Frame()
{
    // Events pushed before this call reach the Update below in the same frame. A message that
    // ReadPointerMessage does not turn into an event is dropped.
    for (const CWindowMessage& message : PollWindowMessages()) {
        CInputEvent event;
        if (ReadPointerMessage(*m_pointer, message, event))
            m_idler->QueueInputEvent(event);
    }
    m_idler->Update();
}

void CScreenDriver::Frames(int count)
{
    for (int frame = 0; frame < count; ++frame)
        Frame();
}

// Finds the point to aim at for a window, a button or a check box; other kinds, hidden widgets and
// null give false and leave aim as it was. A window's middle comes from its own corner and size:
// one at (100, 40) of 51 by 20 gives (125, 50). For the others the middle of the sprite or
// graphical object is taken.
bool CScreenDriver::FindAimPoint(const CGuiObject* widget, CPoint<int>& aim)
{
    if (widget == nullptr || !widget->IsVisible())
        return false;
    const auto* window = dynamic_cast<const CFixedWindow*>(widget);
    if (window != nullptr) {
        const CPoint<int> corner = window->GetScreenPosition();
        aim = {corner.x + window->GetSize().x / 2, corner.y + window->GetSize().y / 2};
        return true;
    }
    const auto* owner = dynamic_cast<const TButton*>(widget);
    const auto* box = dynamic_cast<const CCheckBox*>(widget);
    const C2dObject* object = box ? box->GetSprite() : nullptr;
    // For a widget that is also a TButton, the button's graphical object replaces the check box's
    // sprite.
    if (owner != nullptr)
        object = dynamic_cast<const C2dObject*>(owner->GetGraphicalObject());
    if (object == nullptr)
        return false;
    aim = MiddleOf(*object);
    return true;
}

// The window reads the pointer from the display, so the display's pointer
// is moved; the motion event tells the window at once.
void CScreenDriver::MovePointer(CPoint<int> to)
{
    WarpPointerTo(m_window, to.x, to.y);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = SDL_GetWindowID(m_window);
    motion.motion.x = to.x;
    motion.motion.y = to.y;
    SDL_PushEvent(&motion);
    Frames(kSettleFrames);
}

// The pointer's click timers run on real time, which the stepped frames do
// not follow: every press is made a click of its own, so that a case's
// quick clicks are never taken for double clicks.
void CScreenDriver::PushButton(Uint8 button, bool down)
{
    if (down)
        m_pointer->ForgetClicks();
    PushMouseButton(m_window, *m_pointer, button, down);
    Frames(kSettleFrames);
}

// The pointer arrives before the press, so the hit test already knows what lies under it. With two
// settling frames for the move, the press and the release, a click takes six frames.
void CScreenDriver::ClickAt(CPoint<int> aim, Uint8 button)
{
    MovePointer(aim);
    PushButton(button, true);
    PushButton(button, false);
}

// True means that a click was made at the widget's middle; a window lying over it may still have
// taken the click.
bool CScreenDriver::Click(const CGuiObject* widget)
{
    CPoint<int> aim;
    if (!FindAimPoint(widget, aim))
        return false;
    ClickAt(aim, SDL_BUTTON_LEFT);
    return true;
}

// The hit test tells only what the last frame drew under the pointer, so
// each point is tried with the pointer resting on it.
bool CScreenDriver::RightClickProvince(int provinceId)
{
    const std::vector<CPoint<int>> points = FindProvincePoints(provinceId);
    for (std::size_t tried = 0; tried < points.size() && tried < kMostAimTries; ++tried) {
        MovePointer(points[tried]);
        // A widget over the map would take the click, so the next point is tried.
        if (IsUnderWidget(points[tried]))
            continue;
        PushButton(SDL_BUTTON_RIGHT, true);
        PushButton(SDL_BUTTON_RIGHT, false);
        return true;
    }
    return false;
}

// Asks the hit test about the drawn picture, so the pointer should already rest on the point.
// Deleted links, hits without a widget and hidden widgets do not count as covering the map.
bool CScreenDriver::IsUnderWidget(CPoint<int> point) const
{
    CGraphics* graphics = m_application->GetGui()->GetGraphics();
    const CList<CGraphicsObjectLink>& hits = graphics->HitTest(static_cast<float>(point.x), static_cast<float>(point.y));
    for (const auto* node = hits.GetHead(); node; node = node->next) {
        if (!node->deleted && node->value.widget != nullptr && node->value.widget->IsVisible())
            return true;
    }
    return false;
}

// The grid's points that show the province, the nearest the middle of
// them first: well inside the province whatever its shape.
std::vector<CPoint<int>> CScreenDriver::FindProvincePoints(int provinceId) const
{
    const CGraphicalMap* map = m_idler->GetGraphicalMap();
    if (map == nullptr || map->GetActiveView() == nullptr)
        return {};
    std::vector<CPoint<int>> shown;
    CPoint<int> sum{0, 0};
    for (int y = kMapScanMargin; y < kHeight - kMapScanMargin; y += kMapScanStep) {
        for (int x = kMapScanMargin; x < kWidth - kMapScanMargin; x += kMapScanStep) {
            const CProvinceGraphics* picked =
                map->PickProvince({static_cast<float>(x), static_cast<float>(y)}, *map->GetActiveView());
            // Points where no province is picked, or another one, are left out of both the list
            // and the sum.
            if (picked == nullptr || picked->GetProvince() == nullptr || picked->GetProvince()->GetId() != provinceId)
                continue;
            shown.push_back({x, y});
            sum = {sum.x + x, sum.y + y};
        }
    }
    // Also keeps the mean below from dividing by zero.
    if (shown.empty())
        return shown;
    const int count = static_cast<int>(shown.size());
    // For points at x = 24, 32 and 40 in one row the mean is 96 / 3 = 32, so the middle one is
    // tried first.
    const CPoint<int> mean{sum.x / count, sum.y / count};
    const auto distance = [mean](CPoint<int> point) {
        return (point.x - mean.x) * (point.x - mean.x) + (point.y - mean.y) * (point.y - mean.y);
    };
    // Points equally far from the mean keep their grid order, from the top row down, so repeated
    // runs try them in the same order. Squared distances are enough for comparing.
    std::stable_sort(shown.begin(), shown.end(),
                     [&distance](CPoint<int> a, CPoint<int> b) { return distance(a) < distance(b); });
    return shown;
}

bool CScreenDriver::Hover(const CGuiObject* widget)
{
    CPoint<int> aim;
    if (!FindAimPoint(widget, aim))
        return false;
    MovePointer(aim);
    return true;
}

// Turns the wheel over the list until the widget shows, at most 200 notches or 400 frames. All
// notches go the same way, so a row beyond the list's other end is not reached. A widget that is
// already visible costs only the pointer's move.
bool CScreenDriver::ScrollIntoView(const CGuiListbox* list, const CGuiObject* widget)
{
    if (list == nullptr || widget == nullptr || !list->IsVisible())
        return false;
    MovePointer({list->GetPosition().x + list->GetSize().x / 2, list->GetPosition().y + list->GetSize().y / 2});
    for (int notch = 0; notch < kMostWheelNotches && !widget->IsVisible(); ++notch) {
        PushWheelNotch(m_window, -1);
        Frames(kSettleFrames);
    }
    return widget->IsVisible();
}

bool CScreenDriver::DragSlider(const CFixedWindow* window, const char* scrollbar, int pixels)
{
    const CScrollbar* bar = window != nullptr ? window->GetScrollbar(scrollbar) : nullptr;
    const CSpriteButton* knob = bar != nullptr ? bar->GetSlider() : nullptr;
    if (knob == nullptr || !knob->IsVisible())
        return false;
    // The knob lies in the bar, the bar in the window.
    const CPoint<int> start{window->GetPosition().x + bar->GetPosition().x + knob->GetPosition().x + kKnobGrip,
                            window->GetPosition().y + bar->GetPosition().y + knob->GetPosition().y + kKnobGrip};
    MovePointer(start);
    PushButton(SDL_BUTTON_LEFT, true);
    // The knob is pulled in several moves, each with its settling frames. A drag of 10 pixels
    // passes the offsets 2, 5, 7 and 10; multiplying before dividing makes the last step land
    // exactly on the asked distance.
    for (int step = 1; step <= kDragSteps; ++step)
        MovePointer({start.x + pixels * step / kDragSteps, start.y});
    PushButton(SDL_BUTTON_LEFT, false);
    return true;
}

// The search does not stop at the first match, so of several shown windows of one type the last in
// the GUI's list is returned. Deleted nodes and released windows are passed over, as they may
// still be in the list after closing.
CFixedWindow* CScreenDriver::FindShownWindow(const char* type) const
{
    CFixedWindow* found = nullptr;
    for (const auto* node = m_application->GetGui()->GetObjects().GetHead(); node; node = node->next) {
        auto* window = dynamic_cast<CFixedWindow*>(node->value);
        if (!node->deleted && window != nullptr && window->IsVisible() && !window->IsReleased() &&
            window->GetWindowType() != nullptr && window->GetWindowType()->GetName() == type)
            found = window;
    }
    return found;
}

// Goes type by type in the order asked, and within a type in the GUI's list order. Unlike
// FindShownWindow it takes every shown window of the type; a type with none adds nothing to the
// text.
std::string CScreenDriver::DumpWindows(const std::vector<const char*>& windowTypes) const
{
    const CKovGui& gui = *m_application->GetGui();
    std::string dump;
    for (const char* type : windowTypes) {
        for (const auto* node = gui.GetObjects().GetHead(); node; node = node->next) {
            const auto* window = dynamic_cast<const CFixedWindow*>(node->value);
            if (node->deleted || window == nullptr || !window->IsVisible() || window->IsReleased() ||
                window->GetWindowType() == nullptr || window->GetWindowType()->GetName() != type)
                continue;
            dump += gui.DumpWindow(*window).GetString();
        }
    }
    return dump;
}

CFrameImage CScreenDriver::ReadFrame() const
{
    CFrameImage frame;
    m_application->GetKovGraphics()->GetDevice()->ReadFrame(frame);
    return frame;
}

// Only queues the key, bypassing SDL and the window; the idler handles it in a later Frame.
void CScreenDriver::PushKey(int key, unsigned int message)
{
    m_idler->QueueInputEvent(CInputEvent::CInputEventFromKey(CKeyStroke(key, static_cast<int>(message))));
}

void CScreenDriver::Type(const char* text)
{
    // The cast keeps characters above 127 from becoming negative key codes where char is signed.
    for (const char* character = text; *character != '\0'; ++character)
        PushKey(static_cast<unsigned char>(*character), WM_CHAR);
}

// Every call uses the same file name, so saves are to be compared by the bytes returned. The file
// lies beside the "save games" folder, not in it.
std::string CScreenDriver::SaveNow()
{
    const char* path = "screens.brel";
    WriteSaveGame(GetCurrentGameState(), CString(path));
    return ReadFileBytes(path);
}

// Waits for the day number to change, not for 24 hours: begun at hour 20, it is over at midnight.
std::string CScreenDriver::SaveAfterADay()
{
    return SaveOnceChanged([] { return static_cast<std::int64_t>(GetCurrentGameState().GetDate().GetTotalDays()); });
}

std::string CScreenDriver::SaveAfterAnHour()
{
    return SaveOnceChanged([] {
        const CKovDate& date = GetCurrentGameState().GetDate();
        // Days and hour are joined into one rising count: with 24 hours a day, day 10 at 23 gives
        // 263 and day 11 at 0 gives 264.
        return std::int64_t{date.GetTotalDays()} * CKovDate::kHoursPerDay + date.GetHour();
    });
}

// Needs a paused game, as the first pause key has to start the clock and the second to stop it.
// The last Frame delivers that second key before the save is written. If the clock never changes
// within the bound, the state is saved all the same.
std::string CScreenDriver::SaveOnceChanged(const std::function<std::int64_t()>& clock)
{
    const std::int64_t start = clock();
    RunAtFullSpeed();
    for (int frame = 0; frame < kMostFramesOfADay && clock() == start; ++frame)
        Frame();
    PushKey(CInGameIdler::kPauseKey, WM_KEYDOWN);
    Frame();
    return SaveNow();
}

void CScreenDriver::RunAtFullSpeed()
{
    PushKey(CInGameIdler::kPauseKey, WM_KEYDOWN);
    for (int step = 0; step < kFastestSpeedSteps; ++step)
        PushKey('+', WM_CHAR);
}

// For a date at hour 12 the fastest speed lasts until hour 9, and the slower one covers the rest.
// A date less than three hours ahead skips the fast loop, and all the keys arrive together in the
// slow loop's first frame. With a date already reached neither loop runs, and the two pause keys
// cancel each other out.
void CScreenDriver::RunUntil(const CKovDate& date)
{
    CKovDate slowFrom = date;
    slowFrom.AddHours(-kSlowHours);
    RunAtFullSpeed();
    for (int frame = 0; frame < kMostFramesOfARun && GetCurrentGameState().GetDate() < slowFrom; ++frame)
        Frame();
    PushKey('-', WM_CHAR);
    for (int frame = 0; frame < kMostFramesOfARun && GetCurrentGameState().GetDate() < date; ++frame)
        Frame();
    PushKey(CInGameIdler::kPauseKey, WM_KEYDOWN);
    Frame();
}

// Each name is looked up in the window found before it, so all but the last have to name windows;
// the last may be any widget. A null window, an unknown name or an empty path gives null, which
// Click and Hover turn into false.
CGuiObject* FindWidget(const CFixedWindow* window, std::initializer_list<const char*> path)
{
    const TWindow* current = window;
    CGuiObject* found = nullptr;
    for (const char* name : path) {
        if (current == nullptr)
            return nullptr;
        found = current->FindChild(name);
        current = dynamic_cast<const TWindow*>(found);
    }
    return found;
}
