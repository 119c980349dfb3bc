/*
 * Reads one tutorial page from a token stream, then opens, watches and closes the windows it
 * describes. ReadField fills the texts, window slots, word lists and script parts. Open runs the
 * effects and then takes one of two paths: an interactive page uses slots 0 to 2, a plain page
 * shows a main window and any slot windows beside it. Requests to the in-game screen go through
 * the current idler as named view commands. Each call of IsRunning raises windows, tests the
 * trigger and reports the end through m_nextRequested, which OnNext sets too.
 */
#include "source/frontend/tutorialpage.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/gui.h"
#include "morvanelib/gui/textbox.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/text/internationalizedtext.h"
#include "morvanelib/text/textdatabase.h"
#include "morvanelib/tokens/blockvalue.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/app/kovgui.h"
#include "source/app/kovidler.h"
#include "source/common/datafile.h"
#include "source/common/fieldforms.h"
#include "source/common/localisedtext.h"
#include "source/config/settings.h"
#include "source/frontend/frontendview.h"
#include "source/game/gamestate.h"
#include "source/script/eventscope.h"

namespace
{

// Words of the open list that ask for a view by their own name.
const char* const kViewWords[] = {
    "close_all", "diplomacy", "industry", "div_designer", "div_designer_armor", "technology",
    "politics",  "intel",     "ledger",   "message_log",  "overview",           "economy",
    "policies",  "court",     "military", "leader",       "peace",              "outliner",
};

// Words of the open list that ask for a tab of the province view.
const char* const kProvinceTabWords[] = {"build_army", "build_navy", "build_buildings", "cot", "send_spies"};

// An interactive page gives its first three "window" keys these fixed roles by file order, so the
// order of the keys in the data matters.
constexpr int kTaskWindow = 0;
constexpr int kHintWindow = 1;
constexpr int kDoneWindow = 2;
constexpr int kInteractiveWindows = 3;

CString TokenText(const CToken& token)
{
    CString text;
    token.GetString(text);
    return text;
}

CString ReadText(CTokenReader& reader)
{
    CString text;
    reader.ReadString(text);
    return text;
}

// "{ a b }": the first two numbers of the block.
CPoint<int> ReadNumberPair(CTokenReader& reader)
{
    // Both elements start at 0 so that the pair can be read even when the value is no block; {0,
    // 0} then counts as not given.
    CArray<int> values;
    values.Add(0);
    values.Add(0);
    if (IsBlockValue(reader))
        reader.ReadIntsIntoArray(values);
    return {values.GetAt(0), values.GetAt(1)};
}

// A pair counts as given when either number is non-zero: { 0 5 } is applied, while { 0 0 } leaves
// the window as it is.
bool IsSet(const CPoint<int>& pair)
{
    return pair.x != 0 || pair.y != 0;
}

// What the last three arguments mean depends on the name: "province" with "open" takes the id as
// number, "province" with "tab" takes the tab word as extra. Without an idler the request is
// dropped silently.
void Request(const CString& name, const CString& value, const CString& extra, int number)
{
    if (CKovIdler* idler = GetCurrentIdler())
        idler->ExecuteViewCommand(name, value, extra, number);
}

CGui* GetIdlerGui()
{
    CKovIdler* idler = GetCurrentIdler();
    return idler != nullptr ? idler->GetGui() : nullptr;
}

// Only windows the GUI still has are touched: the GUI may have released
// them all since the page opened.
void ReleaseWindow(CFixedWindow*& window)
{
    CGui* gui = GetIdlerGui();
    if (window != nullptr && gui != nullptr && gui->HasWindow(window)) {
        window->Hide();
        window->ReleaseWindow();
    }
    // The caller's pointer is cleared in every case, so a second release of the same member does
    // nothing.
    window = nullptr;
}

// A province id from a data file: one outside the table is logged.
void LookAtProvince(int id)
{
    // Without an idler there is no view to move, so the id is not looked up and a bad one is not
    // logged.
    CKovIdler* idler = GetCurrentIdler();
    if (idler == nullptr)
        return;
    CProvince* province = GetCurrentGameState().GetProvince(id);
    if (province == nullptr) {
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Tutorial page: no province " << id << "\n";
        return;
    }
    idler->CenterOnProvince(province);
}

// Window sizes and positions are 16-bit values on the screen.
short ToShort(int value)
{
    // The cast checks no range: a number from the data file has to lie within -32768 to 32767 to
    // keep its value.
    return static_cast<short>(value);
}

void MoveAndResize(CFixedWindow& window, const CPoint<int>& position, const CPoint<int>& size)
{
    if (IsSet(position))
        window.SetPosition({ToShort(position.x), ToShort(position.y)});
    if (IsSet(size))
        window.SetWindowSize(ToShort(size.x), ToShort(size.y));
}

void SetBoxText(CFixedWindow& window, const CString& box, const CString& text)
{
    // A window layout need not have the box; the text is then dropped.
    if (CTextBox* textBox = window.GetTextBox(box))
        textBox->SetText(text);
}

// The key-value pairs of an "args" block, in file order.
class CArgumentBlock : public CPersistent
{
public:
    explicit CArgumentBlock(std::vector<CTutorialPage::CArgument>& arguments) : m_arguments(arguments) {}

    void ReadField(CTokenReader& reader, int) override
    {
        // The vector belongs to the page, so the limit counts the pairs of all its "args" blocks
        // together: after a block of seven, a second block can add three.
        if (static_cast<int>(m_arguments.size()) >= CTutorialPage::kArgumentSlots) {
            LogDataError(reader, "Tutorial page: more than ten arguments");
            reader.SkipValue();
            return;
        }
        m_arguments.push_back({TokenText(reader.GetKey()), TokenText(reader.GetValue())});
        reader.SkipValue();
    }

private:
    std::vector<CTutorialPage::CArgument>& m_arguments;
};

} // namespace

// Both glues hold a pointer to this page, so the page must stay at its address while buttons are
// bound; this is why it cannot be copied.
CTutorialPage::CTutorialPage(const CString& windowType, bool exclusive, bool interactive, const CCountryTag& country)
    : m_windowType(windowType), m_interactive(interactive), m_exclusive(exclusive), m_country(country),
      m_nextGlue(this, &CTutorialPage::OnNext), m_hintGlue(this, &CTutorialPage::OnHint)
{
}

CTutorialPage::~CTutorialPage()
{
    // The destructor body runs before the glues are destroyed as members, so the windows whose
    // buttons use them go first.
    CloseWindows();
}

void CTutorialPage::ReadField(CTokenReader& reader, int key)
{
    // This needs the ten text keywords to have consecutive ids: kKeywordText1 gives index 0 and
    // kKeywordText10 index 9, the last of m_texts.
    if (key >= kKeywordText1 && key <= kKeywordText10) {
        m_texts[key - kKeywordText1] = ReadText(reader);
        return;
    }
    // The window type and the two flags already hold the constructor's values, so a key here
    // overrides them for this page only.
    switch (key) {
    case kKeywordEffect:
        ReadBlockInto(reader, m_effects);
        break;
    case kKeywordTrigger:
        ReadBlockInto(reader, m_trigger);
        break;
    case kKeywordTutorialWindow:
        m_windowType = ReadText(reader);
        break;
    case kKeywordTutorialWindowPosition:
        m_windowPosition = ReadNumberPair(reader);
        break;
    case kKeywordTutorialWindowSize:
        m_windowSize = ReadNumberPair(reader);
        break;
    case kKeywordExclusive:
        m_exclusive = ReadFlag(reader);
        break;
    case kKeywordInteractive:
        m_interactive = ReadFlag(reader);
        break;
    case kKeywordCloseWindow:
        m_closeList.push_back(ReadText(reader));
        break;
    case kKeywordPanel:
    case kKeywordDomesticPanel:
    case kKeywordProvincePanel:
        // Three keywords feed one list: SendRequests decides by the word, not by the keyword,
        // whether it means a view or a province tab.
        m_openList.push_back(ReadText(reader));
        break;
    case kKeywordSelectProvince:
        reader.ReadInt(m_selectProvince);
        break;
    case kKeywordGoto:
        reader.ReadInt(m_gotoProvince);
        break;
    case kKeywordMapmode:
        m_mapMode = ReadText(reader);
        break;
    case kKeywordZoom:
        reader.ReadInt(m_zoom);
        break;
    case kKeywordSelectUnits:
        reader.ReadInt(m_selectUnits);
        break;
    case kKeywordArgs:
        ReadArguments(reader);
        break;
    default:
        ReadWindowField(reader, key);
        break;
    }
}

void CTutorialPage::ReadWindowField(CTokenReader& reader, int key)
{
    if (key == kKeywordWindow) {
        if (m_windowCount < kWindowSlots)
            m_windowTypes[m_windowCount] = ReadText(reader);
        else
            LogDataError(reader, "Tutorial page: more than ten windows");
        // The count also goes up for a refused window, so that the keys after it are refused as
        // well. An eleventh window makes it 11, and its "text" is logged instead of overwriting
        // the text of slot 9.
        ++m_windowCount;
        return;
    }
    if (key != kKeywordText && key != kKeywordWindowPosition && key != kKeywordWindowSize) {
        reader.SkipValue();
        return;
    }
    const int slot = LatestWindowSlot(reader);
    if (slot < 0) {
        reader.SkipValue();
        return;
    }
    if (key == kKeywordText)
        m_windowTexts[slot] = ReadText(reader);
    else if (key == kKeywordWindowPosition)
        m_windowPositions[slot] = ReadNumberPair(reader);
    else
        m_windowSizes[slot] = ReadNumberPair(reader);
}

int CTutorialPage::LatestWindowSlot(CTokenReader& reader) const
{
    if (m_windowCount == 0 || m_windowCount > kWindowSlots) {
        LogDataError(reader, CString("Tutorial page: \"") + TokenText(reader.GetKey()) + "\" without its window");
        return -1;
    }
    return m_windowCount - 1;
}

void CTutorialPage::ReadArguments(CTokenReader& reader)
{
    // The block object is temporary, but it writes straight into m_arguments, so the pairs outlast
    // it.
    CArgumentBlock block(m_arguments);
    ReadBlockInto(reader, block);
}

// Tutorials run in single player only: the effects act at once rather than
// through the command queue.
void CTutorialPage::Open()
{
    // IsRunning builds the same scope for the trigger, so effects and condition both work from the
    // page's country.
    CEventScope scope(0);
    scope.SetCountry(m_country);
    scope.MakeOwnOrigin();
    m_effects.Execute(scope, 0);
    // Closing goes ahead of the page's own requests, so that it does not undo the views
    // SendRequests opens.
    for (const CString& entry : m_closeList) {
        if (entry == "all")
            Request("close_all", "", "", 0);
    }
    // The default -1 means no "goto" was given. The camera moves for both kinds of page.
    if (m_gotoProvince >= 0)
        LookAtProvince(m_gotoProvince);
    CGui* gui = GetIdlerGui();
    // An interactive page ends here: the select, zoom, map mode and panel requests are sent by
    // OpenPlain alone. OpenPlain is called even without a GUI, because those requests do not need
    // one.
    if (m_interactive) {
        if (gui != nullptr)
            OpenInteractive(*gui);
        return;
    }
    OpenPlain(gui);
}

void CTutorialPage::OpenInteractive(CGui& gui)
{
    // All three windows are created hidden and only the task window is shown; the hint waits for
    // OnHint and the done window for the trigger in IsRunning.
    for (int slot = 0; slot < kInteractiveWindows; ++slot)
        CreateInteractiveWindow(gui, slot);
    if (m_windows[kTaskWindow] != nullptr)
        m_windows[kTaskWindow]->Show();
    BindButton(m_windows[kTaskWindow], "NextButton", &m_nextGlue);
    BindButton(m_windows[kTaskWindow], "HintButton", &m_hintGlue);
    // The hint's close button shares the glue of the hint button because OnHint toggles: pressed
    // on a visible hint, it hides it.
    BindButton(m_windows[kHintWindow], "CloseButton", &m_hintGlue);
    BindButton(m_windows[kDoneWindow], "NextButton", &m_nextGlue);
}

void CTutorialPage::CreateInteractiveWindow(CGui& gui, int slot)
{
    // A slot without a type, or whose window could not be created, stays null; later uses of
    // m_windows have to allow for that.
    CFixedWindow* window = m_windowTypes[slot].IsEmpty() ? nullptr : gui.CreateWindow(m_windowTypes[slot]);
    m_windows[slot] = window;
    if (window == nullptr)
        return;
    // The empty position counts as not set, so an interactive window stays where its layout puts
    // it and only its size can come from the page.
    MoveAndResize(*window, {}, m_windowSizes[slot]);
    if (!m_windowTexts[slot].IsEmpty())
        SetBoxText(*window, "Text1", RenderWindowText(slot));
    window->Hide();
}

CString CTutorialPage::RenderWindowText(int slot) const
{
    CInternationalizedText text = GetText(CSourceLocation(__FILE__, __LINE__), m_windowTexts[slot]);
    // An argument's value is itself looked up as a localised text before it is put in for its
    // name; an argument without a name is left out.
    for (const CArgument& argument : m_arguments) {
        if (!argument.name.IsEmpty())
            text.AddString(argument.name, GetLocalisedText(CSourceLocation(__FILE__, __LINE__), argument.value));
    }
    return text.GetString(GetSettings()->GetGuiBlock());
}

void CTutorialPage::OpenPlain(CGui* gui)
{
    m_mainWindow = gui != nullptr && !m_windowType.IsEmpty() ? gui->CreateWindow(m_windowType) : nullptr;
    if (m_mainWindow != nullptr) {
        MoveAndResize(*m_mainWindow, m_windowPosition, m_windowSize);
        // Box names count from 1 and the array from 0: m_texts[0] goes to "Text1" and m_texts[9]
        // to "Text10".
        for (int n = 0; n < kMainTexts; ++n) {
            SetBoxText(*m_mainWindow, "Text" + CString::FromInt(n + 1),
                       GetLocalisedText(CSourceLocation(__FILE__, __LINE__), m_texts[n]));
        }
        BindButton(m_mainWindow, "NextButton", &m_nextGlue);
        m_mainWindow->Show();
    }
    // The requests go out even when no main window was created.
    SendRequests();
    for (int slot = 0; slot < kWindowSlots && gui != nullptr; ++slot) {
        if (m_windowTypes[slot].IsEmpty())
            continue;
        m_windows[slot] = gui->CreateWindow(m_windowTypes[slot]);
        if (m_windows[slot] != nullptr) {
            m_windows[slot]->Show();
            MoveAndResize(*m_windows[slot], m_windowPositions[slot], m_windowSizes[slot]);
        }
    }
    // The main window is raised last because the slot windows, created after it, could otherwise
    // cover it.
    if (m_mainWindow != nullptr)
        m_mainWindow->RaiseWindow();
    Request("exclusive", m_exclusive ? "yes" : "no", "", 0);
}

void CTutorialPage::SendRequests() const
{
    // Province ids count as given from 0 up, zoom and units only above 0. If the page has both
    // "goto" and "select_province", the camera ends on the selected one, since Open handles "goto"
    // first.
    if (m_selectProvince >= 0) {
        LookAtProvince(m_selectProvince);
        Request("province", "open", "", m_selectProvince);
    }
    if (m_zoom > 0)
        Request("zoom", "", "", m_zoom);
    if (!m_mapMode.IsEmpty())
        Request("mapmode", m_mapMode, "", 0);
    if (m_selectUnits > 0)
        Request("units", "", "", m_selectUnits);
    // "ledger" becomes a request named "ledger"; "cot" becomes "province" with "tab" and "cot". A
    // word in neither table sends nothing.
    for (const CString& entry : m_openList) {
        for (const char* word : kViewWords) {
            if (entry == word)
                Request(entry, "", "", 0);
        }
        for (const char* word : kProvinceTabWords) {
            if (entry == word)
                Request("province", "tab", entry, 0);
        }
    }
}

bool CTutorialPage::IsRunning()
{
    // Only a plain page has a main window, so an interactive page takes the second branch even
    // when it is exclusive. Its windows are raised in slot order, which leaves the done window
    // uppermost.
    if (m_exclusive && m_mainWindow != nullptr) {
        m_mainWindow->RaiseWindow();
    } else if (m_interactive) {
        for (int slot = 0; slot < kInteractiveWindows; ++slot) {
            if (m_windows[slot] != nullptr)
                m_windows[slot]->RaiseWindow();
        }
    }
    // Without conditions the trigger is not consulted, and the page ends only through a next
    // button.
    if (HasConditions()) {
        CEventScope scope(0);
        scope.SetCountry(m_country);
        scope.MakeOwnOrigin();
        if (m_trigger.IsTrue(scope)) {
            // On an interactive page a true trigger only swaps the windows; the page runs on until
            // a next button is pressed. The swap is repeated on each call while the trigger holds
            // and is not reversed if it turns false again.
            if (m_interactive) {
                for (int slot : {kTaskWindow, kHintWindow}) {
                    if (m_windows[slot] != nullptr)
                        m_windows[slot]->Hide();
                }
                if (m_windows[kDoneWindow] != nullptr)
                    m_windows[kDoneWindow]->Show();
            } else {
                m_nextRequested = true;
            }
        }
    }
    return !m_nextRequested;
}

void CTutorialPage::OnNext()
{
    // Only the flag ends the page: the next call of IsRunning returns false, and the windows stay
    // until CloseWindows.
    m_nextRequested = true;
    UnbindButton(m_mainWindow, "NextButton", &m_nextGlue);
}

void CTutorialPage::OnHint()
{
    CFixedWindow* hint = m_windows[kHintWindow];
    if (hint != nullptr) {
        if (hint->IsVisible())
            hint->Hide();
        else
            hint->Show();
    }
    // The hint button is enabled after every toggle, so that it can be pressed again to show or
    // hide the hint.
    if (TButton* button = m_windows[kTaskWindow] != nullptr ? m_windows[kTaskWindow]->GetButton("HintButton") : nullptr)
        button->Enable();
}

void CTutorialPage::CloseWindows()
{
    ReleaseWindow(m_mainWindow);
    // The loop variable is a reference to the stored pointer, so ReleaseWindow clears the array
    // entry itself and not a copy.
    for (CFixedWindow*& window : m_windows)
        ReleaseWindow(window);
}
