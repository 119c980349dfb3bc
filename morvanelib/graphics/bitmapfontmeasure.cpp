/*
 * Splits text with embedded codes into pieces and uses them to measure, shorten and wrap it.
 * NextPiece turns the bytes at a position into one colour code, icon, break or glyph with its
 * width, under a rule set the caller picks. The measuring and layout methods loop over it, adding
 * each piece's length to their position. LayOut returns the wrapped text with its codes still
 * inside, so whoever draws that text has to read it with the same rule set.
 */
#include <algorithm>
#include <cctype>

#include "morvanelib/graphics/bitmapfont.h"

namespace
{
constexpr unsigned char kColorCode = 0xA7;
constexpr unsigned char kNamedIconCode = 0xA3;
constexpr unsigned char kFixedIconCode = 0xA4;
constexpr int kFlagWidth = 24;
constexpr int kNumberIconWidth = 8;
constexpr int kMaxIconName = 127;
// A word wider than this may be cut where a line overruns.
constexpr int kCuttableWord = 50;

bool IsIconLetter(char character)
{
    // isalpha is undefined for negative values, and a plain char above 0x7F can be negative, hence
    // the cast.
    return std::isalpha(static_cast<unsigned char>(character)) || character == '_';
}

bool IsDigit(char character)
{
    return character >= '0' && character <= '9';
}
} // namespace

const CTextCodeRules CBitmapFont::kMeasureRules{true, false, true, true, true, true, 3, 8, false};
const CTextCodeRules CBitmapFont::kBoxRules{true, false, true, true, true, false, 4, 16, true};
const CTextCodeRules CBitmapFont::kScreenRules{true, true, true, false, true, true, 3, 16, true};
const CTextCodeRules CBitmapFont::kScreenDrawRules{true, true, true, true, true, true, 3, 16, true};
const CTextCodeRules CBitmapFont::kTextureRules{true, false, true, true, true, true, 3, 16, true};
const CTextCodeRules CBitmapFont::kColorOnlyRules{true, false, false, false, false, false, 3, 16, true};
const CTextCodeRules CBitmapFont::kNoCodeRules{false, false, false, false, false, false, 3, 16, true};

// Requires position < length. A byte that starts no enabled code, or has too few bytes after it,
// falls through to the break and glyph cases, so an '@' near the end counts as an ordinary glyph.
CTextPiece CBitmapFont::NextPiece(const char* text, int length, int position, const CTextCodeRules& rules) const
{
    const auto code = static_cast<unsigned char>(text[position]);
    const int left = length - position;
    // A colour code at the very end has no second byte; its length shrinks to 1 so that position
    // never passes the end.
    if ((rules.color && code == kColorCode) || (rules.dollarColor && code == '$'))
        return {CTextPiece::kColor, std::min(2, left), 0, nullptr};
    if (rules.flag && code == '@' && left >= 4)
        return {CTextPiece::kFlag, 4, kFlagWidth, nullptr};
    if (rules.numberIcon && code == '{' && left >= 3 && IsDigit(text[position + 1]) && IsDigit(text[position + 2]))
        return {CTextPiece::kNumberIcon, std::min(rules.numberIconLength, left), kNumberIconWidth, nullptr};
    if (rules.namedIcon && code == kNamedIconCode)
    {
        int letters = 0;
        while (letters < kMaxIconName && position + 1 + letters < length && IsIconLetter(text[position + 1 + letters]))
            ++letters;
        return {CTextPiece::kNamedIcon, 1 + letters, GetIconWidth(), nullptr};
    }
    if (rules.fixedIcon && code == kFixedIconCode)
        return {CTextPiece::kFixedIcon, 1, rules.fixedIconWidth, nullptr};
    if (code == '\n' || (rules.carriageReturnBreaks && code == '\r'))
        return {CTextPiece::kBreak, 1, 0, nullptr};
    const CBitmapGlyph* glyph = m_glyphs[code].get();
    if (!glyph)
        return {CTextPiece::kGlyph, 1, 0, nullptr};
    // Kerning looks at the next raw byte, so the last byte of the text gets none.
    const int kerning = left > 1 ? glyph->GetKerning(static_cast<unsigned char>(text[position + 1])) : 0;
    return {CTextPiece::kGlyph, 1, glyph->xAdvance + kerning, glyph};
}

// Nothing wraps here: running restarts only at a break, so lines of 30 and 45 give 45.
int CBitmapFont::GetTextWidth(const CString& text) const
{
    const char* characters = text.GetCharPtr();
    const int length = text.GetLength();
    int running = 0;
    int widest = 0;
    for (int position = 0; position < length;)
    {
        const CTextPiece piece = NextPiece(characters, length, position, kMeasureRules);
        position += piece.length;
        if (piece.kind == CTextPiece::kBreak)
        {
            widest = std::max(widest, running);
            running = 0;
            continue;
        }
        running += piece.width;
        if (piece.IsSpace())
            widest = std::max(widest, running);
    }
    return std::max(widest, running);
}

// Wraps without building the text. line is the width since the last break and word its part since
// the last space, so moving a word down means setting line to word. Empty text still gets one line
// of height.
CPoint<short> CBitmapFont::MeasureTextBox(const CString& text, int maxWidth, int, CPoint<int> border) const
{
    if (maxWidth == 0)
        maxWidth = kDefaultWidth;
    const int inner = maxWidth - 2 * border.x;
    const char* characters = text.GetCharPtr();
    const int length = text.GetLength();
    int line = 0;
    int word = 0;
    int widest = 0;
    int breaks = 0;
    for (int position = 0; position < length;)
    {
        const CTextPiece piece = NextPiece(characters, length, position, kBoxRules);
        position += piece.length;
        if (piece.kind == CTextPiece::kBreak)
        {
            ++breaks;
            widest = std::max(widest, line);
            line = word = 0;
            continue;
        }
        line += piece.width;
        word += piece.width;
        if (piece.IsVisibleGlyph() && line >= inner && word > kCuttableWord)
        {
            ++breaks;
            line = word = 0;
            widest = inner;
        }
        else if (piece.IsSpace())
        {
            // With maxWidth 100, a word of 30 after 80 makes 110: the finished line counts as 80
            // and the new one starts at 30.
            if (line > maxWidth)
            {
                ++breaks;
                widest = std::max(widest, line - word);
                line = word;
            }
            word = 0;
            widest = std::max(widest, line);
        }
    }
    widest = std::max(widest, line);
    const int width = std::min(maxWidth, widest) + 2 * border.x;
    int height = 2 * border.y + m_lineHeight * (breaks + 1);
    // The loop moves a word down only when a space follows it. A last word that overruns shows up
    // here instead: 80 plus a final 30 against 100 adds the second line.
    if (widest > maxWidth)
        height += m_lineHeight;
    return {static_cast<short>(width), static_cast<short>(height)};
}

CString CBitmapFont::FitText(const CString& text, int width, int height, CPoint<int> border) const
{
    static const CString kEllipsis(" ...");
    if (width == 0)
        width = kDefaultWidth;
    const char* characters = text.GetCharPtr();
    const int length = text.GetLength();
    int laidOut = m_lineHeight;
    int line = 0;
    for (int position = 0; position < length;)
    {
        const CTextPiece piece = NextPiece(characters, length, position, kBoxRules);
        if (piece.kind == CTextPiece::kBreak)
        {
            laidOut += m_lineHeight;
            line = 0;
        }
        else
        {
            line += piece.width;
            if (line > width - 2 * border.x)
            {
                laidOut += m_lineHeight;
                line = piece.width;
            }
        }
        // Tested before position moves, so the piece that opened the surplus line is left out.
        // With lines of 10, a height of 25 and no border, two lines pass at 20 and a third ends
        // the text at 30.
        if (laidOut > height - 2 * border.y)
        {
            // Short cuts (chat lines, names) keep only the ellipsis.
            if (position < kEllipsis.GetLength())
                return kEllipsis;
            // The ellipsis takes the place of four bytes: a cut at position 10 keeps 6 and returns
            // 10.
            return CString(characters, position - kEllipsis.GetLength()) + kEllipsis;
        }
        position += piece.length;
    }
    return text;
}

// word holds the pending word until a space, a break or the end decides its line; line includes
// its width throughout. The push after the loop keeps lineWidths from ever being empty, which
// DrawTexturePass needs when it reads the first entry.
CLaidOutText CBitmapFont::LayOut(const CString& text, int maxWidth, int border, const CTextCodeRules& rules,
                                 ELayoutRule rule) const
{
    if (maxWidth == 0)
        maxWidth = kDefaultWidth;
    const int borders = rule == ELayoutRule::kSpatial ? 0 : 2 * border;
    // The spatial rule breaks only past the width.
    const auto overruns = [&](int width) {
        // With maxWidth 100 and a border of 5, a line of 90 already overruns under the other
        // rules, while the spatial rule still accepts 100.
        return rule == ELayoutRule::kSpatial ? width > maxWidth : width + borders >= maxWidth;
    };
    CLaidOutText result;
    std::string laidOut;
    std::string word;
    int line = 0;
    int wordWidth = 0;
    const char* characters = text.GetCharPtr();
    const int length = text.GetLength();
    const auto breakBeforeWord = [&]() {
        laidOut += '\n';
        result.lineWidths.push_back(line - wordWidth);
        line = wordWidth;
    };
    for (int position = 0;
         position < length && static_cast<int>(result.lineWidths.size()) < CLaidOutText::kMaxCompletedLines;)
    {
        const CTextPiece piece = NextPiece(characters, length, position, rules);
        word.append(characters + position, piece.length);
        position += piece.length;
        if (piece.kind == CTextPiece::kBreak)
        {
            // The break byte is already in word. If that word must also move down, this one piece
            // records two widths.
            if (!laidOut.empty() && overruns(line))
                breakBeforeWord();
            laidOut += word;
            result.lineWidths.push_back(line);
            line = wordWidth = 0;
            word.clear();
            continue;
        }
        line += piece.width;
        wordWidth += piece.width;
        if (rule == ELayoutRule::kScreen && piece.IsVisibleGlyph() && !laidOut.empty() && line + borders > maxWidth &&
            wordWidth > kCuttableWord)
        {
            laidOut += word + '\n';
            result.lineWidths.push_back(line);
            result.widest = std::max(result.widest, maxWidth - borders);
            line = wordWidth = 0;
            word.clear();
        }
        else if (piece.IsSpace())
        {
            if (!laidOut.empty() && overruns(line))
                breakBeforeWord();
            laidOut += word;
            word.clear();
            wordWidth = 0;
        }
    }
    // A last word wider than a whole line would not fit on the next one either, so the screen rule
    // leaves it in place.
    const bool aloneTooWide = rule == ELayoutRule::kScreen && wordWidth > maxWidth;
    if (!word.empty() && !laidOut.empty() && overruns(line) && !aloneTooWide)
        breakBeforeWord();
    laidOut += word;
    result.lineWidths.push_back(line);
    for (const int width : result.lineWidths)
        result.widest = std::max(result.widest, width);
    result.text = CString(laidOut.c_str(), static_cast<int>(laidOut.size()));
    return result;
}
