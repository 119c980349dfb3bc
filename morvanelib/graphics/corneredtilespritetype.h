#pragma once

#include <cstdint>
#include <vector>

#include "morvanelib/graphics/2dobjecttype.h"
#include "morvanelib/graphics/sizedspriteobject.h"
#include "morvanelib/graphics/screenvertex.h"
#include "morvanelib/tokens/color.h"

class CShaderEffect;
class CTexture;

// A frame of any size from one texture: the corners keep their texels, the
// edges and the centre repeat the middle strips, the last repeat cut to fit.
// The texture may hold several frames side by side, one per button state.
// Vertices count from the top left corner, y down, written as -y.
class CCorneredTileSpriteType : public C2dObjectType
{
public:
    // Vertices of one build; quads past it are left out.
    static constexpr int kMaxBuiltVertices = 20000;

    void ReadField(CTokenReader& reader, int key) override;
    void Load(CGraphics& graphics) override;
    void Unload(CGraphics& graphics) override;
    // Through the button effect in a state other than 0, else tinted
    // by the colour; the time is not used.
    void Draw(CGraphics& graphics, CGraphicsDevice& device, const glm::mat4& world, float time, short state,
              int texture) override;
    // Both edges are inside.
    bool IsInside(CPoint<int> point, CPoint<int> origin, float scale) const override;
    // The texture's size in texels.
    CPoint<short> GetSize() const override;
    C2dObject* CreateInstance(CGraphics& graphics, std::pair<int, int> screenSize) override;

    static bool IsInsideRectangle(CPoint<int> point, CPoint<int> origin, CPoint<int> size);
    // The frame a state draws: 0 for state 0 or past the frames, else state - 1.
    int GetFrameForState(int state) const;
    // Negative values become 0; a new size is built again at the next draw.
    void SetSize(int width, int height);
    void SetColor(const CColor& color) { m_color = color; }
    // Builds the vertices for the state now, as a draw in that state would.
    void Build(int state);

    const CPoint<int>& GetDrawnSize() const { return m_size; }
    const CPoint<int>& GetBorderSize() const { return m_borderSize; }
    const std::vector<CTexturedVertex>& GetVertices() const { return m_vertices; }
    // The state the vertices were built for; -1 before a build.
    int GetBuiltState() const { return m_builtState; }
    int GetBuildCount() const { return m_builds; }

private:
    void LoadEffect(CGraphics& graphics);
    void ReleaseTexture();
    void DrawThroughEffect(CShaderEffect& effect, CGraphicsDevice& device, const glm::mat4& world, int state);
    void DrawFixedFunction(CGraphics& graphics, CGraphicsDevice& device);

    CGraphics* m_graphics = nullptr;
    CColor m_color;
    CString m_textureFile;
    CString m_effectFile;
    unsigned int m_frameCount = 1;
    int m_textureSlot = -1;
    CTexture* m_texture = nullptr;
    CPoint<int> m_textureSize;
    CPoint<int> m_size;
    CPoint<int> m_borderSize;
    std::vector<CTexturedVertex> m_vertices;
    int m_builtState = -1;
    int m_builds = 0;
    int m_effectHandle = 0;
    bool m_overflowLogged = false;
};

// One frame on the screen: its own size and state, told to the type before
// each draw. Placed by its top left corner.
class CCorneredTileSpriteObject : public CSizedSpriteObject<CCorneredTileSpriteType>
{
public:
    using CSizedSpriteObject::CSizedSpriteObject;

    void Draw(CGraphics& graphics, CGraphicsDevice& device, const glm::mat4& world, float time, short frame,
              int extra) override;
    void Update() override;
    void SetLocalPosition(CPoint<int> position) override;
    CPoint<float> GetScreenPosition() const override;
};
