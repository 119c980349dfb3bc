#pragma once

#include <array>
#include <cstdint>

#include <glm/vec2.hpp>

#include "morvanelib/graphics/2dobjecttype.h"
#include "morvanelib/graphics/2dvisibleobject.h"
#include "morvanelib/graphics/3dobjecttype.h"
#include "morvanelib/graphics/3dvisibleobject.h"
#include "morvanelib/graphics/screenvertex.h"
#include "morvanelib/tokens/color.h"

class CTexture;

// The keys both progress bars read: the effect and the two colours.
struct CProgressbarKeys
{
    CString effectFile;
    CColor firstColor;
    CColor secondColor;

    // False for a key of another kind.
    bool Read(CTokenReader& reader, int key);
};

// A flat progress bar of the screen ("progressbartype"): a quad whose
// effect fills the fraction "CurrentState" of it, with the fill and
// background textures when both are given, else with the two colours.
class CProgressbarType : public C2dObjectType
{
public:
    void ReadField(CTokenReader& reader, int key) override;
    void Load(CGraphics& graphics) override;
    void Unload(CGraphics& graphics) override;
    ~CProgressbarType() override;

    // Both edges of both axes are outside.
    bool IsInside(CPoint<int> point, CPoint<int> origin, float scale) const override;
    CPoint<short> GetSize() const override { return {static_cast<short>(m_size.x), static_cast<short>(m_size.y)}; }
    // True everywhere exactly when "allwaystransparent" is set.
    bool IsTransparentAt(CPoint<int>, int) const override { return m_alwaysTransparent; }
    void SetAlwaysTransparent() override { m_alwaysTransparent = true; }
    C2dObject* CreateInstance(CGraphics& graphics, std::pair<int, int> screenSize) override;

    // Progress 0 to 100; the world matrix is turned about z by the angle.
    void DrawBar(CGraphicsDevice& device, const glm::mat4& world, int progress, const CColor& first,
                 const CColor& second, float rotation);

    const CColor& GetFirstColor() const { return m_keys.firstColor; }
    const CColor& GetSecondColor() const { return m_keys.secondColor; }
    float GetUScale() const { return m_uScale; }
    float GetVScale() const { return m_vScale; }
    const std::array<CTexturedVertex, 4>& GetQuad() const { return m_quad; }
    // What the last draw handed the effect.
    float GetLastState() const { return m_lastState; }
    const CString& GetLastTechnique() const { return m_lastTechnique; }

private:
    void BuildQuad();

    CProgressbarKeys m_keys;
    CString m_fillFile;
    CString m_backgroundFile;
    CPoint<int> m_size;
    bool m_horizontal = true;
    bool m_alwaysTransparent = false;

    CGraphics* m_graphics = nullptr;
    int m_effectHandle = 0;
    int m_fillSlot = -1;
    int m_backgroundSlot = -1;
    float m_uScale = 1.0f;
    float m_vScale = 1.0f;
    std::array<CTexturedVertex, 4> m_quad{};
    float m_lastState = 0.0f;
    CString m_lastTechnique;
};

// A progress bar on the screen. Its frame, and its layer, is the progress.
class CProgressbarObject : public C2dVisibleObject
{
public:
    CProgressbarObject(CProgressbarType& type, std::pair<int, int> screenSize);

    // Only the low 16 bits count, and no more than 100.
    void SetFrame(short frame) override;
    short GetFrame() const override { return static_cast<short>(m_progress); }
    void SetLayer(short layer) override { SetFrame(layer); }
    short GetLayer() const override { return GetFrame(); }
    void SetRotation(float rotation) override { m_rotation = rotation; }
    void SetColors(const CColor& first, const CColor& second);
    void Draw(CGraphics& graphics, CGraphicsDevice& device, const glm::mat4& world, float time, short frame,
              int extra) override;
    // The point, turned back by the rotation, strictly inside the bar; never
    // on a bar that is always transparent.
    float HitTest(float x, float y, const glm::mat4& pick = glm::mat4(1.0f),
                  const glm::vec3& vector = glm::vec3(0.0f), void* passed = nullptr,
                  bool flag = false) const override;
    CProgressbarType* GetType() const override { return m_type; }

private:
    CProgressbarType* m_type;
    std::uint16_t m_progress = 0;
    float m_rotation = 0.0f;
    CColor m_firstColor;
    CColor m_secondColor;
};

// A progress bar standing in the world ("progressbar3dType"): a quad of the
// size, in world units of 1/50, filled to "CurrentState" through its effect
// over a black frame 3 units wider each way.
class CProgressbar3dType : public C3dObjectType
{
public:
    void ReadField(CTokenReader& reader, int key) override;
    void Load(CGraphics& graphics) override;
    void Unload(CGraphics&) override {}
    C3dObject* CreateInstance(CGraphics& graphics) override;

    // Progress 0 to 100, seen through the device's view and projection.
    void DrawBar(CGraphicsDevice& device, const glm::mat4& world, int progress);

    const std::array<CTexturedVertex, 4>& GetBarQuad() const { return m_bar; }
    const std::array<CTexturedVertex, 4>& GetFrameQuad() const { return m_frame; }
    float GetLastState() const { return m_lastState; }

private:
    void BuildQuads();

    CProgressbarKeys m_keys;
    glm::vec2 m_size{0.0f, 0.0f};

    CGraphics* m_graphics = nullptr;
    int m_effectHandle = 0;
    std::array<CTexturedVertex, 4> m_bar{};
    std::array<CTexturedVertex, 4> m_frame{};
    float m_lastState = 0.0f;
};

// A progress bar in the world. Its frame, and its layer, is the progress.
class CProgressbar3dObject : public C3dVisibleObject
{
public:
    explicit CProgressbar3dObject(CProgressbar3dType& type);

    // Only the low 16 bits count, and no more than 100.
    void SetFrame(short frame) override;
    short GetFrame() const override { return static_cast<short>(m_progress); }
    void SetLayer(short layer) override { SetFrame(layer); }
    short GetLayer() const override { return GetFrame(); }
    void Draw(CGraphics& graphics, CGraphicsDevice& device, const glm::mat4& world, float time, short frame,
              int extra) override;

private:
    CProgressbar3dType* m_type;
    std::uint16_t m_progress = 0;
};
