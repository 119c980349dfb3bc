/*
 * Fills a rectangle with copies of one texture frame by building a list of textured quads for each
 * draw. Load supplies the texture and its size, BuildTiles picks the frame and lays out the tiles,
 * and Draw sends them to the device. The drawn size lives in the type, which several objects can
 * share, so an object reports its own size before it draws.
 */
#include "morvanelib/graphics/resizeablespritetype.h"

#include <algorithm>
#include <tuple>

#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/graphics/texturedquads.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"

namespace
{
// One run of tiles along an axis: the whole tiles' length and count, and the
// cut last one's length (0 for none).
struct CTileRun
{
    int length;
    int whole;
    int rest;
};

CTileRun MakeRun(int covered, int tile)
{
    // An empty area or a tile without length gives no tiles, and the division by zero is avoided.
    // A length of 250 with tiles of 64 gives 3 whole tiles and a rest of 58.
    if (tile <= 0 || covered <= 0)
        return {tile, 0, 0};
    return {tile, covered / tile, covered % tile};
}
} // namespace

void CResizeableSpriteType::ReadField(CTokenReader& reader, int key)
{
    switch (key)
    {
    case kKeywordNoOfFrames:
    case kKeywordDefaultAnimationTime:
        reader.ReadUnsigned(m_frameCount);
        // The count is used as a divisor in the frame and tile sums, so it must not be 0.
        m_frameCount = std::max(m_frameCount, 1u);
        return;
    case kKeywordTextureFile:
        return reader.ReadString(m_textureFile);
    case kKeywordSize:
        return reader.ReadPoint(m_size.x, m_size.y);
    default:
        ReadCommonField(reader, key);
    }
}

void CResizeableSpriteType::Load(CGraphics& graphics)
{
    m_graphics = &graphics;
    CTextureHandler& textures = graphics.GetTextureHandler();
    m_textureSlot = textures.LoadTexture(m_textureFile, true);
    if (m_textureSlot < 0)
        return;
    m_texture = textures.GetTexture(m_textureSlot);
    std::tie(m_textureSize.x, m_textureSize.y) = textures.GetTextureSize(m_textureSlot);
}

void CResizeableSpriteType::Unload(CGraphics&)
{
    // Released through the graphics object kept by Load. The slot is then -1, so a second call
    // releases nothing.
    if (m_textureSlot >= 0 && m_graphics)
        m_graphics->GetTextureHandler().ReleaseTexture(m_textureSlot);
    m_textureSlot = -1;
    m_texture = nullptr;
}

int CResizeableSpriteType::GetFrameForState(int state, float time) const
{
    const auto s = static_cast<std::uint16_t>(state);
    // State n shows frame n - 1, and a state past the last frame shows frame 0: with 4 frames,
    // state 3 gives 2 and state 5 gives 0.
    if (s != 0)
        return s - 1u >= m_frameCount ? 0 : s - 1;
    // State 0 loops through the frames once per period. With 4 frames and a period of 1, time 1.3
    // gives step 5 and so frame 1.
    const auto step = static_cast<int>(time / m_period * static_cast<float>(m_frameCount));
    return static_cast<int>(static_cast<unsigned int>(step) % m_frameCount);
}

void CResizeableSpriteType::SetSize(int width, int height)
{
    m_size = {std::max(width, 0), std::max(height, 0)};
}

// The cut tiles show the part of the frame they cover.
void CResizeableSpriteType::BuildTiles(int state, float time)
{
    m_vertices.clear();
    const auto frames = static_cast<int>(m_frameCount);
    const CTileRun across = MakeRun(m_size.x, m_textureSize.x / frames);
    const CTileRun down = MakeRun(m_size.y, m_textureSize.y);
    if (across.whole + across.rest == 0 || down.whole + down.rest == 0)
        return;
    const auto [sampledWidth, sampledHeight] = SampledSize(m_texture, m_textureSize.x, m_textureSize.y);
    // The frames lie side by side in the picture, and coordinates are shares of the sampled size.
    // A picture 96 wide with 3 frames, sampled as 128, gives 96/128/3 = 0.25 a frame, so frame 2
    // starts at 0.5.
    const float frameU = static_cast<float>(m_textureSize.x) / sampledWidth / static_cast<float>(frames);
    const float u0 = frameU * static_cast<float>(GetFrameForState(state, time));
    const float vBottom = static_cast<float>(m_textureSize.y) / sampledHeight;
    const auto top = static_cast<float>(m_size.y);
    const auto addColumn = [&](float x, int width) {
        const float u1 = u0 + frameU * static_cast<float>(width) / static_cast<float>(across.length);
        // One row more than the whole ones, for the cut tile; it is skipped when the rest is 0. A
        // height of 100 with tiles of 40 gives rows starting at 100, 60 and 20, the last 20 high.
        for (int row = 0; row <= down.whole; ++row)
        {
            const int height = row < down.whole ? down.length : down.rest;
            if (height == 0)
                break;
            const float y = top - static_cast<float>(row * down.length);
            const float v = vBottom * static_cast<float>(height) / static_cast<float>(down.length);
            AppendQuad(m_vertices, {x, x + static_cast<float>(width), y, y - static_cast<float>(height), u0, u1, 0.0f, v});
        }
    };
    for (int column = 0; column < across.whole; ++column)
        addColumn(static_cast<float>(column * across.length), across.length);
    if (across.rest > 0)
        addColumn(static_cast<float>(across.whole * across.length), across.rest);
}

void CResizeableSpriteType::Draw(CGraphics&, CGraphicsDevice& device, const glm::mat4&, float time, short state,
                                 int)
{
    BuildTiles(state, time);
    device.SetTexture(0, m_texture);
    device.SetRenderState(kStateAlphaBlendEnable, 1);
    DrawTriangleList(device, m_vertices, kBatchVertices);
    device.SetRenderState(kStateAlphaBlendEnable, 0);
    device.SetTexture(0, nullptr);
}

bool CResizeableSpriteType::IsInsideRectangle(CPoint<int> point, CPoint<int> origin, CPoint<int> size)
{
    return origin.x < point.x && point.x < origin.x + size.x && origin.y < point.y && point.y < origin.y + size.y;
}

bool CResizeableSpriteType::IsInside(CPoint<int> point, CPoint<int> origin, float) const
{
    return IsInsideRectangle(point, origin, m_size);
}

CPoint<short> CResizeableSpriteType::GetSize() const
{
    return {static_cast<short>(m_textureSize.x), static_cast<short>(m_textureSize.y)};
}

C2dObject* CResizeableSpriteType::CreateInstance(CGraphics& graphics, std::pair<int, int> screenSize)
{
    m_graphics = &graphics;
    return new CResizeableSpriteObject(*this, screenSize);
}

CResizeableSpriteObject::CResizeableSpriteObject(CResizeableSpriteType& type, std::pair<int, int> screenSize)
    : CSizedSpriteObject(type, screenSize)
{
    SetText(CString("animated"));
}

void CResizeableSpriteObject::Draw(CGraphics& graphics, CGraphicsDevice& device, const glm::mat4& world, float time,
                                   short frame, int extra)
{
    // Has to come before the type's Draw, because BuildTiles reads the size held by the type,
    // which another panel may have set last.
    Update();
    GetType()->Draw(graphics, device, world, time, frame, extra);
}
