/*
 * Draws wrapped text, with an optional nine-part frame behind it, into a texture whose sides are
 * powers of two. RenderTextToTexture lays the text out, sizes the box, reuses or creates the
 * target and sets up a projection of one unit per texel. It then draws the background first and
 * the glyphs over it, and finally sets the changed device states to fixed values, not to those it
 * found. DrawTexturePass collects glyph quads in one vertex list, which has to be flushed whenever
 * a colour code or an icon interrupts the run.
 */
#include <glm/ext/matrix_clip_space.hpp>

#include "morvanelib/graphics/bitmapfont.h"
#include "morvanelib/graphics/deviceresources.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/graphics/screenvertex.h"

namespace
{
// Fully transparent, so that edges blend towards a light colour.
constexpr std::uint32_t kTextureClearColor = 0x00FFFF99;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
// Behind the glyphs; the projection looks down the negative z axis.
constexpr float kBackgroundDepth = -0.5f;

// The grid lines of a nine-part frame along one axis, and their texture
// coordinates.
struct CFrameLines
{
    float place[4];
    float coordinate[4];
};

// The picture may fill only part of its power-of-two texture, so coordinates are divided by the
// larger size. A box of 200, a border of 8 and a picture of 48 give places 0, 8, 192, 200 and
// coordinates 0, 0.125, 0.625, 0.75.
CFrameLines MakeFrameLines(int box, int border, int picture)
{
    const auto power = static_cast<float>(NextPowerOfTwo(picture));
    return {{0.0f, static_cast<float>(border), static_cast<float>(box - border), static_cast<float>(box)},
            {0.0f, static_cast<float>(border) / power, static_cast<float>(picture - border) / power,
             static_cast<float>(picture) / power}};
}
} // namespace

// Takes over the texture passed in and hands back either that one or a new one of the right size.
// On a null return the old texture is gone too, so the caller must not keep a plain pointer to it.
std::unique_ptr<CTexture> CBitmapFont::RenderTextToTexture(std::unique_ptr<CTexture> texture,
                                                           const CTextTextureRequest& given,
                                                           CTextTextureResult& result)
{
    CGraphicsDevice* device = m_graphics.GetDevice();
    if (!device || (given.text.IsEmpty() && !given.background))
        return nullptr;
    CTextTextureRequest request = given;
    // A box height makes the size fixed only when a width was given as well; with the default
    // width, the box still shrinks to the text unless fixedSize was already set.
    if (request.maxWidth == 0)
        request.maxWidth = kDefaultWidth;
    else if (request.boxHeight)
        request.fixedSize = true;
    const CLaidOutText layout =
        LayOut(request.text, request.maxWidth, request.border.x, kTextureRules, ELayoutRule::kTexture);
    const int textHeight = static_cast<int>(layout.lineWidths.size()) * m_lineHeight;
    // A widest line of 90 with a border of 5, and three lines of 12 with a border of 4, give a box
    // of 100 by 44 in a texture of 128 by 64.
    CPoint<int> box{layout.widest + 2 * request.border.x, textHeight + 2 * request.border.y};
    if (request.fixedSize)
        box = {request.maxWidth, request.boxHeight ? request.boxHeight : textHeight + 2 * request.border.y};
    // The size reported for a fixed box differs from the one drawn: a width of 200 with a border
    // of 5 is reported as 195, while box stays 200.
    result.boxSize = request.fixedSize
                         ? CPoint<int>{request.maxWidth - request.border.x,
                                       request.boxHeight ? request.boxHeight - request.border.y : box.y}
                         : box;
    const CPoint<int> size{NextPowerOfTwo(box.x), NextPowerOfTwo(box.y)};
    result.textureSize = size;
    if (!texture || texture->GetWidth() != size.x || texture->GetHeight() != size.y)
        texture = device->CreateColorTarget(size.x, size.y);
    if (!texture)
        return nullptr;
    device->SetRenderTarget(texture.get());
    // A reused texture still holds the previous text, so it has to be cleared before anything is
    // drawn.
    device->Clear(kClearTarget, kTextureClearColor, 1.0f, 0);
    device->SetTextureStageState(0, kStageMinFilter, kFilterPoint);
    device->SetTextureStageState(0, kStageMagFilter, kFilterPoint);
    device->SetTransform(kTransformWorld, glm::mat4(1.0f));
    device->SetTransform(kTransformView, glm::mat4(1.0f));
    // y grows upwards; its top lands where the texture's v is 0.
    device->SetTransform(kTransformProjection, glm::orthoRH_ZO(0.0f, static_cast<float>(size.x),
                                                               static_cast<float>(size.y), 0.0f, 0.0f, 1.0f));
    if (request.background)
        DrawTextBackground(*device, request, box);
    DrawTexturePass(layout, request, size, box, textHeight);
    device->SetTexture(0, nullptr);
    device->SetRenderState(kStateSrcBlend, kBlendSrcAlpha);
    device->SetRenderState(kStateDestBlend, kBlendInvSrcAlpha);
    device->SetTextureStageState(0, kStageMinFilter, kFilterLinear);
    device->SetTextureStageState(0, kStageMagFilter, kFilterLinear);
    device->SetTextureStageState(0, kStageColorArg2, kStageArgCurrent);
    device->SetTextureStageState(0, kStageAlphaOp, kStageOpModulate);
    device->SetRenderTarget(nullptr);
    return texture;
}

// Expects a background in the request and the render target and projection already set. It leaves
// blending off and the stage copying the texture, so it has to run before DrawTexturePass sets the
// glyph states.
void DrawTextBackground(CGraphicsDevice& device, const CTextTextureRequest& request, CPoint<int> box)
{
    const CFrameLines columns = MakeFrameLines(box.x, request.border.x, request.backgroundSize.x);
    const CFrameLines rows = MakeFrameLines(box.y, request.border.y, request.backgroundSize.y);
    std::vector<CScreenVertex> vertices;
    const float top = static_cast<float>(NextPowerOfTwo(box.y));
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 3; ++column)
        {
            const auto corner = [&](int x, int y) {
                // Rows are measured from the top but y grows upwards, hence the subtraction. top
                // must equal the texture height that RenderTextToTexture used for its projection.
                return CScreenVertex{columns.place[column + x], top - rows.place[row + y], kBackgroundDepth, kWhite,
                                     columns.coordinate[column + x], rows.coordinate[row + y]};
            };
            vertices.insert(vertices.end(),
                            {corner(0, 0), corner(1, 0), corner(0, 1), corner(1, 0), corner(1, 1), corner(0, 1)});
        }
    }
    device.SetRenderState(kStateAlphaBlendEnable, 0);
    device.SetTextureStageState(0, kStageColorOp, kStageOpSelectArg1);
    device.SetTextureStageState(0, kStageColorArg1, kStageArgTexture);
    device.SetTextureStageState(0, kStageAlphaOp, kStageOpSelectArg1);
    device.SetTextureStageState(0, kStageAlphaArg1, kStageArgTexture);
    device.SetTexture(0, request.background);
    // Nine cells of two triangles each make the 18.
    device.DrawPrimitiveUP(EPrimitiveType::kTriangleList, 18, vertices.data(), kScreenVertexLayout);
}

void CBitmapFont::DrawTexturePass(const CLaidOutText& layout, const CTextTextureRequest& request,
                                  CPoint<int> size, CPoint<int> box, int textHeight)
{
    CGraphicsDevice& device = *m_graphics.GetDevice();
    CTexture* page = m_graphics.GetTextureHandler().GetTexture(m_textureSlot);
    SetGlyphStates(device, page);
    float y = static_cast<float>(size.y - request.border.y);
    // Centres the text block in a framed box, ignoring the border: a texture height of 64, a box
    // of 60 and text of 40 start at 54.
    if (request.fixedSize && request.background)
        y = static_cast<float>(size.y) - static_cast<float>(box.y - textHeight) / 2.0f;
    // This places the first line only; WalkText gets the alignment and all line widths for the
    // rest. With maxWidth 200, a border of 5 and a line of 120, right alignment starts at 74 and
    // centring at 40.
    const int firstWidth = layout.lineWidths.front();
    float x = static_cast<float>(request.border.x);
    if (request.fixedSize && request.alignment == kTextAlignRight)
        x = static_cast<float>(request.maxWidth - request.border.x - 1 - firstWidth);
    else if (request.fixedSize && request.alignment == kTextAlignCentre)
        x = static_cast<float>(request.maxWidth / 2 - firstWidth / 2);
    std::vector<CScreenVertex> vertices;
    std::uint32_t color = m_color;
    const auto flush = [&]() {
        if (!vertices.empty())
            device.DrawPrimitiveUP(EPrimitiveType::kTriangleList, static_cast<int>(vertices.size()) / 3,
                                   vertices.data(), kScreenVertexLayout);
        vertices.clear();
    };
    // Glyphs collected so far must be drawn while their page is still bound, and the page is bound
    // again afterwards because an icon may use another texture.
    const auto drawIcon = [&](auto draw) {
        flush();
        draw();
        device.SetTexture(0, page);
    };
    CPenEvents events;
    events.glyph = [&](const CBitmapGlyph& glyph, float penX, float penY) {
        AddGlyphQuad(vertices, glyph, m_pageSize, penX + static_cast<float>(glyph.xOffset),
                     penY - static_cast<float>(glyph.yOffset), color);
    };
    events.color = [&](char code) {
        flush();
        ApplyColorCode(code, color);
    };
    events.flag = [&](const CString& tag, float penX, float penY) { drawIcon([&] { DrawFlagIcon(tag, penX, penY); }); };
    events.icon = [&](int kind, float penX, float penY, int number) {
        drawIcon([&] { DrawIcon(kind, penX, penY, number); });
    };
    events.namedIcon = [&](const CString& name, float penX, float penY) {
        drawIcon([&] { DrawNamedIcon(name, penX, penY); });
    };
    WalkText(layout, kTextureRules, {x, y}, request.fixedSize ? request.alignment : kTextAlignLeft, events);
    // The glyphs after the last colour code or icon are still waiting in the list.
    flush();
}
