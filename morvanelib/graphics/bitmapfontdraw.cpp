/*
 * Draws laid-out text as textured quads, two triangles per visible glyph, on the screen or on a
 * plane in space. DrawText first looks for the request in a cache of vertex buffers. On a miss it
 * lays the text out and follows it with WalkText, which calls back at the pen's place, then stores
 * the vertices if no icon was met and no batch filled up. DrawText3d steps through the pieces
 * itself, and BuildText3dVertices only writes vertices. Y runs upwards, so WalkText lowers the pen
 * at each break.
 */
#include <algorithm>
#include <cctype>
#include <functional>

#include <glm/ext/matrix_clip_space.hpp>

#include "morvanelib/graphics/bitmapfont.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/graphics/screenvertex.h"
#include "morvanelib/text/colorcodetable.h"


namespace
{
// Bounds the hashing cost of a long text; FindCacheEntry still compares the whole text, so texts
// that differ later on are told apart.
constexpr int kHashedCharacters = 1024;
// Pixels of a 3D text are this much of a unit, times its size.
constexpr float kSpatialScale = 0.05f;
// Pixels from the origin up to the top of the line: a glyph with a yOffset of 4 has its top at 11.
constexpr float kSpatialBaseline = 15.0f;

bool IsBlank(const CString& text)
{
    for (int index = 0; index < text.GetLength(); ++index)
    {
        // The cast matters, as isspace is undefined for a negative char. An empty text counts as
        // blank.
        if (!std::isspace(static_cast<unsigned char>(text.GetAt(index))))
            return false;
    }
    return true;
}

} // namespace

void AddGlyphQuad(std::vector<CScreenVertex>& vertices, const CBitmapGlyph& glyph, CPoint<int> page, float left,
                  float top, std::uint32_t color)
{
    const float right = left + static_cast<float>(glyph.width);
    const float bottom = top - static_cast<float>(glyph.height);
    // A glyph 16 wide at x 64 on a page 256 wide spans u 0.25 to 0.3125. V grows down the page
    // while y grows upwards, so v0 belongs to the top edge. Neither page size may be 0.
    const float u0 = static_cast<float>(glyph.x) / static_cast<float>(page.x);
    const float v0 = static_cast<float>(glyph.y) / static_cast<float>(page.y);
    const float u1 = static_cast<float>(glyph.x + glyph.width) / static_cast<float>(page.x);
    const float v1 = static_cast<float>(glyph.y + glyph.height) / static_cast<float>(page.y);
    const CScreenVertex topLeft{left, top, 0.0f, color, u0, v0};
    const CScreenVertex topRight{right, top, 0.0f, color, u1, v0};
    const CScreenVertex bottomLeft{left, bottom, 0.0f, color, u0, v1};
    const CScreenVertex bottomRight{right, bottom, 0.0f, color, u1, v1};
    // Both triangles share the edge from top right to bottom left and run the same way round.
    // Callers count on exactly six vertices per glyph when they compare a batch with 6 *
    // kBatchGlyphs.
    vertices.insert(vertices.end(), {topLeft, topRight, bottomLeft, topRight, bottomRight, bottomLeft});
}

namespace
{

void DrawTriangles(CGraphicsDevice& device, const std::vector<CScreenVertex>& vertices)
{
    if (!vertices.empty())
        device.DrawPrimitiveUP(EPrimitiveType::kTriangleList, static_cast<int>(vertices.size()) / 3, vertices.data(),
                               kScreenVertexLayout);
}

} // namespace

void SetScreenProjection(CGraphicsDevice& device, std::pair<int, int> screen)
{
    const auto width = static_cast<float>(screen.first);
    const auto height = static_cast<float>(screen.second);
    device.SetTransform(kTransformWorld, glm::mat4(1.0f));
    device.SetTransform(kTransformView, glm::mat4(1.0f));
    // One unit is one pixel: a screen of 800 by 600 spans x -400 to 400 and y -300 to 300. The
    // quads' depth of 0 lies on the near plane.
    device.SetTransform(kTransformProjection,
                        glm::orthoRH_ZO(-width / 2.0f, width / 2.0f, -height / 2.0f, height / 2.0f, 0.0f, 1.0f));
}

void SetGlyphStates(CGraphicsDevice& device, CTexture* page)
{
    device.SetRenderState(kStateLighting, 0);
    device.SetRenderState(kStateZEnable, 0);
    device.SetRenderState(kStateCullMode, kCullNone);
    device.SetRenderState(kStateAlphaBlendEnable, 1);
    device.SetRenderState(kStateSrcBlend, kBlendSrcAlpha);
    device.SetRenderState(kStateDestBlend, kBlendInvSrcAlpha);
    device.SetTextureStageState(0, kStageColorOp, kStageOpModulate);
    device.SetTextureStageState(0, kStageColorArg1, kStageArgTexture);
    device.SetTextureStageState(0, kStageColorArg2, kStageArgCurrent);
    // Only the page's alpha counts here, so the alpha in the vertex colour has no effect until
    // DrawText3d switches this to modulate.
    device.SetTextureStageState(0, kStageAlphaOp, kStageOpSelectArg1);
    device.SetTextureStageState(0, kStageAlphaArg1, kStageArgTexture);
    device.SetTexture(0, page);
}

void RestoreGlyphStates(CGraphicsDevice& device)
{
    // Lighting, depth test, culling, blending and the bound texture stay as SetGlyphStates left
    // them, so later drawing has to set its own.
    device.SetTextureStageState(0, kStageColorArg2, kStageArgCurrent);
    device.SetTextureStageState(0, kStageAlphaOp, kStageOpModulate);
}

namespace
{
std::uint32_t WithAlpha(std::uint32_t color, std::uint32_t alpha)
{
    return (color & 0x00FFFFFFu) | (alpha << 24);
}
} // namespace

void CBitmapFont::ApplyColorCode(char code, std::uint32_t& color) const
{
    if (const CColor* found = GetColorCodeTable().Find(static_cast<unsigned char>(code)))
        color = found->ToARGB();
}

// Keeps a pen that moves right by each piece's width and jumps at a break. Breaks met on the way
// index lineWidths, and one past its end counts as a line of width 0. An event left empty is
// skipped, but the pen still moves on.
void CBitmapFont::WalkText(const CLaidOutText& layout, const CTextCodeRules& rules, CPoint<float> start,
                           int alignment, const CPenEvents& events) const
{
    const char* characters = layout.text.GetCharPtr();
    const int length = layout.text.GetLength();
    const int firstWidth = layout.lineWidths.empty() ? 0 : layout.lineWidths.front();
    std::size_t line = 0;
    float x = start.x;
    float y = start.y;
    for (int position = 0; position < length;)
    {
        const CTextPiece piece = NextPiece(characters, length, position, rules);
        const char* at = characters + position;
        switch (piece.kind)
        {
        case CTextPiece::kColor:
            if (piece.length == 2 && events.color)
                events.color(at[1]);
            break;
        case CTextPiece::kFlag:
            if (events.flag)
                events.flag(CString(at + 1, 3), x, y);
            break;
        case CTextPiece::kNumberIcon:
            if (events.icon)
                events.icon(1, x, y, 10 * (at[1] - '0') + (at[2] - '0'));
            break;
        case CTextPiece::kNamedIcon:
            if (events.namedIcon)
                events.namedIcon(CString(at + 1, piece.length - 1), x, y);
            break;
        case CTextPiece::kFixedIcon:
            if (events.icon)
                events.icon(0, x, y, 0);
            break;
        case CTextPiece::kBreak:
            ++line;
            y -= static_cast<float>(m_lineHeight);
            x = GetLineStart(alignment, start.x, firstWidth,
                             line < layout.lineWidths.size() ? layout.lineWidths[line] : 0);
            break;
        case CTextPiece::kGlyph:
            if (piece.IsVisibleGlyph() && events.glyph)
                events.glyph(*piece.glyph, x, y);
            break;
        }
        x += static_cast<float>(piece.kind == CTextPiece::kBreak ? 0 : piece.width);
        position += piece.length;
    }
}

float CBitmapFont::GetLineStart(int alignment, float firstStart, int firstWidth, int lineWidth) const
{
    if (alignment == kTextAlignRight)
        return firstStart + static_cast<float>(firstWidth - lineWidth);
    if (alignment == kTextAlignCentre)
        return firstStart + static_cast<float>(firstWidth - lineWidth) / 2.0f;
    return firstStart;
}

std::uint32_t CBitmapFont::MakeCacheKey(const CScreenTextRequest& request) const
{
    // Each byte is added and the sum multiplied by 61, so order counts: "A" gives 65 * 61 = 3965
    // and "AB" gives (3965 + 66) * 61 = 245891. Unsigned overflow simply wraps. The placement
    // values are mixed in afterwards.
    std::uint32_t hash = 0;
    const int hashed = std::min(request.text.GetLength(), kHashedCharacters);
    for (int index = 0; index < hashed; ++index)
        hash = (hash + static_cast<std::uint32_t>(static_cast<int>(static_cast<signed char>(request.text.GetAt(index))))) * 61u;
    const auto value = [](int number) { return static_cast<std::uint32_t>(number); };
    hash += 7 * value(request.border.x) +
            3 * (value(request.x + request.width) * 1637 + value(request.y) + value(request.anchoring)) +
            31 * value(request.height + request.y) + 13 * value(request.x) + 11 * value(request.border.y) +
            5 * value(request.alignment);
    // 0 marks a free entry.
    return hash ? hash : 1;
}

namespace
{
std::array<int, 9> ParametersOf(const CScreenTextRequest& request)
{
    // A request field that changes where the vertices land has to be listed here, or a cached text
    // could be drawn at another request's place. The last value is a constant 0 and separates
    // nothing.
    return {request.alignment, request.anchoring, request.x,        request.y,       request.width,
            request.height,    request.border.x,  request.border.y, 0};
}
} // namespace

int CBitmapFont::FindCacheEntry(std::uint32_t hash, const CScreenTextRequest& request, int& freeEntry) const
{
    // After a miss this is the first free entry, or -1 when all are in use.
    freeEntry = -1;
    for (int index = 0; index < kCacheSize; ++index)
    {
        const CCacheEntry& entry = m_cache[index];
        if (entry.hash == 0)
        {
            if (freeEntry < 0)
                freeEntry = index;
            continue;
        }
        // Different texts and places may share a hash.
        if (entry.hash == hash && entry.text == request.text && entry.parameters == ParametersOf(request))
            return index;
    }
    return -1;
}

void CBitmapFont::StoreCacheEntry(int entry, std::uint32_t hash, const CScreenTextRequest& request,
                                  const std::vector<CScreenVertex>& vertices)
{
    CGraphicsDevice* device = m_graphics.GetDevice();
    CCacheEntry& slot = m_cache[entry];
    slot.buffer = device->CreateVertexBuffer(vertices.data(), static_cast<int>(vertices.size() * sizeof(CScreenVertex)));
    // Without a buffer the entry stays free, so the next draw lays the text out again instead of
    // hitting an empty entry.
    slot.hash = slot.buffer ? hash : 0;
    slot.triangles = static_cast<int>(vertices.size()) / 3;
    slot.text = request.text;
    slot.parameters = ParametersOf(request);
}

void CBitmapFont::DrawCacheEntry(int entry)
{
    CCacheEntry& slot = m_cache[entry];
    if (slot.buffer && slot.triangles > 0)
        m_graphics.GetDevice()->DrawPrimitive(EPrimitiveType::kTriangleList, *slot.buffer, kScreenVertexLayout, 0,
                                              slot.triangles);
}

CPoint<float> CBitmapFont::GetScreenStart(const CScreenTextRequest& request, const CLaidOutText& layout) const
{
    const int halfWidth = m_screenSize.first / 2;
    const int halfHeight = m_screenSize.second / 2;
    // The layout must hold at least one line, as front() on an empty vector is undefined.
    const int firstWidth = layout.lineWidths.front();
    const bool centred = request.alignment == kTextAlignCentre;
    if (request.width == 0)
    {
        const int lines = static_cast<int>(layout.lineWidths.size());
        return {static_cast<float>(-firstWidth / 2),
                static_cast<float>((lines * m_lineHeight + 2 * request.border.y) / 2)};
    }
    int x = 0;
    int y = 0;
    switch (request.anchoring)
    {
    case 0:
        // Measured from the top left: on 800 by 600, a left-aligned request at (10, 20) without
        // borders starts at (-390, 280).
        y = halfHeight - request.y - request.border.y;
        x = request.x - halfWidth;
        if (request.alignment == kTextAlignRight)
            x += request.width - firstWidth;
        else if (centred)
            x += request.width / 2 + request.border.x - (layout.widest + 1) / 2;
        else
            x += request.border.x;
        break;
    case 2:
        // Measured from the bottom edge, where a negative y moves up: y -50 on a screen 600 high,
        // without border, gives -250.
        y = -request.y - halfHeight - request.border.y;
        x = request.x + request.border.x - halfWidth + (centred ? request.width / 2 : 0);
        break;
    case 4:
        y = halfHeight - request.y - request.border.y;
        x = request.x + request.border.x - halfWidth + (centred ? request.width / 2 - layout.widest / 2 : 0);
        break;
    default:
        break;
    }
    return {static_cast<float>(x), static_cast<float>(y)};
}

std::pair<int, int> CBitmapFont::DrawText(const CScreenTextRequest& request)
{
    CGraphicsDevice* device = m_graphics.GetDevice();
    // Texts of up to two blank bytes, the empty one included, draw nothing. The screen size is the
    // result on every path.
    if (!device || (request.text.GetLength() < 3 && IsBlank(request.text)))
        return m_screenSize;
    const std::uint32_t hash = MakeCacheKey(request);
    int freeEntry = -1;
    const int found = FindCacheEntry(hash, request, freeEntry);
    SetScreenProjection(*device, m_screenSize);
    SetGlyphStates(*device, m_graphics.GetTextureHandler().GetTexture(m_textureSlot));
    if (found >= 0)
    {
        // A found text moves to the front, away from the last entry, which is the one overwritten
        // when the cache is full.
        std::swap(m_cache[found], m_cache[0]);
        DrawCacheEntry(0);
        RestoreGlyphStates(*device);
        return m_screenSize;
    }
    const CLaidOutText layout = LayOut(request.text, request.width, request.border.x, kScreenRules, ELayoutRule::kScreen);
    std::vector<CScreenVertex> batch;
    std::vector<CScreenVertex> all;
    bool cacheable = true;
    // Colour codes change this copy, so their effect ends with the text and m_color stays.
    std::uint32_t color = m_color;
    const auto flush = [&]() {
        DrawTriangles(*device, batch);
        all.insert(all.end(), batch.begin(), batch.end());
        batch.clear();
    };
    // Glyphs before the icon are drawn first to keep the order on screen. The icon is not among
    // the collected vertices, so a cached copy would miss it, and its drawing may change device
    // states, so they are set again.
    const auto drawIcon = [&](auto draw) {
        flush();
        cacheable = false;
        draw();
        SetGlyphStates(*device, m_graphics.GetTextureHandler().GetTexture(m_textureSlot));
    };
    CPenEvents events;
    events.glyph = [&](const CBitmapGlyph& glyph, float x, float y) {
        AddGlyphQuad(batch, glyph, m_pageSize, x + static_cast<float>(glyph.xOffset),
                     y - static_cast<float>(glyph.yOffset), color);
        // A batch is full at 6 * 194 = 1164 vertices, so a text with 194 or more visible glyphs is
        // never cached. Testing for equality is enough because vertices arrive six at a time.
        if (static_cast<int>(batch.size()) == 6 * kBatchGlyphs)
        {
            flush();
            cacheable = false;
        }
    };
    events.color = [&](char code) { ApplyColorCode(code, color); };
    events.flag = [&](const CString& tag, float x, float y) { drawIcon([&] { DrawFlagIcon(tag, x, y); }); };
    events.icon = [&](int kind, float x, float y, int number) { drawIcon([&] { DrawIcon(kind, x, y, number); }); };
    events.namedIcon = [&](const CString& name, float x, float y) { drawIcon([&] { DrawNamedIcon(name, x, y); }); };
    WalkText(layout, kScreenDrawRules, GetScreenStart(request, layout), request.alignment, events);
    flush();
    if (cacheable && !all.empty())
        StoreCacheEntry(freeEntry >= 0 ? freeEntry : kCacheSize - 1, hash, request, all);
    RestoreGlyphStates(*device);
    return m_screenSize;
}

void CBitmapFont::DrawText3d(const CString& text, int alignment, int width, const glm::vec3& origin,
                             const glm::vec3& up, const glm::vec3& right, float size, float opacity)
{
    CGraphicsDevice* device = m_graphics.GetDevice();
    if (!device)
        return;
    const CString shown = text.GetLength() > kMax3dCharacters ? CString(text.GetCharPtr(), kMax3dCharacters) : text;
    const CLaidOutText layout = LayOut(shown, width, 0, kColorOnlyRules, ELayoutRule::kSpatial);
    // Opacity 0.5 gives 127, since the fraction is dropped; the clamp keeps the value within the
    // eight bits WithAlpha fills.
    const auto alpha = static_cast<std::uint32_t>(std::clamp(opacity, 0.0f, 1.0f) * 255.0f);
    std::uint32_t color = WithAlpha(m_color, alpha);
    // At size 2 the scale is 0.1, so ten pixels span one length of right or up.
    const float scale = kSpatialScale * size;
    std::vector<CScreenVertex> batch;
    SetGlyphStates(*device, m_graphics.GetTextureHandler().GetTexture(m_textureSlot));
    // The opacity rides in the vertices' alpha.
    device->SetTextureStageState(0, kStageAlphaOp, kStageOpModulate);
    float pen = alignment == kTextAlignCentre ? static_cast<float>(-layout.widest / 2) : 0.0f;
    const char* characters = layout.text.GetCharPtr();
    const int length = layout.text.GetLength();
    // Breaks only decide the widest line: every glyph follows on one baseline.
    for (int position = 0; position < length;)
    {
        const CTextPiece piece = NextPiece(characters, length, position, kColorOnlyRules);
        if (piece.kind == CTextPiece::kColor && piece.length == 2)
        {
            ApplyColorCode(characters[position + 1], color);
            // A colour code brings its own alpha, so the text's opacity is put back.
            color = WithAlpha(color, alpha);
        }
        if (piece.IsVisibleGlyph())
        {
            std::vector<CScreenVertex> quad;
            const float top = kSpatialBaseline - static_cast<float>(piece.glyph->yOffset);
            AddGlyphQuad(quad, *piece.glyph, m_pageSize, pen + static_cast<float>(piece.glyph->xOffset), top, color);
            for (CScreenVertex& vertex : quad)
            {
                // Right and up are the text's axes in space. No transform is set here, so the
                // device's current matrices apply to the result.
                const glm::vec3 place = origin + right * (vertex.x * scale) + up * (vertex.y * scale);
                vertex.x = place.x;
                vertex.y = place.y;
                vertex.z = place.z;
            }
            batch.insert(batch.end(), quad.begin(), quad.end());
            if (static_cast<int>(batch.size()) == 6 * kBatchGlyphs)
            {
                DrawTriangles(*device, batch);
                batch.clear();
            }
        }
        if (piece.kind != CTextPiece::kBreak)
            pen += static_cast<float>(piece.width);
        position += piece.length;
    }
    DrawTriangles(*device, batch);
    RestoreGlyphStates(*device);
}

int CBitmapFont::BuildText3dVertices(std::vector<float>& vertices, const CString& text, const glm::vec3& origin,
                                     const glm::vec3& up, const glm::vec3& right, float size) const
{
    const CLaidOutText layout = LayOut(text, kDefaultWidth, 0, kNoCodeRules, ELayoutRule::kSpatial);
    const float scale = kSpatialScale * size;
    const auto lines = static_cast<float>(layout.lineWidths.size());
    // Three lines of height 20 start at 60, 40 and 20.
    const float top = lines * static_cast<float>(m_lineHeight);
    int written = 0;
    CPenEvents events;
    events.glyph = [&](const CBitmapGlyph& glyph, float x, float y) {
        std::vector<CScreenVertex> quad;
        // The colour is 0 because the five floats written per vertex leave it out.
        AddGlyphQuad(quad, glyph, m_pageSize, x + static_cast<float>(glyph.xOffset),
                     y - static_cast<float>(glyph.yOffset), 0);
        for (const CScreenVertex& vertex : quad)
        {
            const glm::vec3 place = origin + right * (vertex.x * scale) + up * (vertex.y * scale);
            vertices.insert(vertices.end(), {place.x, place.y, place.z, vertex.u, vertex.v});
        }
        // Counts vertices, not floats: each glyph adds 6 here and 30 floats to the vector, which
        // keeps what it held before.
        written += 6;
    };
    const int firstWidth = layout.lineWidths.front();
    // Starting half the first width left of 0 centres the lines on the origin: widths 100 and 60
    // start at -50 and -30.
    WalkText(layout, kNoCodeRules, {static_cast<float>(-firstWidth / 2), top}, kTextAlignCentre, events);
    return written;
}
