/*
 * Draws the small pictures that stand inside a line of text. Each draw method picks a texture, has
 * a static function build four corners from the pen position, and sends them through DrawQuad.
 * Textures are loaded at first use and held as slot numbers until the destructor releases them.
 * The pen's y grows upwards, so a picture hangs below the pen at smaller y values.
 */
#include "source/app/kovbitmapfont.h"

#include <algorithm>

#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/graphics/spritetype.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "source/app/kovgraphics.h"
#include "source/country/countrydatabase.h"

namespace
{
// The order is that of DrawIcon's number: 0 is money, 1 is strength.
const char* const kIconTypes[2] = {"GFX_tooltip_money", "GFX_tooltip_strength"};
// DrawQuad takes colour and alpha from the texture alone, so this vertex colour does not tint the
// picture.
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
CScreenVertex Corner(float x, float y, float u, float v)
{
    return {x, y, 0.0f, kWhite, u, v};
}
} // namespace

CKovBitmapFont::CKovBitmapFont(CKovGraphics& graphics) : CBitmapFont(graphics), m_game(graphics) {}

CKovBitmapFont::~CKovBitmapFont()
{
    for (const auto& [name, slot] : m_counterSlots)
        m_game.GetTextureHandler().ReleaseTexture(slot);
    if (!m_icons)
        return;
    for (int index = 0; index < 2; ++index)
        m_game.GetTextureHandler().ReleaseTexture(m_icons[index].texture);
}

// Runs its loading once per font; later calls return at the first check.
void CKovBitmapFont::LoadIcons()
{
    if (m_icons)
        return;
    // Set before the types are looked up, so a missing type is logged once and not searched for
    // again at each draw.
    m_icons = std::make_unique<CIcon[]>(2);
    for (int index = 0; index < 2; ++index)
    {
        const auto* type = dynamic_cast<const CSpriteType*>(m_game.FindSpriteType(kIconTypes[index]));
        if (!type)
        {
            CLogStream(__FILE__, __LINE__, LOG_MORVANE_ERROR) << "No sprite type " << kIconTypes[index]
                                                              << " for the inline icons\n";
            // The icon keeps its defaults, and the texture number -1 makes DrawIcon skip it.
            continue;
        }
        CIcon& icon = m_icons[index];
        CTextureHandler& textures = m_game.GetTextureHandler();
        icon.texture = textures.LoadTexture(type->GetTextureFile(), true);
        icon.frames = type->GetFrameCount();
        const auto [width, height] = textures.GetTextureSize(icon.texture);
        // The picture fills only part of a texture whose sides are powers of two. A width of 100
        // in a texture of 128 gives 100 / 128 = 0.78125, the u value of the picture's right edge.
        icon.uScale = static_cast<float>(width) / static_cast<float>(NextPowerOfTwo(width));
        icon.vScale = static_cast<float>(height) / static_cast<float>(NextPowerOfTwo(height));
        // A whole-number division, so the type must have at least one frame; 100 pixels in 3
        // frames give 33 each.
        icon.frameWidth = width / icon.frames;
        icon.height = height;
    }
}

// The flag is 23 wide and 11 high, from 3 to 14 below the pen. In a grid of 16 by 8, the cell at
// (0.25, 0.5) reaches to 0.25 + 0.0625 = 0.3125 and 0.5 + 0.125 = 0.625.
CKovBitmapFont::CQuad CKovBitmapFont::MakeFlagQuad(float x, float y, std::pair<float, float> cell, CPoint<int> grid)
{
    const auto [uLeft, vTop] = cell;
    const float uRight = uLeft + 1.0f / static_cast<float>(grid.x);
    const float vBottom = vTop + 1.0f / static_cast<float>(grid.y);
    return {Corner(x, y - 3.0f, uLeft, vTop), Corner(x, y - 14.0f, uLeft, vBottom),
            Corner(x + 23.0f, y - 14.0f, uRight, vBottom), Corner(x + 23.0f, y - 3.0f, uRight, vTop)};
}

// Frames lie side by side and count from 0. With a uScale of 0.75 and 3 frames the step is 0.25,
// so frame 1 covers 0.25 to 0.5. The frame number is not checked here.
CKovBitmapFont::CQuad CKovBitmapFont::MakeIconQuad(const CIcon& icon, float x, float y, int frame)
{
    const float step = icon.uScale / static_cast<float>(icon.frames);
    const float uLeft = static_cast<float>(frame) * step;
    // Rounding could carry the last frame's right edge past the picture, into the unused part of
    // the texture.
    const float uRight = std::min(static_cast<float>(frame + 1) * step, icon.uScale);
    const auto width = static_cast<float>(icon.frameWidth);
    const auto height = static_cast<float>(icon.height);
    return {Corner(x, y, uLeft, 0.0f), Corner(x, y - height, uLeft, icon.vScale),
            Corner(x + width, y - height, uRight, icon.vScale), Corner(x + width, y, uRight, 0.0f)};
}

// The width of 30 equals kIconWidth, which GetIconWidth reports, so the two should change
// together.
CKovBitmapFont::CQuad CKovBitmapFont::MakeCounterQuad(float x, float y)
{
    // The middle of the counter picture, where the unit's symbol is.
    return {Corner(x, y, 0.26f, 0.23f), Corner(x, y - 16.0f, 0.26f, 0.55f), Corner(x + 30.0f, y - 16.0f, 0.75f, 0.55f),
            Corner(x + 30.0f, y, 0.75f, 0.23f)};
}

void CKovBitmapFont::DrawQuad(const CQuad& quad, CTexture* texture)
{
    CGraphicsDevice* device = m_game.GetDevice();
    if (!device)
        return;
    // The stage settings are made anew for each quad and are not put back afterwards.
    device->SetTextureStageState(0, kStageColorOp, kStageOpSelectArg1);
    device->SetTextureStageState(0, kStageColorArg1, kStageArgTexture);
    device->SetTextureStageState(0, kStageAlphaOp, kStageOpSelectArg1);
    device->SetTextureStageState(0, kStageAlphaArg1, kStageArgTexture);
    device->SetTexture(0, texture);
    // Four corners as a fan make two triangles, so the corners have to follow one another around
    // the edge.
    device->DrawPrimitiveUP(EPrimitiveType::kTriangleFan, 2, quad.data(), kScreenVertexLayout);
}

void CKovBitmapFont::DrawFlagIcon(const CString& tag, float x, float y)
{
    LoadIcons();
    const CFlagTextureMap& flags = m_game.GetFlags();
    // An unknown tag is the null tag, index 0: the atlas's first cell.
    const int index = GetCountryDataBase().Lookup(tag.GetCharPtr()).GetIndex();
    DrawQuad(MakeFlagQuad(x, y, flags.GetFlagCoords(index), flags.GetGridSize()), flags.GetTexture());
}

void CKovBitmapFont::DrawIcon(int icon, float x, float y, int frame)
{
    LoadIcons();
    // The range is checked first, because the number indexes an array of two.
    if (icon < 0 || icon > 1 || m_icons[icon].texture < 0)
        return;
    DrawQuad(MakeIconQuad(m_icons[icon], x, y, frame), m_game.GetTextureHandler().GetTexture(m_icons[icon].texture));
}

void CKovBitmapFont::DrawNamedIcon(const CString& name, float x, float y)
{
    LoadIcons();
    // The name "infantry" looks for the type "GFX_counter_infantry"; a name without such a sprite
    // type draws nothing.
    const auto* type = dynamic_cast<const CSpriteType*>(m_game.FindSpriteType(CString("GFX_counter_") + name));
    CGraphicsDevice* device = m_game.GetDevice();
    if (!type || !device)
        return;
    CTextureHandler& textures = m_game.GetTextureHandler();
    // The slots are kept under the bare name, so a counter drawn many times loads its texture
    // once.
    auto found = m_counterSlots.find(name);
    if (found == m_counterSlots.end())
        found = m_counterSlots.emplace(name, textures.LoadTexture(type->GetTextureFile(), true)).first;
    // The filter is saved and put back so that whatever is drawn next, such as the text around the
    // picture, is not filtered differently.
    const std::uint32_t filter = device->GetStates().stages[0][kStageMinFilter];
    device->SetTextureStageState(0, kStageMinFilter, kFilterLinear);
    DrawQuad(MakeCounterQuad(x, y), textures.GetTexture(found->second));
    device->SetTextureStageState(0, kStageMinFilter, filter);
}
