/*
 * Takes typed lines from an edit box, runs them and lists the replies above a history that can be
 * browsed. The edit box calls Execute through m_glue; Execute stores the line with Remember and
 * passes its words to RunConsoleWords, whose replies come back through AddLine as new rows.
 * m_historyPos counts back from the newest entry at the list's head, and -1 means that no entry is
 * being browsed. Lines go on being added while the console is hidden, but the list is shown only
 * when m_visible is set.
 */
#include "source/views/console.h"

#include <fstream>
#include <string>

#include "morvanelib/gui/editbox.h"
#include "morvanelib/gui/gui.h"
#include "morvanelib/gui/listboxtype.h"
#include "morvanelib/gui/textbox.h"
#include "morvanelib/input/keystroke.h"
#include "source/views/consolecommands.h"

namespace
{

constexpr const char* kHistoryFile = "console_history.txt";
// The toggle keys never enter the line: the section sign and the backtick.
constexpr int kSectionSign = 0xA7;
constexpr int kBacktick = 0x60;

// A layout without "console_list" still gets a list, at the screen's top
// left.
CListboxPlacement FindPlacement(const CListBoxType* type)
{
    return type ? type->GetPlacement() : CListboxPlacement();
}

} // namespace

// The row starts hidden, since a reply may arrive while the console is not shown. The text is kept
// in m_text too, so GetText does not depend on the text box.
CConsoleMemberOption::CConsoleMemberOption(CGui* gui, const CString& text)
    : m_textBox(gui->CreateTextBox("ConsoleText")), m_text(text)
{
    m_textBox->SetText(text);
    m_textBox->Hide();
}

CConsoleMemberOption::~CConsoleMemberOption()
{
    // Naming the class makes this a direct call, with no virtual dispatch during destruction.
    CConsoleMemberOption::ReleaseWindow();
}

void CConsoleMemberOption::SetPosition(CPoint<short> position)
{
    if (m_textBox)
        m_textBox->SetPosition(position.x, position.y);
}

void CConsoleMemberOption::SetDepth(float depth)
{
    if (m_textBox)
        m_textBox->SetDepth(depth);
}

void CConsoleMemberOption::ReleaseWindow()
{
    if (m_textBox)
        m_textBox->Release();
    // Clearing the pointer makes a second release do nothing, so a row may be released first and
    // deleted later.
    m_textBox = nullptr;
}

CPoint<short> CConsoleMemberOption::GetSize() const
{
    const CPoint<int> size = m_textBox ? m_textBox->GetSize() : CPoint<int>{};
    return {static_cast<short>(size.x), static_cast<short>(size.y)};
}

void CConsoleMemberOption::Show()
{
    TListboxItem::Show();
    if (m_textBox)
        m_textBox->Show();
}

void CConsoleMemberOption::Hide()
{
    TListboxItem::Hide();
    if (m_textBox)
        m_textBox->Hide();
}

CPoint<int> CConsoleMemberOption::GetPosition() const
{
    return m_textBox ? m_textBox->GetPosition() : CPoint<int>{};
}

void CConsoleMemberOption::AttachTo(C2dObject* parent)
{
    if (m_textBox)
        m_textBox->AttachTo(parent);
}

void CConsoleMemberOption::OnBroughtToFront()
{
    if (m_textBox)
        m_textBox->BringToFront();
}

bool CConsoleMemberOption::Owns(const CGuiObject* widget) const
{
    // The null test keeps a row whose text box is already released from claiming a null widget as
    // its own.
    return widget != nullptr && widget == m_textBox;
}

CConsole::CConsole(CGraphics* graphics, CGui* gui)
    : m_graphics(graphics), m_gui(gui), m_glue(this, nullptr, nullptr, &CConsole::Execute)
{
    m_edit = m_gui->CreateEditBox("console_edit");
    // If the type is missing or is not a list box, the cast gives null and FindPlacement supplies
    // a default placement.
    const auto* type = dynamic_cast<const CListBoxType*>(m_gui->FindType("console_list"));
    m_list = std::make_unique<CSimpleListbox<CConsoleMemberOption>>(m_graphics, m_gui, FindPlacement(type), type);
    if (m_edit) {
        // Execute sits in the last of the glue's callback slots; the two before it are unused.
        m_edit->AddObserver(&m_glue);
        m_edit->AddForbiddenCharacter(kSectionSign);
        m_edit->AddForbiddenCharacter(kBacktick);
    }
    m_visible = false;
    LoadHistory();
    m_historyPos = -1;
}

CConsole::~CConsole()
{
    m_list->DeleteAll();
    m_list.reset();
    if (m_edit) {
        // The glue is a member and ends with the console, so it has to be taken off the edit box
        // before that is released.
        m_edit->RemoveObserver(&m_glue);
        m_edit->Release();
    }
    m_history.RemoveAll();
}

// Each line goes to the head, so the file's last line is the newest entry;
// a last line without its line break is not taken.
void CConsole::LoadHistory()
{
    std::ifstream file(kHistoryFile, std::ios::binary);
    std::string line;
    while (std::getline(file, line) && !file.eof()) {
        // Binary mode leaves the carriage return of each "\r\n" in the line, so it is cut off
        // here.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        m_history.AddHead(CString(line.c_str()));
    }
}

void CConsole::Show()
{
    if (m_edit) {
        m_edit->Show();
        m_gui->SetFocus(m_edit);
        m_edit->OnFocusGained();
        m_edit->BringToFront();
    }
    ShowList();
    m_visible = true;
}

void CConsole::Hide()
{
    m_list->Hide();
    if (m_edit) {
        // Focus is given up before the box is hidden, the reverse of the order in Show.
        m_edit->OnFocusLost();
        m_edit->Hide();
    }
    m_visible = false;
}

void CConsole::KeepOnTop()
{
    if (m_edit)
        m_edit->BringToFront();
    ShowList();
}

void CConsole::ShowList()
{
    // The rows are laid out before they are shown, because adding or removing one shifts the
    // others.
    m_list->Layout();
    m_list->Show();
    m_list->BringToFront();
}

void CConsole::HistoryUp()
{
    // With three entries the position climbs from -1 to 2 and then stays there. With an empty
    // history -1 >= -1 holds, so the head is not touched.
    if (m_historyPos >= m_history.GetSize() - 1)
        return;
    ++m_historyPos;
    const auto* node = m_history.GetHead();
    for (int index = 0; index < m_historyPos; ++index)
        node = node->next;
    PutInEditBox(node->value);
}

void CConsole::HistoryDown()
{
    if (m_historyPos > 0) {
        --m_historyPos;
        const auto* node = m_history.GetHead();
        for (int index = 0; index < m_historyPos; ++index)
            node = node->next;
        PutInEditBox(node->value);
    } else if (m_historyPos == 0) {
        // Leaving the newest entry empties the line. A further call finds -1 and changes nothing,
        // so text typed since then is kept.
        m_historyPos = -1;
        PutInEditBox(CString());
    }
}

void CConsole::PutInEditBox(const CString& text)
{
    if (!m_edit)
        return;
    m_edit->SetText(text);
    m_edit->RefreshText();
}

void CConsole::AddLine(const CString& text)
{
    // New rows go to the tail, so the head is the oldest. One row in and at most one out keeps the
    // list at m_maxLines.
    m_list->AddItem(new CConsoleMemberOption(m_gui, text), true);
    if (m_list->GetRowCount() > m_maxLines) {
        CConsoleMemberOption* oldest = m_list->GetRows().GetHeadData();
        m_list->RemoveItem(oldest, true);
        // The row is deleted by hand, and only after the list has let go of it.
        delete oldest;
    }
    if (m_visible)
        ShowList();
}

// The history file only grows: one line per line run, empty ones too, ended
// as text files are. A file that cannot be opened is passed over.
void CConsole::Remember(const CString& line)
{
    m_history.AddHead(line);
    if (m_history.GetSize() > kMaxHistory)
        m_history.RemoveTail();
    // The next HistoryUp starts again from the line just entered.
    m_historyPos = -1;
    std::ofstream file(kHistoryFile, std::ios::app | std::ios::binary);
    if (file)
        file << line.GetCharPtr() << "\r\n";
}

void CConsole::Execute()
{
    const CString line = m_edit ? m_edit->GetText().Trim() : CString();
    // The text was copied above, so the box can be emptied before the command runs. The line is
    // also remembered first, whether or not the command turns out to exist.
    PutInEditBox(CString());
    Remember(line);
    RunConsoleWords(SplitConsoleLine(line), [this](const CString& reply) { AddLine(reply); });
}

CList<CString> CConsole::GetLines() const
{
    CList<CString> lines;
    for (const auto* node = m_list->GetRows().GetHead(); node; node = node->next)
        lines.AddTail(node->value->GetText());
    return lines;
}

bool CConsole::IsToggleKey(const CKeyStroke& stroke)
{
    constexpr int kSectionSign = 0xA7;
    constexpr int kGraveAccent = 0x60;
    // Only the low byte counts: a key value of 0x160 gives 0x60 and matches.
    const int low = stroke.m_key & 0xFF;
    return low == kSectionSign || low == kGraveAccent;
}
