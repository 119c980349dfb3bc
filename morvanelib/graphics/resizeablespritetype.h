#pragma once

#include <cstdint>
#include <vector>

#include "morvanelib/graphics/2dobjecttype.h"
#include "morvanelib/graphics/sizedspriteobject.h"
#include "morvanelib/graphics/screenvertex.h"

class CTexture;

// One frame of a texture repeated over a rectangle of any size, the last
// row and column cut to fit. The frame follows the state, or the time in
// state 0. Tiles fill columns from the left, each from the top down; the
// origin is the bottom left corner.
class CResizeableSpriteType : public C2dObjectType
{
public:
    // Vertices of one draw call; more are drawn in further calls.
    static constexpr int kBatchVertices = 10000;

    void ReadField(CTokenReader& reader, int key) override;
    void Load(CGraphics& graphics) override;
    void Unload(CGraphics& graphics) override;
    void Draw(CGraphics& graphics, CGraphicsDevice& device, const glm::mat4& world, float time, short state,
              int texture) override;
    // Both edges are outside.
    bool IsInside(CPoint<int> point, CPoint<int> origin, float scale) const override;
    // The texture's size in texels.
    CPoint<short> GetSize() const override;
    C2dObject* CreateInstance(CGraphics& graphics, std::pair<int, int> screenSize) override;

    static bool IsInsideRectangle(CPoint<int> point, CPoint<int> origin, CPoint<int> size);
    int GetFrameForState(int state, float time) const;
    const CPoint<int>& GetDrawnSize() const { return m_size; }
    // Negative values become 0.
    void SetSize(int width, int height);
    int GetFrameCount() const { return static_cast<int>(m_frameCount); }
    // The tiles of a draw in the state at the time.
    void BuildTiles(int state, float time);
    const std::vector<CTexturedVertex>& GetVertices() const { return m_vertices; }

private:
    CGraphics* m_graphics = nullptr;
    CString m_textureFile;
    unsigned int m_frameCount = 1;
    float m_period = 1.0f;
    CPoint<int> m_textureSize;
    CPoint<int> m_size;
    int m_textureSlot = -1;
    CTexture* m_texture = nullptr;
    std::vector<CTexturedVertex> m_vertices;
};

// One tiled panel on the screen, with its own size and state.
class CResizeableSpriteObject : public CSizedSpriteObject<CResizeableSpriteType>
{
public:
    CResizeableSpriteObject(CResizeableSpriteType& type, std::pair<int, int> screenSize);

    void Draw(CGraphics& graphics, CGraphicsDevice& device, const glm::mat4& world, float time, short frame,
              int extra) override;
    void SetAnimationTime(float time) override { m_animationTime = time; }
    float GetAnimationTime() const override { return m_animationTime; }
    void Update() override { TellSize(); }

private:
    float m_animationTime = 0.0f;
};
