/*
 * Renders a font face into an atlas of glyph coverage and uses it to measure, wrap and draw text,
 * on the screen or into a texture. Reading the fields comes first, then AfterRead picks the face
 * and fills the atlas; the texture page is made from it at the first draw. Measuring and drawing
 * both go through the same line breaker, so sizes reported beforehand agree with what is drawn at
 * the same wrap width. Drawing to the screen or a texture replaces the device's transforms, and
 * both paths put the old ones back before they return.
 */
#include "morvanelib/graphics/d3dxfont.h"

#include <algorithm>

#include <glm/ext/matrix_clip_space.hpp>

#include "morvanelib/graphics/bitmapfont.h"
#include "morvanelib/graphics/deviceresources.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/graphics/textureimage.h"
#include "morvanelib/io/filepath.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/settings/systemsettings.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/window/application.h"

namespace
{
const char* const kFallbackFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kMeasuredCharacters = 4095;
constexpr int kMaxFaceName = 31;
constexpr int kWrapLimit = 2000;
constexpr std::uint32_t kClearColor = 0x00000000;

int PlayerLanguage()
{
    // Either the application or its settings may be absent; language 0 is used then.
    const CApplication* application = GetApplication();
    const CSystemSettings* settings = application ? application->GetSettings() : nullptr;
    return settings ? settings->m_gui.m_language.m_language : 0;
}

std::uint32_t Pack(const CColor& color)
{
    // Clamping keeps a channel from spilling into its neighbours' bits. The cast cuts off the
    // fraction, so 0.5 becomes 127, and opaque red packs to 0xFFFF0000.
    const auto byte = [](float value) { return static_cast<std::uint32_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f); };
    return byte(color.GetAlpha()) << 24 | byte(color.GetRed()) << 16 | byte(color.GetGreen()) << 8 |
           byte(color.GetBlue());
}

CString JoinLines(const CD3DXFont::CLines& lines)
{
    CString joined;
    // Newlines go between lines and not after the last, as BreakLines would turn a closing newline
    // into an extra empty line.
    for (std::size_t index = 0; index < lines.lines.size(); ++index)
        joined += index == 0 ? lines.lines[index] : CString("\n") + lines.lines[index];
    return joined;
}
} // namespace

CD3DXFont::CD3DXFont(CGraphics* graphics) : m_graphics(graphics) {}

CD3DXFont::~CD3DXFont() = default;

int CD3DXFont::GetCharSetFor(int language)
{
    return language == kPolish ? kCentralEuropeanCharSet : kCyrillicCharSet;
}

CString CD3DXFont::GetFaceFile(const CString& fontName)
{
    const CString own = FindPathIgnoringCase(CString("gfx/fonts/") + fontName + CString(".ttf"));
    // The fallback face also serves when there is no system interface to ask for the file.
    return GetSystemInterface() && GetSystemInterface()->FileExists(own) ? own : CString(kFallbackFace);
}

void CD3DXFont::ReadField(CTokenReader& reader, int key)
{
    switch (key)
    {
    case kKeywordHeight:
        reader.ReadUnsigned(m_height);
        return;
    case kKeywordFontName:
        reader.ReadString(m_fontName);
        // Cuts the name to its first 31 characters, so the face file looked for carries the
        // shortened name too.
        if (m_fontName.GetLength() > kMaxFaceName)
            m_fontName = CString(m_fontName.GetCharPtr(), kMaxFaceName);
        return;
    case kKeywordCharSet:
        reader.ReadString(m_charSetName);
        return;
    case kKeywordColor:
        reader.ReadUnsigned(m_color);
        return;
    default:
        CFont::ReadField(reader, key);
    }
}

void CD3DXFont::AfterRead()
{
    // Must come before the atlas is rendered, because the character set decides which code page
    // its glyphs follow.
    m_charSet = GetCharSetFor(PlayerLanguage());
    const CString face = GetFaceFile(m_fontName);
    if (face == kFallbackFace)
    {
        // Static, so the message appears once for the whole program and not once per font; later
        // fonts without a face fall back silently.
        static bool logged = false;
        if (!logged)
            CLogStream(__FILE__, __LINE__, LOG_MORVANE_ERROR)
                << "No face gfx/fonts/" << m_fontName << ".ttf, DejaVu Sans is used\n";
        logged = true;
    }
    if (!RenderGlyphAtlas(face, static_cast<int>(m_height), m_charSet == kCentralEuropeanCharSet, m_atlas))
        CLogStream(__FILE__, __LINE__, LOG_MORVANE_ERROR) << "Could not read the font face " << face << "\n";
    // The page was made from the former atlas. Dropping it lets GetPage make a new one at the next
    // draw.
    m_page.reset();
}

int CD3DXFont::LineWidth(const char* begin, const char* end) const
{
    int width = 0;
    // The cast matters where char is signed: bytes from 128 up would otherwise index before the
    // start of the glyph table.
    for (const char* at = begin; at < end; ++at)
        width += m_atlas.glyphs[static_cast<unsigned char>(*at)].xAdvance;
    return width;
}

// Breaks at newlines and, for a positive wrap width, at spaces. With 10 pixels per character and a
// width of 50, "aa bb cc" gives "aa bb" and "cc"; the space at the break is dropped. A word wider
// than the limit stays whole on a line of its own.
CD3DXFont::CLines CD3DXFont::BreakLines(const CString& text, int wrapWidth) const
{
    CLines result;
    const auto addLine = [&](const char* begin, const char* end) {
        result.lines.emplace_back(begin, static_cast<int>(end - begin));
        result.widths.push_back(LineWidth(begin, end));
        result.widest = std::max(result.widest, result.widths.back());
    };
    const char* at = text.GetCharPtr();
    const char* const textEnd = at + text.GetLength();
    // The comparison includes the end, so empty text still yields one empty line and a closing
    // newline yields one more.
    while (at <= textEnd)
    {
        const char* paragraphEnd = std::find(at, textEnd, '\n');
        const char* lineStart = at;
        const char* lastFit = nullptr;
        for (const char* cursor = at; cursor <= paragraphEnd; ++cursor)
        {
            if (cursor != paragraphEnd && *cursor != ' ')
                continue;
            // Checked only at spaces and paragraph ends. Without an earlier break point the line
            // runs on, which is what keeps a long first word in one piece.
            if (wrapWidth > 0 && lastFit && LineWidth(lineStart, cursor) > wrapWidth)
            {
                addLine(lineStart, lastFit);
                lineStart = lastFit + 1;
            }
            lastFit = cursor;
        }
        addLine(lineStart, paragraphEnd);
        at = paragraphEnd + 1;
    }
    result.height = static_cast<int>(result.lines.size()) * m_atlas.lineHeight;
    return result;
}

int CD3DXFont::GetTextWidth(const CString& text) const
{
    if (text.IsEmpty())
        return 0;
    // Measured on first use and kept; a negative value means not measured yet.
    if (m_dWidth < 0)
        m_dWidth = BreakLines(CString("d"), 0).widest;
    // The "d" makes trailing spaces count.
    const CString measured = CString(text.GetCharPtr(), std::min(text.GetLength(), kMeasuredCharacters)) + "d";
    return std::max(BreakLines(measured, 0).widest - m_dWidth, 0);
}

int CD3DXFont::GetTextHeight(const CString& text) const
{
    // Only newlines in the text count here, since a width of 0 turns wrapping off. Empty text is 0
    // high, although BreakLines would give it one line.
    return text.IsEmpty() ? 0 : BreakLines(text, 0).height;
}

CPoint<short> CD3DXFont::MeasureTextBox(const CString& text, int width, int, CPoint<int> margins) const
{
    if (text.IsEmpty())
        return {};
    // Wraps at the width less three margins, as RenderTextToTexture does: 200 with a margin of 5
    // leaves 185. The result is the size of the text alone, and the height argument has no effect
    // on it.
    const CLines lines = BreakLines(text, width - 3 * margins.x);
    return {static_cast<short>(lines.widest), static_cast<short>(lines.height)};
}

CString CD3DXFont::FitText(const CString& text, int width, int height, CPoint<int> margins) const
{
    // One vertical margin above and one below must remain free. A height of 50 with margins of 5
    // leaves 40 for the lines.
    const auto fits = [&](const CString& candidate) {
        return margins.y + MeasureTextBox(candidate, width, height, margins).y <= height - margins.y;
    };
    if (fits(text))
        return text;
    // Each try drops one more character and wraps again. Text of 10 characters is first tried as 8
    // plus the dots and last as 2 plus the dots. Text shorter than 4 characters is never cut, and
    // if no try fits the whole text comes back.
    for (int end = text.GetLength() - 2; end >= 2; --end)
    {
        const CString candidate = CString(text.GetCharPtr(), end) + "...";
        if (fits(candidate))
            return candidate;
    }
    return text;
}

void CD3DXFont::PushColor(const CColor& color)
{
    // There is one saved colour, not a stack: a second push before the pop replaces the first
    // saved value.
    m_savedColor = m_color;
    m_color = Pack(color);
}

CColor CD3DXFont::GetColor() const
{
    // Unpacks the layout that Pack writes, with alpha in the top byte. Because Pack cuts
    // fractions, 0.5 comes back as 127 / 255, about 0.498.
    const auto channel = [this](int shift) { return static_cast<float>(m_color >> shift & 0xFF) / 255.0f; };
    return CColor(channel(16), channel(8), channel(0), channel(24));
}

void CD3DXFont::PopColor()
{
    m_color = m_savedColor;
}

CTexture* CD3DXFont::GetPage()
{
    CGraphicsDevice* device = m_graphics ? m_graphics->GetDevice() : nullptr;
    // Returns the page already made, or null while there is no device or no coverage; a later call
    // tries again. The font keeps ownership, so the pointer holds only until AfterRead drops the
    // page.
    if (m_page || !device || m_atlas.coverage.empty())
        return m_page.get();
    CTextureImage image;
    CTextureLevel level{m_atlas.pageSize.x, m_atlas.pageSize.y, 1, {}};
    level.bytes.reserve(m_atlas.coverage.size() * 4);
    // Each coverage byte becomes a white texel with that byte as its alpha, so the page itself
    // carries no text colour and need not be rebuilt when the colour changes.
    for (std::uint8_t coverage : m_atlas.coverage)
        level.bytes.insert(level.bytes.end(), {0xFF, 0xFF, 0xFF, coverage});
    image.levels.push_back(std::move(level));
    m_page = device->CreateTexture(image);
    return m_page.get();
}

// Lays out the lines in a rectangle with y down and emits vertices with y up. The shift is added
// to x and y is subtracted from flip, so the same layout serves a centred screen and a texture.
// Without format bits the text starts at the top left.
void CD3DXFont::DrawLines(CGraphicsDevice& device, const CLines& lines, const CRect& rect, unsigned int format,
                          int repeat, int repeatStep, float shift, float flip)
{
    std::vector<CScreenVertex> vertices;
    int top = rect.top;
    // Lines higher than the rectangle give a negative offset and stick out equally above and
    // below.
    if (format & kFormatVerticalCentre)
        top += (rect.bottom - rect.top - lines.height) / 2;
    for (int copy = 0; copy < repeat; ++copy)
    {
        for (std::size_t index = 0; index < lines.lines.size(); ++index)
        {
            int x = rect.left + copy * repeatStep;
            if (format & kFormatRight)
                x = rect.right + copy * repeatStep - lines.widths[index];
            else if (format & kFormatCentre)
                x += (rect.right - rect.left - lines.widths[index]) / 2;
            // With flip 300, top 50 and a line height of 20 the second line starts at 300 - 70 =
            // 230.
            const float lineTop = flip - static_cast<float>(top + static_cast<int>(index) * m_atlas.lineHeight);
            float pen = static_cast<float>(x) + shift;
            for (char character : lines.lines[index].GetString())
            {
                const CBitmapGlyph& glyph = m_atlas.glyphs[static_cast<unsigned char>(character)];
                // Glyphs without height, such as a blank, add no quad but still move the pen.
                if (glyph.height > 0)
                    AddGlyphQuad(vertices, glyph, m_atlas.pageSize, pen + static_cast<float>(glyph.xOffset),
                                 lineTop - static_cast<float>(glyph.yOffset), m_color);
                pen += static_cast<float>(glyph.xAdvance);
            }
        }
    }
    // Leaves before any device state is touched when there is nothing visible to draw.
    if (vertices.empty())
        return;
    SetGlyphStates(device, GetPage());
    device.DrawPrimitiveUP(EPrimitiveType::kTriangleList, static_cast<int>(vertices.size()) / 3, vertices.data(),
                           kScreenVertexLayout);
    RestoreGlyphStates(device);
    device.SetTexture(0, nullptr);
}

std::pair<int, int> CD3DXFont::DrawText(const CScreenTextRequest& request)
{
    CGraphicsDevice* device = m_graphics ? m_graphics->GetDevice() : nullptr;
    const std::pair<int, int> area = m_graphics ? m_graphics->GetScreenSize() : std::pair<int, int>{};
    if (!device)
        return area;
    // Read before the screen projection is set, because the text is placed relative to this
    // translation.
    const glm::mat4 world = device->GetStates().transforms[kTransformWorld];
    const int left = request.x + static_cast<int>(world[3][0]);
    // World y grows upwards and request y downwards, hence the minus sign here and the plus for x.
    const int top = request.y - static_cast<int>(world[3][1]);
    const CPoint<int> margins = request.border;
    const int width = request.width;
    const int height = request.height;
    CRect rect;
    // A width of 0 stands for the whole screen, and position and margins are then ignored.
    // Anchoring 4 counts from the screen centre: on an 800 by 600 screen a left of 10 with a
    // margin of 5 starts at 415.
    if (width == 0)
        rect = {0, 0, area.first, area.second};
    else if (request.anchoring == 0)
        rect = {left + margins.x, top + margins.y, left + width - margins.x, top + height - margins.y};
    else if (request.anchoring == 4)
        rect = {left + area.first / 2 + margins.x, top + area.second / 2 + margins.y,
                left + area.first / 2 + width - margins.x, top + area.second / 2 + height - margins.y};
    else if (request.anchoring == 2)
        rect = {left + margins.x, top + area.second + margins.y, left + width - margins.x,
                top + area.second + height - margins.y};
    unsigned int format = 0;
    if (request.alignment == kTextAlignRight)
        format = kFormatRight;
    else if (request.alignment == kTextAlignCentre)
        format = request.anchoring == 4 ? kFormatCentre | kFormatVerticalCentre : kFormatCentre;
    // Copies of the matrices, taken before the projection call, so the caller's transforms can be
    // restored below.
    const glm::mat4 saved[3] = {world, device->GetStates().transforms[kTransformView],
                                device->GetStates().transforms[kTransformProjection]};
    SetScreenProjection(*device, area);
    // Half the screen width is taken off x and y is measured down from half the height, since the
    // origin lies in the middle.
    DrawLines(*device, BreakLines(request.text, rect.right - rect.left), rect, format, 1, 0,
              -static_cast<float>(area.first) / 2.0f, static_cast<float>(area.second) / 2.0f);
    device->SetTransform(kTransformWorld, saved[0]);
    device->SetTransform(kTransformView, saved[1]);
    device->SetTransform(kTransformProjection, saved[2]);
    return area;
}

// Takes over the texture passed in and reuses it if the size still matches. A null result means
// that the passed texture is gone too, so the caller must not count on the old one.
std::unique_ptr<CTexture> CD3DXFont::RenderTextToTexture(std::unique_ptr<CTexture> texture,
                                                         const CTextTextureRequest& request,
                                                         CTextTextureResult& result)
{
    CGraphicsDevice* device = m_graphics ? m_graphics->GetDevice() : nullptr;
    if (!device)
        return nullptr;
    const CPoint<int> margins = request.border;
    const bool wrapped = request.maxWidth != 0;
    const int boxWidth = wrapped ? request.maxWidth : margins.x + 1;
    const int boxHeight = request.boxHeight != 0 ? request.boxHeight : margins.y + 1;
    // Only a box with both width and height given is fixed; otherwise the texture follows the
    // measured text.
    const bool fixed = wrapped && request.boxHeight != 0;
    const bool tiled = request.tiled && request.background;
    // Untiled text starts out vertically centred and keeps that bit; the tests below settle only
    // the horizontal part.
    unsigned int format = tiled ? 0u : kFormatCentre | kFormatVerticalCentre;
    if (request.alignment == kTextAlignRight)
        format = (format & ~kFormatCentre) | kFormatRight;
    else if (request.alignment == kTextAlignCentre)
        format = (format & ~kFormatRight) | kFormatCentre;
    else
        format &= ~(kFormatRight | kFormatCentre);

    // Wraps with three margins taken off, then breaks the joined text again with two. For a width
    // of 200 and a margin of 5 that is 185 and then 190, so the second pass keeps the lines of the
    // first.
    const CString text = wrapped ? JoinLines(BreakLines(request.text, std::min(boxWidth - 3 * margins.x, kWrapLimit)))
                                 : request.text;
    const CLines lines = BreakLines(text, wrapped ? boxWidth - 2 * margins.x : 0);
    CRect rect{margins.x, margins.y, 0, 0};
    CPoint<int> content;
    if (!fixed)
    {
        content = {lines.widest + 2 * margins.x, lines.height + 2 * margins.y};
        rect.right = content.x;
        rect.bottom = content.y;
    }
    else
    {
        content = {boxWidth - margins.x, std::max(boxHeight - margins.y, margins.y + lines.height)};
        rect.right = content.x - margins.x;
        rect.bottom = content.y - margins.y;
    }
    // Empty text without margins could make a side 0, which is no size for a texture.
    if (request.text.IsEmpty())
        content = {std::max(content.x, 1), std::max(content.y, 1)};
    const int repeat = std::max(request.repeat, 1);
    // Content of 110 by 30 needs a texture of 128 by 32; tiled 3 times, the width is 330 and
    // becomes 512. The box size in the result tells how much of it is in use.
    const CPoint<int> size{NextPowerOfTwo(tiled ? content.x * repeat : content.x), NextPowerOfTwo(content.y)};
    result.textureSize = size;
    result.boxSize = content;
    if (!texture || texture->GetWidth() != size.x || texture->GetHeight() != size.y)
        texture = device->CreateColorTarget(size.x, size.y);
    if (!texture)
        return nullptr;
    const glm::mat4 saved[3] = {device->GetStates().transforms[kTransformWorld],
                                device->GetStates().transforms[kTransformView],
                                device->GetStates().transforms[kTransformProjection]};
    // The target has to be set before the clear, or the clear would hit the surface in use until
    // then.
    device->SetRenderTarget(texture.get());
    device->Clear(kClearTarget, kClearColor, 1.0f, 0);
    device->SetTransform(kTransformWorld, glm::mat4(1.0f));
    device->SetTransform(kTransformView, glm::mat4(1.0f));
    // y runs up to the target's height, which lands where the texture's v is 0.
    device->SetTransform(kTransformProjection, glm::orthoRH_ZO(0.0f, static_cast<float>(size.x),
                                                               static_cast<float>(size.y), 0.0f, 0.0f, 1.0f));
    // Drawn ahead of the text, which has to lie on top of it.
    if (request.background)
        DrawTextBackground(*device, request, content);
    // Tiled copies stand one box width apart. The target's height as flip puts the first line at
    // the top.
    if (!request.text.IsEmpty())
        DrawLines(*device, lines, rect, format, tiled ? repeat : 1, boxWidth, 0.0f, static_cast<float>(size.y));
    device->SetRenderState(kStateAlphaBlendEnable, 0);
    // The texture must no longer be the target when the caller draws with it.
    device->SetRenderTarget(nullptr);
    device->SetTransform(kTransformWorld, saved[0]);
    device->SetTransform(kTransformView, saved[1]);
    device->SetTransform(kTransformProjection, saved[2]);
    return texture;
}
