/*
 * Builds a resizable frame out of textured quads and draws it, either through a shader effect or
 * with the device's fixed states. Loading fetches the texture and its size and builds a first
 * vertex list; a draw rebuilds that list only when the state differs from the one it was built
 * for, and a change of size forces this by resetting the built state. The type holds a single
 * size, colour and vertex list shared by its objects, so each object writes its own values into
 * the type right before it draws.
 */
#include "morvanelib/graphics/corneredtilespritetype.h"

#include <algorithm>
#include <tuple>

#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/graphics/matrixoperations.h"
#include "morvanelib/graphics/shadereffect.h"
#include "morvanelib/graphics/spritetype.h"
#include "morvanelib/graphics/texturedquads.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"

namespace
{
const char* const kButtonEffect = "ButtonEffect";

// Texture coordinate of texel t along one axis: offset + perTexel * t.
struct CTexelAxis
{
    float offset;
    float perTexel;

    float At(int texel) const { return offset + perTexel * static_cast<float>(texel); }
};

// One repeat of a middle strip: pixels from..to showing the coordinates
// texFrom..texTo.
struct CSpan
{
    float from;
    float to;
    float texFrom;
    float texTo;
};

// The whole repeats of a middle strip of `strip` texels after a border, over
// `length` pixels, and the repeat cut to the rest. The whole ones start one
// texel into the strip.
std::vector<CSpan> MiddleSpans(int border, int length, int strip, int textureLength, const CTexelAxis& axis)
{
    std::vector<CSpan> spans;
    // Guards the division below. It also covers a frame smaller than its two borders, where the
    // length is negative and no middle is drawn.
    if (strip <= 0 || length <= 0)
        return spans;
    // With border 4, length 25 and strip 10 there are two whole repeats, pixels 4 to 14 and 14 to
    // 24, and a rest of 5 from 24 to 29 that shows texels 4 to 9.
    const int whole = length / strip;
    for (int k = 0; k < whole; ++k)
        spans.push_back({static_cast<float>(border + k * strip), static_cast<float>(border + (k + 1) * strip),
                         axis.At(border + 1), axis.At(textureLength - border)});
    const int rest = length - whole * strip;
    if (rest > 0)
        spans.push_back({static_cast<float>(border + whole * strip), static_cast<float>(border + whole * strip + rest),
                         axis.At(border), axis.At(border + rest)});
    return spans;
}

// Collects the quads of one build, leaving out those past the limit.
class CFrameBuilder
{
public:
    // The builder writes straight into the caller's vector, which must outlive it, and drops the
    // vertices of the build before.
    explicit CFrameBuilder(std::vector<CTexturedVertex>& vertices) : m_vertices(vertices) { m_vertices.clear(); }

    // x and y count from the top left, y down.
    void Add(const CSpan& across, const CSpan& down)
    {
        // A quad takes six vertices, two triangles. With a limit of 20000, 3333 quads fit with
        // 19998 vertices, and the next one is refused whole rather than cut.
        if (static_cast<int>(m_vertices.size()) + 6 > CCorneredTileSpriteType::kMaxBuiltVertices)
        {
            m_overflow = true;
            return;
        }
        AppendQuad(m_vertices,
                   {across.from, across.to, -down.from, -down.to, across.texFrom, across.texTo, down.texFrom, down.texTo});
    }

    void AddAcross(const std::vector<CSpan>& spans, const CSpan& down)
    {
        for (const CSpan& across : spans)
            Add(across, down);
    }

    bool Overflowed() const { return m_overflow; }

private:
    std::vector<CTexturedVertex>& m_vertices;
    bool m_overflow = false;
};
} // namespace

void CCorneredTileSpriteType::ReadField(CTokenReader& reader, int key)
{
    switch (key)
    {
    case kKeywordNoOfFrames:
        reader.ReadUnsigned(m_frameCount);
        // Build divides the texture width by the frame count, so a 0 in the data must not get
        // through.
        m_frameCount = std::max(m_frameCount, 1u);
        return;
    case kKeywordTextureFile:
        return reader.ReadString(m_textureFile);
    case kKeywordSize:
        return reader.ReadPoint(m_size.x, m_size.y);
    case kKeywordEffectFile:
        return reader.ReadString(m_effectFile);
    case kKeywordBorderSize:
        return reader.ReadPoint(m_borderSize.x, m_borderSize.y);
    default:
        ReadCommonField(reader, key);
    }
}

// Without an effect file the handle keeps its value of 0, and Draw then takes the fixed path.
void CCorneredTileSpriteType::LoadEffect(CGraphics& graphics)
{
    if (!m_effectFile.IsEmpty())
        m_effectHandle = graphics.GetEffectHandler().LoadEffect(m_effectFile, kButtonEffect, graphics.GetDevice());
}

void CCorneredTileSpriteType::Load(CGraphics& graphics)
{
    m_graphics = &graphics;
    LoadEffect(graphics);
    CTextureHandler& textures = graphics.GetTextureHandler();
    m_textureSlot = textures.LoadTexture(m_textureFile, true);
    m_texture = textures.GetTexture(m_textureSlot);
    std::tie(m_textureSize.x, m_textureSize.y) = textures.GetTextureSize(m_textureSlot);
    // The texture size must be known by now, since the coordinates are computed from it. A type
    // loaded again rebuilds the state it had; after an unload or a change of size that is state 0.
    Build(m_builtState < 0 ? 0 : m_builtState);
}

void CCorneredTileSpriteType::ReleaseTexture()
{
    if (m_textureSlot >= 0 && m_graphics)
        m_graphics->GetTextureHandler().ReleaseTexture(m_textureSlot);
    // Resetting the slot makes a second release do nothing, so the handler gets one release for
    // the texture loaded.
    m_textureSlot = -1;
    m_texture = nullptr;
}

void CCorneredTileSpriteType::Unload(CGraphics&)
{
    ReleaseTexture();
    m_vertices.clear();
    m_vertices.shrink_to_fit();
    // No 16-bit state equals -1, so the next draw is sure to build again.
    m_builtState = -1;
}

int CCorneredTileSpriteType::GetFrameForState(int state) const
{
    // The state is cut to 16 bits as in Build and Draw. With 4 frames, state 1 gives frame 0,
    // state 4 gives frame 3 and state 5 falls back to frame 0.
    const auto s = static_cast<std::uint16_t>(state);
    if (s == 0 || s - 1u >= m_frameCount)
        return 0;
    return s - 1;
}

void CCorneredTileSpriteType::SetSize(int width, int height)
{
    const CPoint<int> size{std::max(width, 0), std::max(height, 0)};
    // Objects report their size before each draw, so the early return is what keeps an unchanged
    // frame from being rebuilt each time. Objects of different sizes that share a type do cause a
    // rebuild whenever they take turns.
    if (size == m_size)
        return;
    m_size = size;
    m_builtState = -1;
}

// Corners, top and bottom edges, left and right edges, then the centre. The
// middle strips are those of the state's frame.
void CCorneredTileSpriteType::Build(int state)
{
    ++m_builds;
    // Stored with the same cast that Draw compares with: state -1 is kept as 65535 and matches at
    // the next draw.
    m_builtState = static_cast<std::uint16_t>(state);
    CFrameBuilder builder(m_vertices);
    const int frames = static_cast<int>(m_frameCount);
    const int frameWidth = m_textureSize.x / frames;
    const int height = m_textureSize.y;
    // With no texture size, or more frames than texels across, the list stays empty and nothing is
    // divided by zero.
    if (frameWidth <= 0 || height <= 0)
        return;
    const auto [sampledWidth, sampledHeight] = SampledSize(m_texture, m_textureSize.x, m_textureSize.y);
    // The part of the u range one frame takes. For a texture 128 texels wide, sampled at 128, with
    // 4 frames this is 0.25; state 3 then starts at 0.5, and one texel is 0.25 / 32 = 1/128.
    const float frameU = static_cast<float>(m_textureSize.x) / sampledWidth / static_cast<float>(frames);
    const CTexelAxis u{frameU * static_cast<float>(GetFrameForState(state)), frameU / static_cast<float>(frameWidth)};
    const CTexelAxis v{0.0f, static_cast<float>(height) / sampledHeight / static_cast<float>(height)};
    const int bx = m_borderSize.x;
    const int by = m_borderSize.y;
    const auto sx = static_cast<float>(m_size.x);
    const auto sy = static_cast<float>(m_size.y);
    const auto fbx = static_cast<float>(bx);
    const auto fby = static_cast<float>(by);

    const CSpan left{0.0f, fbx, u.At(0), u.At(bx)};
    const CSpan right{sx - fbx, sx, u.At(frameWidth - bx), u.At(frameWidth)};
    // The top corners show one texel row more than they have pixels.
    const CSpan topCorner{0.0f, fby, v.At(0), v.At(by + 1)};
    const CSpan top{0.0f, fby, v.At(0), v.At(by)};
    const CSpan bottom{sy - fby, sy, v.At(height - by), v.At(height)};
    // The corners go in first and the centre last, so a build that reaches the vertex limit keeps
    // its corners and loses centre quads first.
    builder.Add(left, topCorner);
    builder.Add(right, topCorner);
    builder.Add(right, bottom);
    builder.Add(left, bottom);

    // Both borders are taken off the drawn size and off the texture frame, so the strips fill just
    // what the corners leave free.
    const std::vector<CSpan> columns = MiddleSpans(bx, m_size.x - 2 * bx, frameWidth - 2 * bx, frameWidth, u);
    const std::vector<CSpan> rows = MiddleSpans(by, m_size.y - 2 * by, height - 2 * by, height, v);
    // A frame drawn narrower than one texture frame gets no top and bottom strips; the sides and
    // the centre do not depend on this test.
    if (frameWidth <= m_size.x)
    {
        builder.AddAcross(columns, top);
        builder.AddAcross(columns, bottom);
    }
    for (const CSpan& row : rows)
        builder.Add(left, row);
    for (const CSpan& row : rows)
        builder.Add(right, row);
    for (const CSpan& row : rows)
        builder.AddAcross(columns, row);

    // The flag belongs to the type and is not reset, so frames that overflow at each rebuild do
    // not fill the log.
    if (builder.Overflowed() && !m_overflowLogged)
    {
        m_overflowLogged = true;
        CLogStream(__FILE__, __LINE__, LOG_MORVANE_ERROR)
            << "Frame " << GetName() << " needs more than " << kMaxBuiltVertices << " vertices; the rest is left out\n";
    }
}

void CCorneredTileSpriteType::Draw(CGraphics& graphics, CGraphicsDevice& device, const glm::mat4& world, float,
                                   short state, int)
{
    // Setting a new size also lands here, because it puts the built state to -1.
    if (static_cast<std::uint16_t>(state) != m_builtState)
        Build(state);
    device.SetRenderState(kStateAlphaBlendEnable, 1);
    CShaderEffect* effect = m_effectHandle ? graphics.GetEffectHandler().GetEffect(m_effectHandle) : nullptr;
    // State 0 goes the fixed way even when an effect is loaded.
    if (effect && state != 0)
        DrawThroughEffect(*effect, device, world, state);
    else
        DrawFixedFunction(graphics, device);
    device.SetRenderState(kStateAlphaBlendEnable, 0);
}

void CCorneredTileSpriteType::DrawThroughEffect(CShaderEffect& effect, CGraphicsDevice& device,
                                                const glm::mat4& world, int state)
{
    const auto [width, height] = m_graphics ? m_graphics->GetScreenSize() : std::pair<int, int>{};
    glm::mat4 matrix;
    // The projection spans the screen around its centre, which matches the centred coordinates
    // that SetLocalPosition writes.
    MatrixMultiply(world, matrix, MatrixOrthoRH(static_cast<float>(width), static_cast<float>(height), 0.0f, 1.0f));
    effect.SetTechnique(TechniqueForState(static_cast<std::uint16_t>(state)));
    effect.SetMatrix("WorldViewProjectionMatrix", matrix);
    effect.SetTexture("tex0", m_texture);
    // The effect is shared with the sprites: the frame is in the vertices.
    effect.SetVector("Color", glm::vec4(1.0f));
    effect.SetFloat("vXOffset", 0.0f);
    effect.Begin(0);
    effect.BeginPass(0);
    effect.CommitChanges();
    DrawTriangleList(device, m_vertices, kMaxBuiltVertices);
    effect.EndPass();
    effect.End();
    // The effect outlives this draw, so it is not left holding a texture that ReleaseTexture may
    // give back.
    effect.SetTexture("tex0", nullptr);
}

// Sets no matrix of its own: the transforms already on the device place the frame.
void CCorneredTileSpriteType::DrawFixedFunction(CGraphics& graphics, CGraphicsDevice& device)
{
    device.SetTexture(0, m_texture);
    // The same flag guards setting and restoring, so the pass states stay paired, and a white
    // frame leaves them alone.
    const bool tinted = !m_color.IsWhite();
    if (tinted)
        graphics.SetPassStates(m_color.ToARGB(), true, true, false);
    DrawTriangleList(device, m_vertices, kMaxBuiltVertices);
    if (tinted)
        graphics.RestorePassStates();
    device.SetTexture(0, nullptr);
}

bool CCorneredTileSpriteType::IsInsideRectangle(CPoint<int> point, CPoint<int> origin, CPoint<int> size)
{
    // With origin 0 and size 10 both 0 and 10 are inside, so two frames that touch share their
    // common edge.
    return origin.x <= point.x && point.x <= origin.x + size.x && origin.y <= point.y && point.y <= origin.y + size.y;
}

bool CCorneredTileSpriteType::IsInside(CPoint<int> point, CPoint<int> origin, float) const
{
    // Tests against the size drawn on the screen, not the texture size that GetSize returns; the
    // scale plays no part.
    return IsInsideRectangle(point, origin, m_size);
}

CPoint<short> CCorneredTileSpriteType::GetSize() const
{
    return {static_cast<short>(m_textureSize.x), static_cast<short>(m_textureSize.y)};
}

C2dObject* CCorneredTileSpriteType::CreateInstance(CGraphics& graphics, std::pair<int, int> screenSize)
{
    // Kept here as well as in Load, because drawing through the effect and releasing the texture
    // both need it.
    m_graphics = &graphics;
    return new CCorneredTileSpriteObject(*this, screenSize);
}

void CCorneredTileSpriteObject::Update()
{
    TellSize();
    GetType()->SetColor(GetColor());
}

void CCorneredTileSpriteObject::Draw(CGraphics& graphics, CGraphicsDevice& device, const glm::mat4& world, float,
                                     short frame, int extra)
{
    // Another object of the same type may have drawn since, so size and colour are written again
    // before the type looks at them.
    Update();
    GetType()->Draw(graphics, device, world, 0.0f, frame, extra);
}

void CCorneredTileSpriteObject::SetLocalPosition(CPoint<int> position)
{
    C2dObject::SetLocalPosition(position);
    const auto [width, height] = GetScreenSize();
    // Moves the origin from the top left corner to the centre and turns y upwards: on an 800 by
    // 600 screen (100, 50) becomes (-300, 250).
    SetLocalMatrix(MatrixTranslation(static_cast<float>(position.x) - static_cast<float>(width) / 2.0f,
                                     static_cast<float>(height) / 2.0f - static_cast<float>(position.y), -1.0f));
}

CPoint<float> CCorneredTileSpriteObject::GetScreenPosition() const
{
    const auto [width, height] = GetScreenSize();
    const glm::mat4& world = GetWorldMatrix();
    // Undoes the shift of SetLocalPosition, but starts from the world matrix: (-300, 250) on 800
    // by 600 gives (100, 50) again.
    return {world[3][0] + static_cast<float>(width) / 2.0f, -(world[3][1] - static_cast<float>(height) / 2.0f)};
}
