/*
 * Scrolls the lines of a text file up the screen with a fixed set of 35 text boxes. Activate reads
 * the file and stacks the rows below the visible band; each Update then moves them up by the time
 * passed. A row that leaves the top jumps below the last one and takes the next line, until no
 * lines are left. Row positions are kept apart from the boxes as floats, because a box is replaced
 * at each refill and takes whole coordinates only.
 */
#include "source/frontend/creditsscreen.h"

#include "morvanelib/graphics/graphicalobject.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/gui.h"
#include "morvanelib/gui/instanttextbox.h"
#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/platform/timer.h"
#include "source/config/directorysettings.h"
#include "source/frontend/frontend.h"
#include "source/game/savetransfer.h"

namespace
{

constexpr int kMaxLineBytes = 126;
constexpr char kHeadingMark = '\xA7';
constexpr float kSpeed = 20.0f;
// Above the top a row is hidden and refilled; above the bottom it shows.
constexpr float kTop = -86.0f;
constexpr float kBottom = 220.0f;
// A row that left the top with nothing left to show waits here.
constexpr float kParked = kTop - 100.0f;
// The first row starts 40 below the visible band, at 260, so the text scrolls in from below.
constexpr float kFirstRowY = kBottom + 40.0f;
// The height of the whole stack, 35 rows of 20, or 700. A row that leaves at -87 comes back at
// 613, which is 20 below the last row at 593.
constexpr float kCycle = static_cast<float>(CCreditsScreen::kRowCount * CCreditsScreen::kRowSpacing);

CCreditsEntry EntryOfLine(const char* line, int length)
{
    CCreditsEntry entry;
    length = length < kMaxLineBytes ? length : kMaxLineBytes;
    entry.bold = length > 0 && line[0] == kHeadingMark;
    const int start = entry.bold ? 1 : 0;
    entry.text = CString(line + start, length - start);
    return entry;
}

CString CreditsPath()
{
    const CDirectorySettings* folders = GetDirectorySettings();
    return folders != nullptr ? folders->GetFilePath(kFolderInterface, CString("credits.txt"))
                              : CString("interface/credits.txt");
}

} // namespace

std::vector<CCreditsEntry> ReadCreditsEntries(const CByteBuffer& content)
{
    std::vector<CCreditsEntry> entries;
    const auto* bytes = reinterpret_cast<const char*>(content.GetData());
    const int size = content.GetSize();
    int start = 0;
    // The loop goes one step past the last byte, so the end of the data closes a line as a line
    // feed does. "a\nb" gives two entries, and empty content gives one empty entry.
    for (int at = 0; at <= size; ++at) {
        if (at < size && bytes[at] != '\n')
            continue;
        // A line of a file written on another system keeps no carriage return.
        const int end = at > start && bytes[at - 1] == '\r' ? at - 1 : at;
        entries.push_back(EntryOfLine(bytes + start, end - start));
        start = at + 1;
    }
    return entries;
}

CCreditsScreen::CCreditsScreen(CFrontEnd* frontEnd, CGui* gui)
    : CFrontEndView(frontEnd), m_gui(gui), m_backGlue(this, &CCreditsScreen::OnBack)
{
}

CCreditsScreen::~CCreditsScreen()
{
    Clear();
}

void CCreditsScreen::Activate()
{
    m_timer = GetSystemInterface()->CreateTimer();
    m_timer->Start();
    // Taken at the start of the showing, so the first Update moves the rows only by the time since
    // then.
    m_lastTime = m_timer->GetTime();
    // Frees the boxes and window of an earlier showing and goes back to the first entry, which
    // ReadEntries and FillRows build on.
    Clear();
    if (m_gui == nullptr)
        return;
    ReadEntries();
    FillRows();
    m_window = m_gui->CreateWindow(CString("CreditsWindow"));
    if (m_window == nullptr)
        return;
    BindButton(m_window, CString("back_button"), &m_backGlue);
    m_window->Show();
}

void CCreditsScreen::Hide()
{
    UnbindButton(m_window, CString("back_button"), &m_backGlue);
    if (m_window != nullptr)
        m_window->Hide();
    // The rows are boxes made by the GUI itself, not parts of the window, so hiding the window
    // does not hide them.
    for (CInstantTextBox* row : m_rows) {
        if (row != nullptr)
            row->Hide();
    }
}

void CCreditsScreen::OnBack()
{
    m_frontEnd->ShowView(CFrontEnd::kMainMenuView);
}

void CCreditsScreen::Clear()
{
    // The boxes are held as plain pointers, so they must be released here; nulling them keeps a
    // second Clear from releasing them again.
    for (CInstantTextBox*& row : m_rows) {
        if (row != nullptr)
            row->Release();
        row = nullptr;
    }
    if (m_window != nullptr) {
        UnbindButton(m_window, CString("back_button"), &m_backGlue);
        m_window->ReleaseWindow();
    }
    m_window = nullptr;
    m_entries.clear();
    m_nextEntry = 0;
}

void CCreditsScreen::ReadEntries()
{
    CByteBuffer content;
    // When the file cannot be read the list stays empty, and FillRows and Update then do nothing.
    if (ReadSaveBytes(CreditsPath(), content))
        m_entries = ReadCreditsEntries(content);
}

// A file of fewer lines than rows leaves the last rows empty.
void CCreditsScreen::FillRows()
{
    if (m_entries.empty())
        return;
    for (int index = 0; index < kRowCount; ++index) {
        // The position must be set first, because TakeNextEntry places the new box by it. Row 0
        // starts at 260 and row 34 at 940.
        m_rowPositions[static_cast<std::size_t>(index)] = {0.0f, kFirstRowY + static_cast<float>(index * kRowSpacing)};
        TakeNextEntry(index);
    }
}

bool CCreditsScreen::TakeNextEntry(int index)
{
    // With no entry left, the row keeps its old box and text.
    if (m_nextEntry >= m_entries.size())
        return false;
    CInstantTextBox*& row = m_rows[static_cast<std::size_t>(index)];
    if (row != nullptr)
        row->Release();
    const CCreditsEntry& entry = m_entries[m_nextEntry++];
    row = m_gui->CreateInstantTextBox(CString(entry.bold ? "CreditsTextBold" : "CreditsText"));
    // The entry is used up even when its box cannot be made, so the answer is still true.
    if (row == nullptr)
        return true;
    row->SetText(entry.text);
    // A new box lies outside the visible band; MoveRow shows it once it gets there.
    row->Hide();
    PlaceRow(index);
    return true;
}

void CCreditsScreen::PlaceRow(int index)
{
    CInstantTextBox* row = m_rows[static_cast<std::size_t>(index)];
    if (row == nullptr)
        return;
    const CPoint<float> position = m_rowPositions[static_cast<std::size_t>(index)];
    row->PlaceText({static_cast<int>(position.x), static_cast<int>(position.y)});
}

void CCreditsScreen::Update()
{
    if (m_entries.empty() || m_timer == nullptr)
        return;
    const double now = m_timer->GetTime();
    // The distance follows the timer and not the number of frames: 0.5 on the timer moves the rows
    // by 10.
    const auto step = static_cast<float>((now - m_lastTime) * kSpeed);
    m_lastTime = now;
    for (int index = 0; index < kRowCount; ++index)
        MoveRow(index, step);
    // MoveRow may just have made new boxes, so the window is put back in front of them.
    if (m_window != nullptr)
        m_window->BringToFront();
}

void CCreditsScreen::MoveRow(int index, float step)
{
    CPoint<float>& position = m_rowPositions[static_cast<std::size_t>(index)];
    CInstantTextBox* row = m_rows[static_cast<std::size_t>(index)];
    position.y -= step;
    PlaceRow(index);
    // A row still at 220 or below is left as it is, which is hidden since its refill.
    if (row != nullptr) {
        if (position.y < kTop)
            row->Hide();
        else if (position.y < kBottom)
            row->Show();
    }
    if (position.y < kTop && m_nextEntry < m_entries.size()) {
        // The jump comes before the refill, because TakeNextEntry places the box by this position.
        // It also releases the box that the local row points to, so row must not be used after it.
        position.y += kCycle;
        TakeNextEntry(index);
    } else if (position.y < kParked) {
        // Stops a finished row at -186, so its position does not go on falling for as long as the
        // credits stay open.
        position.y = kParked;
    }
}
