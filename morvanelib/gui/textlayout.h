#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "morvanelib/core/list.h"
#include "morvanelib/core/point.h"
#include "morvanelib/core/string.h"
#include "morvanelib/gui/mockfont.h"
#include "morvanelib/gui/observers.h"
#include "morvanelib/input/keystroke.h"

// A place in the wrapped lines: the line's index and the offset within it.
struct CTextPosition
{
    std::uint16_t column = 0;
    std::uint16_t line = 0;

    friend bool operator==(const CTextPosition& a, const CTextPosition& b) = default;
};

// One line of the word wrap: its text ends with its line break except on the
// last line. Broken: the wrap put the break where the text has no character.
struct CWrappedLine
{
    CString text;
    bool broken = false;
};

// A text buffer laid out in lines no wider than an area, edited through a
// caret that lives in those lines. The edit boxes edit with it, screens wrap
// texts with it, and the chat buffer writes into it. Only spaces are soft
// break points; a word wider than the area is broken where it reaches the
// area's edge, one character at least per line.
class CTextLayout : public CTextBufferObservable
{
public:
    static constexpr int kDefaultMaxLength = 1000000;

    // The clipboard is the GUI manager's, shared by every layout; neither it
    // nor the font is owned.
    CTextLayout(CString& clipboard, const TTextMeasure* font);
    CTextLayout(const CTextLayout&) = delete;
    CTextLayout& operator=(const CTextLayout&) = delete;
    ~CTextLayout() override;

    virtual int GetLineCount() const { return m_lineCount; }
    virtual int GetCaretLineLength() const { return m_caretLineLength; }
    virtual bool IsInsertMode() const { return m_insertMode; }
    virtual bool IsUnclipped() const { return m_unclipped; }
    virtual bool IsUnbounded() const { return m_unbounded; }
    virtual bool IsSingleLine() const { return m_singleLine; }
    virtual CTextPosition GetCaret() const { return m_caret; }
    // Pixels from the area's top left: the width of the caret's line up to
    // the caret, plus 3.
    virtual CPoint<int> GetCaretPixelPos();
    virtual CPoint<int> GetArea() const { return {m_areaWidth, m_areaHeight}; }
    virtual void SetAreaPacked(CPoint<int> area) { SetArea(area.x, area.y); }
    // The scrolled view of four rows of the measuring font.
    virtual CPoint<int> GetExtent() const;
    virtual CPoint<int> GetScrollOffset() const;
    virtual void SetText(const CString& text);
    // 0 outside the text.
    virtual char GetCharAt(CTextPosition position) const;
    virtual void SetCaret(CTextPosition caret) { m_caret = caret; }
    virtual CString GetText() const { return CString(m_text.c_str(), static_cast<int>(m_text.size())); }
    virtual void HandleKey(const CKeyStroke& key);
    // Refused while the text holds the maximum length; observers hear
    // OnTextChanged all the same.
    virtual void InsertText(const CString& text);
    virtual const CMockFont& GetMeasuringFont() const { return m_measuringFont; }
    virtual CString GetWrappedText() const;
    virtual CString GetLastLines(int count) const;
    // Lines from .. to - 1, joined; the caller keeps to the wrapped lines.
    virtual CString GetLines(int from, int to) const;
    virtual void SelectLeft();
    virtual void CaretLeft();
    virtual void SelectRight();
    virtual void CaretRight();
    virtual void CaretUp();
    virtual void CaretDown();
    virtual void CaretToLineEnd();
    virtual void CaretToLineStart();
    virtual void CaretToLastLine();
    virtual void SelectToStart();
    virtual void CaretToStart();
    virtual void WordLeft();
    virtual void WordRight();
    virtual void Backspace();
    virtual void Delete();
    virtual void SetInsertMode(bool insert) { m_insertMode = insert; }
    virtual void SetUnclipped(bool unclipped) { m_unclipped = unclipped; }
    // False keeps insertions within the area's height and the maximum lines.
    virtual void SetUnbounded(bool unbounded) { m_unbounded = unbounded; }
    virtual void SetSingleLine(bool singleLine) { m_singleLine = singleLine; }
    virtual bool IsSelecting() const { return m_selecting; }
    virtual CString GetSelectionText() const { return m_selectionText; }
    virtual void Cut();
    virtual void Paste();
    virtual void DeleteSelection();
    virtual void Copy();
    virtual std::vector<CWrappedLine> GetWrappedLines(const CString& text) const;
    virtual void SetArea(int width, int height);
    // Enter then inserts a line break.
    virtual void SetMultiLine(bool multiLine) { m_multiLine = multiLine; }
    // As GetCaretPixelPos, measured in the given line (an edit box's mask).
    virtual CPoint<int> GetCaretPixelPosIn(const CString& line);

    // -1 for no limit.
    void SetMaxLines(int count) { m_maxLines = count; }
    void SetMaxLength(int length) { m_maxLength = length; }
    // A single typed character of this value is never inserted.
    void AddRejectedCharacter(int character) { m_rejected.AddTail(character); }

    // Line n of the wrapped text, without its line break.
    CString GetLine(int line) const;
    // The offset in the text of a place in the wrapped lines; 0 for a line
    // beyond them.
    int TextIndex(int line, int column) const;

private:
    std::vector<CWrappedLine> Wrap(const std::string& text) const;
    std::string WrappedText() const;
    std::string LineOf(int line) const;
    int LastLineIndex() const;
    int LineLength(int line) const { return static_cast<int>(LineOf(line).size()); }
    int CaretIndex() const { return TextIndex(m_caret.line, m_caret.column); }
    void SetCaretFromIndex(int index);
    bool IsAtEnd() const;
    int Measure(const char* text, std::size_t length) const;
    // The smallest count of leading characters whose width reaches the
    // target.
    std::size_t FitCount(const char* text, std::size_t length, int target) const;
    // Moves the caret and answers whether a character was removed.
    bool RemoveBeforeCaret();
    void FitToArea();
    void EndSelection();
    void SelectBy(void (CTextLayout::*move)());
    std::pair<int, int> SelectionRange() const;
    CPoint<int> CaretPixelPos(const std::string& line);

    bool m_multiLine = false;
    bool m_unclipped = true;
    bool m_unbounded = true;
    bool m_singleLine = false;
    int m_maxLines = -1;
    int m_maxLength = kDefaultMaxLength;
    std::string m_text;
    int m_preferredColumn = 0;
    CTextPosition m_caret;
    CMockFont m_measuringFont;
    std::uint16_t m_lineCount = 1;
    int m_caretLineLength = 0;
    std::uint16_t m_areaWidth = 256;
    std::uint16_t m_areaHeight = 64;
    bool m_insertMode = true;
    CString m_selectionText;
    bool m_selecting = false;
    CTextPosition m_anchor;
    CString& m_clipboard;
    const TTextMeasure* m_font;
    // The caret position last measured, for the caret and line it was
    // measured at.
    CPoint<int> m_cachedPixelPos;
    CTextPosition m_cachedCaret;
    std::string m_cachedLine;
    bool m_cacheValid = false;
    CList<int> m_rejected;
};
