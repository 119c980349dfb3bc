/*
 * Holds an editable text with its caret and selection, and wraps it to the width of an area.
 * m_text is stored unwrapped; the wrapped lines are computed afresh by Wrap whenever a method
 * needs them. The caret and the selection anchor are a line and column in those wrapped lines, so
 * an edit turns them into an index in m_text, changes the text, and then sets the caret back with
 * SetCaretFromIndex. HandleKey maps keystrokes to these edits and moves, and insertions and
 * Backspace tell the observers.
 */
#include "morvanelib/gui/textlayout.h"

#include <algorithm>

#include "morvanelib/input/inputevent.h"

namespace
{

// The view that the extent and the scroll offset describe: four rows of the
// measuring font, 256 pixels wide.
constexpr int kViewRows = 4;
constexpr int kViewWidth = 256;
// The caret stands this far right of the character before it.
constexpr int kCaretGap = 3;

// HandleKey compares these with the code of a character message, not of a key message.
constexpr char kBackspaceCode = 8;
constexpr char kEnterCode = 13;

CString ToCString(const std::string& text)
{
    return CString(text.c_str(), static_cast<int>(text.size()));
}

std::string ToStd(const CString& text)
{
    return std::string(text.GetCharPtr(), static_cast<std::size_t>(text.GetLength()));
}

std::string WithoutBreak(const CString& line)
{
    std::string text = ToStd(line);
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

// The breaks the word moves stop at.
std::size_t FindMoveBreak(const std::string& line, std::size_t from)
{
    return std::min(line.find(' ', from), line.find('!', from));
}

// Wider than the breaks of FindMoveBreak because it is applied to m_text, which still holds its
// newlines, and not to a line stripped of its break.
bool IsWordBreak(char character)
{
    return character == ' ' || character == '!' || character == '\n' || character == '\t';
}

std::string Join(const std::vector<CWrappedLine>& lines, std::size_t from, std::size_t to)
{
    std::string joined;
    for (std::size_t index = from; index < to && index < lines.size(); ++index)
        joined += ToStd(lines[index].text);
    return joined;
}

// The characters of the text that a wrapped line stands for: a broken line's
// break is not in the text.
int TextLength(const CWrappedLine& line)
{
    return line.text.GetLength() - (line.broken ? 1 : 0);
}

} // namespace

CTextLayout::CTextLayout(CString& clipboard, const TTextMeasure* font) : m_clipboard(clipboard), m_font(font)
{
}

CTextLayout::~CTextLayout() = default;

// Without a font every width is 0, so Wrap then breaks only at the text's own newlines.
int CTextLayout::Measure(const char* text, std::size_t length) const
{
    return m_font ? m_font->GetTextWidth(CString(text, static_cast<int>(length))) : 0;
}

// Returns the smallest count whose width reaches the target, or the whole length when none does;
// the length must be at least 1. With characters of 10 pixels and a target of 35, the doubling
// stops between 2 and 4, the halving tries 3 (30 pixels, too few), and the answer is 4.
std::size_t CTextLayout::FitCount(const char* text, std::size_t length, int target) const
{
    if (Measure(text, 0) >= target)
        return 0;
    // Widths grow with the count: bracket the answer, then halve.
    std::size_t low = 0;
    std::size_t high = 1;
    while (high < length && Measure(text, high) < target) {
        low = high;
        high = std::min(length, high * 2);
    }
    while (high - low > 1) {
        const std::size_t middle = (low + high) / 2;
        if (Measure(text, middle) >= target)
            high = middle;
        else
            low = middle;
    }
    return high;
}

// Every line but the last ends in a newline, and there is at least one line, even for an empty
// text. Take characters of 10 pixels and a width of 100, which leaves 90 after the margin of one
// "O". A run of 25 letters becomes lines of 9, 9 and 7, the first two marked broken. "aaa bbb ccc
// ddd" becomes "aaa bbb" and "ccc ddd".
std::vector<CWrappedLine> CTextLayout::Wrap(const std::string& text) const
{
    std::vector<CWrappedLine> lines;
    const int width = m_areaWidth;
    const int margin = Measure("O", 1);
    std::size_t position = 0;
    const std::size_t end = text.size();
    while (!m_singleLine && position < end && Measure(text.data() + position, end - position) + margin > width) {
        const char* rest = text.data() + position;
        std::size_t lineBreak = text.find('\n', position);
        if (lineBreak == std::string::npos)
            lineBreak = end;
        // An empty line has nothing to break.
        if (lineBreak == position || Measure(rest, lineBreak - position) + margin <= width) {
            lines.push_back({ToCString(text.substr(position, lineBreak + 1 - position)), false});
            position = lineBreak + 1;
            continue;
        }
        const std::size_t space = text.find(' ', position);
        const bool firstWordTooWide = space == std::string::npos || Measure(rest, space - position) + margin > width;
        // One character at least, so that an area no wider than the margin
        // still ends.
        const std::size_t fit = std::max<std::size_t>(1, FitCount(rest, end - position, width - margin));
        if (firstWordTooWide) {
            // The newline is added to the text here, so the line is marked broken and TextLength
            // leaves that character out.
            lines.push_back({ToCString(text.substr(position, fit) + "\n"), true});
            position += fit;
            continue;
        }
        // The first word is known to fit, so its space is a valid break; later spaces replace it
        // as long as they lie within the fitting count.
        std::size_t breakAt = space;
        for (std::size_t next = text.find(' ', space + 1); next != std::string::npos && next < position + fit;
             next = text.find(' ', next + 1))
            breakAt = next;
        // The newline takes the place of the space, so the line is as long as the text it stands
        // for and is not marked broken.
        lines.push_back({ToCString(text.substr(position, breakAt - position) + "\n"), false});
        position = breakAt + 1;
    }
    // What is left fits the width, or the layout is single-line, so only the text's own newlines
    // split it.
    for (std::size_t lineBreak = text.find('\n', position); lineBreak != std::string::npos;
         lineBreak = text.find('\n', position)) {
        lines.push_back({ToCString(text.substr(position, lineBreak + 1 - position)), false});
        position = lineBreak + 1;
    }
    // Added even when empty: a text ending in a newline gets an empty last line, on which the
    // caret can stand.
    lines.push_back({ToCString(text.substr(std::min(position, end))), false});
    return lines;
}

std::vector<CWrappedLine> CTextLayout::GetWrappedLines(const CString& text) const
{
    return Wrap(ToStd(text));
}

std::string CTextLayout::WrappedText() const
{
    const std::vector<CWrappedLine> lines = Wrap(m_text);
    return Join(lines, 0, lines.size());
}

CString CTextLayout::GetWrappedText() const
{
    return ToCString(WrappedText());
}

CString CTextLayout::GetLastLines(int count) const
{
    const std::vector<CWrappedLine> lines = Wrap(m_text);
    // A count above the number of lines gives them all, and a negative one gives none.
    const std::size_t from = lines.size() - std::min<std::size_t>(lines.size(), std::max(count, 0));
    return ToCString(Join(lines, from, lines.size()));
}

CString CTextLayout::GetLines(int from, int to) const
{
    return ToCString(Join(Wrap(m_text), std::max(from, 0), std::max(to, 0)));
}

std::string CTextLayout::LineOf(int line) const
{
    const std::vector<CWrappedLine> lines = Wrap(m_text);
    // A line past either end is taken as the nearest one; the subtraction relies on Wrap returning
    // at least one line.
    const std::size_t index = std::min<std::size_t>(std::max(line, 0), lines.size() - 1);
    return WithoutBreak(lines[index].text);
}

CString CTextLayout::GetLine(int line) const
{
    return ToCString(LineOf(line));
}

int CTextLayout::LastLineIndex() const
{
    return static_cast<int>(Wrap(m_text).size()) - 1;
}

int CTextLayout::TextIndex(int line, int column) const
{
    const std::vector<CWrappedLine> lines = Wrap(m_text);
    if (line < 0 || line >= static_cast<int>(lines.size()))
        return 0;
    int index = column;
    for (int before = 0; before < line; ++before)
        index += TextLength(lines[before]);
    return index;
}

// The caret goes where the text's own wrap shows the index; an index at a
// broken line's end is the next line's start.
void CTextLayout::SetCaretFromIndex(int index)
{
    const std::vector<CWrappedLine> lines = Wrap(m_text);
    int start = 0;
    const int last = static_cast<int>(lines.size()) - 1;
    for (int line = 0; line < last; ++line) {
        const int length = TextLength(lines[line]);
        if (index < start + length) {
            m_caret = {static_cast<std::uint16_t>(std::max(index - start, 0)), static_cast<std::uint16_t>(line)};
            return;
        }
        start += length;
    }
    // On the last line the caret may also stand behind the final character, and an index beyond
    // the text ends up there.
    const int column = std::clamp(index - start, 0, lines[last].text.GetLength());
    m_caret = {static_cast<std::uint16_t>(column), static_cast<std::uint16_t>(last)};
}

bool CTextLayout::IsAtEnd() const
{
    const std::vector<CWrappedLine> lines = Wrap(m_text);
    const int last = static_cast<int>(lines.size()) - 1;
    return m_caret.line > last || (m_caret.line == last && m_caret.column >= lines[last].text.GetLength());
}

char CTextLayout::GetCharAt(CTextPosition position) const
{
    const int index = TextIndex(position.line, position.column);
    return index < static_cast<int>(m_text.size()) ? m_text[index] : '\0';
}

void CTextLayout::SetArea(int width, int height)
{
    // The lines are wrapped on demand, so the new width counts from the next query on, while
    // m_lineCount waits for the next insertion or Backspace.
    m_areaWidth = static_cast<std::uint16_t>(width);
    m_areaHeight = static_cast<std::uint16_t>(height);
}

void CTextLayout::SetText(const CString& text)
{
    m_text.clear();
    m_caret = {};
    // Going through InsertText applies the fitting to the area and tells the observers, as typing
    // does.
    InsertText(text);
}

void CTextLayout::InsertText(const CString& text)
{
    // A refused character changes nothing and no observer hears of it. The rejected set is applied
    // to a text of one character.
    if (text.GetLength() == 1 && m_rejected.Contains(static_cast<unsigned char>(text.GetAt(0))))
        return;
    const std::string inserted = ToStd(text);
    const bool room = static_cast<int>(m_text.size()) < m_maxLength;
    const int added = room ? static_cast<int>(inserted.size()) : 0;
    // Taken before the insertion, because IsAtEnd wraps m_text as it stands.
    const bool atEnd = IsAtEnd();
    const int index = std::min(CaretIndex(), static_cast<int>(m_text.size()));
    if (room)
        m_text.insert(static_cast<std::size_t>(index), inserted);
    if (atEnd || room)
        SetCaretFromIndex(index + added);
    if (atEnd) {
        m_caretLineLength = LineLength(m_caret.line);
        if (m_singleLine)
            m_caret.line = 0;
    }
    m_lineCount = static_cast<std::uint16_t>(LastLineIndex() + 1);
    FitToArea();
    NotifyAll(&CTextBufferObserver::OnTextChanged);
}

// Removes typed characters again until the text fits; ends when a Backspace
// removes nothing, so that a limit no text can meet still ends.
void CTextLayout::FitToArea()
{
    if (m_unbounded || m_areaHeight == 0)
        return;
    const int rowHeight = m_font ? m_font->GetHeight() : 0;
    const auto overflows = [&] {
        // For an area of 50 pixels and rows of 20, 2.5 is compared with the line count less one:
        // three lines stay, a fourth is too tall. A row height of 0 skips the division, and a
        // maximum of -1 means no limit on lines.
        const bool tooTall =
            rowHeight != 0 && static_cast<double>(m_areaHeight) / rowHeight < static_cast<double>(m_lineCount - 1);
        return tooTall || (m_maxLines != -1 && m_lineCount > m_maxLines);
    };
    while (overflows()) {
        // Each pass updates m_lineCount, which the test above reads, and tells the observers, so
        // one insertion can notify them several times.
        if (!RemoveBeforeCaret())
            break;
    }
}

void CTextLayout::Backspace()
{
    RemoveBeforeCaret();
}

// Removes the selection if there is one, else the character before the caret, and returns whether
// the text got shorter. FitToArea relies on that result to stop.
bool CTextLayout::RemoveBeforeCaret()
{
    bool removed = false;
    if (m_selecting) {
        // Read before DeleteSelection, which changes the text and ends the selection.
        const auto [from, to] = SelectionRange();
        removed = from < to;
        DeleteSelection();
        SetCaretFromIndex(from);
    } else if (!(m_caret == CTextPosition{})) {
        const int index = std::min(CaretIndex(), static_cast<int>(m_text.size()));
        if (index > 0) {
            m_text.erase(static_cast<std::size_t>(index - 1), 1);
            SetCaretFromIndex(index - 1);
            removed = true;
        }
    }
    m_preferredColumn = m_caret.column;
    m_lineCount = static_cast<std::uint16_t>(LastLineIndex() + 1);
    if (m_caret.line >= m_lineCount)
        CaretToLastLine();
    EndSelection();
    NotifyAll(&CTextBufferObserver::OnTextChanged);
    return removed;
}

void CTextLayout::Delete()
{
    if (m_selecting) {
        const int from = SelectionRange().first;
        DeleteSelection();
        SetCaretFromIndex(from);
    } else {
        // The caret stays where it is and the following character moves up to it; at the end of
        // the text nothing is erased.
        const int index = CaretIndex();
        if (index < static_cast<int>(m_text.size()))
            m_text.erase(static_cast<std::size_t>(index), 1);
    }
    m_selectionText = CString();
}

// Start and end index in m_text, the end not included. The anchor may lie on either side of the
// caret: an anchor at 7 and a caret at 4 give 4 and 7.
std::pair<int, int> CTextLayout::SelectionRange() const
{
    const int size = static_cast<int>(m_text.size());
    const int caret = std::min(CaretIndex(), size);
    const int anchor = std::min(TextIndex(m_anchor.line, m_anchor.column), size);
    return {std::min(caret, anchor), std::max(caret, anchor)};
}

void CTextLayout::DeleteSelection()
{
    if (!m_selecting)
        return;
    const auto [from, to] = SelectionRange();
    m_text.erase(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
    EndSelection();
}

void CTextLayout::EndSelection()
{
    m_selectionText = CString();
    m_selecting = false;
}

void CTextLayout::CaretLeft()
{
    if (m_caret.column == 0) {
        // Noted before CaretUp lowers the line; on the first line the caret has nowhere to go and
        // must not jump to the line's end.
        const bool firstLine = m_caret.line == 0;
        CaretUp();
        if (!firstLine)
            CaretToLineEnd();
    } else {
        --m_caret.column;
    }
    m_preferredColumn = m_caret.column;
    EndSelection();
}

void CTextLayout::CaretRight()
{
    const int index = CaretIndex();
    if (index >= static_cast<int>(m_text.size()))
        return;
    // Stepping by index carries the caret over line ends, whether the line ended at a newline, a
    // space or inside a word.
    SetCaretFromIndex(index + 1);
    m_preferredColumn = m_caret.column;
    EndSelection();
}

void CTextLayout::CaretUp()
{
    m_selectionText = CString();
    if (m_caret.line == 0)
        return;
    --m_caret.line;
    m_caret.column = static_cast<std::uint16_t>(std::min<int>(m_caret.column, LineLength(m_caret.line)));
}

void CTextLayout::CaretDown()
{
    m_selectionText = CString();
    if (m_caret.line >= LastLineIndex())
        return;
    ++m_caret.line;
    m_caret.column = static_cast<std::uint16_t>(std::min<int>(m_caret.column, LineLength(m_caret.line)));
    // A preferred column of -1 is left by CaretToLineEnd and means that the caret follows the line
    // ends while it moves down.
    if (m_preferredColumn == -1)
        CaretToLineEnd();
}

void CTextLayout::CaretToLineEnd()
{
    m_selectionText = CString();
    m_caret.column = static_cast<std::uint16_t>(LineLength(m_caret.line));
    m_preferredColumn = -1;
}

void CTextLayout::CaretToLineStart()
{
    m_selectionText = CString();
    m_caret.column = 0;
}

void CTextLayout::CaretToLastLine()
{
    m_caret.line = static_cast<std::uint16_t>(LastLineIndex());
    CaretToLineEnd();
}

void CTextLayout::CaretToStart()
{
    m_selectionText = CString();
    m_caret = {};
}

void CTextLayout::WordRight()
{
    if (CaretIndex() >= static_cast<int>(m_text.size()))
        return;
    m_selectionText = CString();
    const std::string line = LineOf(m_caret.line);
    // In "one two!three" a caret at 0 goes to 4, then to 8, each time just behind the break. A
    // break that ends the line, or none at all, leads to the start of the next line, or to the end
    // on the last line.
    const std::size_t found = FindMoveBreak(line, m_caret.column);
    const std::size_t next = found == std::string::npos ? line.size() : found + 1;
    if (next < line.size())
        m_caret.column = static_cast<std::uint16_t>(next);
    else if (m_caret.line >= LastLineIndex())
        m_caret.column = static_cast<std::uint16_t>(line.size());
    else
        m_caret = {0, static_cast<std::uint16_t>(m_caret.line + 1)};
    m_preferredColumn = m_caret.column;
}

void CTextLayout::WordLeft()
{
    m_selectionText = CString();
    // Each pass either returns or goes one line up, so the loop ends at the first line at the
    // latest.
    for (;;) {
        if (m_caret.column == 0) {
            if (m_caret.line == 0)
                return;
            --m_caret.line;
            m_caret.column = static_cast<std::uint16_t>(LineLength(m_caret.line));
            continue;
        }
        const std::string line = LineOf(m_caret.line);
        const std::size_t column = std::min<std::size_t>(m_caret.column, line.size());
        if (column > 0 && line[column - 1] == '!') {
            m_caret.column = static_cast<std::uint16_t>(column - 1);
            return;
        }
        // The character just before the caret is left out of the search, so a space there does not
        // hold the caret back. In "one two", column 7 goes to 4, and column 4 goes on to the start
        // of the text.
        const std::size_t before = column >= 2 ? line.substr(0, column - 1).find_last_of(" !") : std::string::npos;
        if (before != std::string::npos) {
            m_caret.column = static_cast<std::uint16_t>(before + 1);
            return;
        }
        if (m_caret.line == 0) {
            m_caret = {};
            return;
        }
        const int lineStart = TextIndex(m_caret.line, 0);
        // A line that follows a space or newline begins a word, so the caret stops at its start.
        // Otherwise the word was broken by the wrap and its beginning is looked for on the line
        // above.
        if (lineStart > 0 && IsWordBreak(m_text[lineStart - 1])) {
            m_caret.column = 0;
            return;
        }
        --m_caret.line;
        m_caret.column = static_cast<std::uint16_t>(LineLength(m_caret.line));
    }
}

// The anchor is set only when a selection begins, so repeated moves extend the same one. CaretLeft
// and CaretRight end the selection themselves, which is why its text and flag are set again after
// the move.
void CTextLayout::SelectBy(void (CTextLayout::*move)())
{
    if (!m_selecting)
        m_anchor = m_caret;
    (this->*move)();
    const auto [from, to] = SelectionRange();
    m_selectionText = ToCString(m_text.substr(from, to - from));
    m_selecting = true;
}

void CTextLayout::SelectLeft()
{
    SelectBy(&CTextLayout::CaretLeft);
}

void CTextLayout::SelectRight()
{
    SelectBy(&CTextLayout::CaretRight);
}

void CTextLayout::SelectToStart()
{
    SelectBy(&CTextLayout::CaretToStart);
}

void CTextLayout::Copy()
{
    // With nothing selected this leaves an empty clipboard, whereas Cut then leaves the clipboard
    // as it was.
    m_clipboard = m_selectionText;
}

void CTextLayout::Paste()
{
    // Cleared first, so that the pasted text does not replace the selection and FitToArea takes
    // back single characters, not the selected range.
    m_selecting = false;
    InsertText(m_clipboard);
}

void CTextLayout::Cut()
{
    if (m_selecting) {
        m_clipboard = m_selectionText;
        const int from = SelectionRange().first;
        DeleteSelection();
        SetCaretFromIndex(from);
    }
    EndSelection();
}

void CTextLayout::HandleKey(const CKeyStroke& key)
{
    if (CInputEvent::IsCharMessage(key)) {
        if (key.m_key == kBackspaceCode) {
            if (m_selectionText.IsEmpty())
                Backspace();
            else
                Delete();
            m_caretLineLength = LineLength(m_caret.line);
        } else if (key.m_key == kEnterCode) {
            // While text is selected, Enter neither inserts a line nor reaches the observers;
            // otherwise they are told whether or not a line was inserted.
            if (!m_selectionText.IsEmpty())
                return;
            if (m_multiLine)
                InsertText("\n");
            NotifyAll(&CTextBufferObserver::OnTextBufferEventC);
        } else {
            InsertText(CInputEvent::GetCharText(key));
        }
        return;
    }
    // From here on key messages only: the predicates below also pass a
    // character of the same code.
    if (CInputEvent::IsHomeKey(key)) {
        m_caret.column = 0;
        return;
    }
    if (CInputEvent::IsEndKey(key)) {
        m_caret.column = static_cast<std::uint16_t>(LineLength(m_caret.line));
        return;
    }
    if (CInputEvent::IsPlainDeleteKey(key)) {
        Delete();
        m_caretLineLength = LineLength(m_caret.line);
    }
    if (CInputEvent::IsDownKey(key))
        CaretDown();
    if (CInputEvent::IsUpKey(key))
        CaretUp();
    if (CInputEvent::IsPlainRightKey(key))
        CaretRight();
    if (CInputEvent::IsPlainLeftKey(key))
        CaretLeft();
    if (CInputEvent::IsCtrlLeftKey(key))
        WordLeft();
    if (CInputEvent::IsCtrlRightKey(key))
        WordRight();
    if (CInputEvent::IsShiftLeftKey(key))
        SelectLeft();
    if (CInputEvent::IsShiftRightKey(key))
        SelectRight();
    if (CInputEvent::IsCtrlInsertKey(key))
        Copy();
    if (CInputEvent::IsShiftInsertKey(key))
        Paste();
}

CPoint<int> CTextLayout::CaretPixelPos(const std::string& line)
{
    // The result is reused while both the caret and the line's text are the same, which saves
    // measuring again.
    if (m_cacheValid && m_cachedCaret == m_caret && m_cachedLine == line)
        return m_cachedPixelPos;
    const int rowHeight = m_font ? m_font->GetHeight() : 0;
    const std::size_t column = std::min<std::size_t>(m_caret.column, line.size());
    m_cachedPixelPos = {Measure(line.data(), column) + kCaretGap, rowHeight * m_caret.line};
    m_cachedCaret = m_caret;
    m_cachedLine = line;
    m_cacheValid = true;
    return m_cachedPixelPos;
}

CPoint<int> CTextLayout::GetCaretPixelPos()
{
    return CaretPixelPos(LineOf(m_caret.line));
}

CPoint<int> CTextLayout::GetCaretPixelPosIn(const CString& line)
{
    return CaretPixelPos(ToStd(line));
}

CPoint<int> CTextLayout::GetExtent() const
{
    const int row = m_measuringFont.GetHeight();
    if (m_singleLine)
        return {m_measuringFont.GetTextWidth(GetText()), kViewRows * row};
    const int last = LastLineIndex();
    // With rows of 16, two lines still give a height of 64, and six lines give 96.
    return {m_areaWidth, last < kViewRows - 1 ? kViewRows * row : row * (last + 1)};
}

CPoint<int> CTextLayout::GetScrollOffset() const
{
    const int row = m_measuringFont.GetHeight();
    if (m_singleLine)
        return {m_measuringFont.GetTextWidth(GetText()) - kViewWidth, kViewRows * row};
    if (LastLineIndex() <= kViewRows - 1)
        return {0, 0};
    return {0, row * (m_caret.line - (kViewRows - 1))};
}
