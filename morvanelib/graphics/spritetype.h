#pragma once

#include <array>
#include <cstdint>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "morvanelib/graphics/2dobjecttype.h"
#include "morvanelib/graphics/2dvisibleobject.h"
#include "morvanelib/graphics/screenvertex.h"
#include "morvanelib/tokens/color.h"

class CGraphicsDevice;
class CShaderEffect;
class CTexture;

// A sprite's crops in pixels: right and bottom cut from the far edges, left
// and top from the near ones.
struct CSpriteCrop
{
    std::int16_t right = 0;
    std::int16_t bottom = 0;
    std::int16_t left = 0;
    std::int16_t top = 0;
};

// A picture cut into frames side by side: its size, the texture it is
// sampled from (null: sampled over the next powers of two), its frames and
// crops.
struct CFrameQuadSource
{
    CPoint<int> size;
    const CTexture* texture = nullptr;
    int frames = 1;
    CSpriteCrop crop;
};

// The strip of one frame at the scale, its texture coordinates turned by the
// quarter turns of the rotation, and one frame's width in u. False, with the
// quad left as it was, when the frame is empty.
bool BuildFrameQuad(const CFrameQuadSource& source, float scale, float rotation,
                    std::array<CTexturedVertex, 4>& quad, float& frameUWidth);

// What draws a frame's quad: through the effect while it is active, else
// through the device's world matrix.
struct CFrameQuadDraw
{
    CShaderEffect* effect = nullptr;
    std::pair<int, int> screenSize;
    CTexture* texture = nullptr;
    glm::vec4 color{1.0f};
    float xOffset = 0.0f;
    const std::array<CTexturedVertex, 4>* quad = nullptr;
};

void DrawFrameQuad(const CFrameQuadDraw& draw, CGraphicsDevice& device, const glm::mat4& world);

// The button look of a state: 2 "down", 3 "over", 4 "disable", else "up".
CString TechniqueForState(std::uint32_t state);

// The keys that sprite and text sprite types share.
struct CSpriteFileKeys
{
    CString textureFile;
    CString effectFile;
    CString clickSound;
    unsigned int frameCount = 1;
    float defaultAnimationTime = 1.0f;

    // False for a key of another kind.
    bool Read(CTokenReader& reader, int key);
};

// A 2D picture: a texture of one or more frames side by side, drawn as a
// quad of one frame through the button effect, whose techniques give the
// looks "up", "over", "down" and "disable". Without "norefcount" its
// texture is held only while one of its sprites is shown.
class CSpriteType : public C2dObjectType
{
public:
    CSpriteType();

    void ReadField(CTokenReader& reader, int key) override;
    void Load(CGraphics& graphics) override;
    void Unload(CGraphics& graphics) override;
    void AddRef() override;
    void Release() override;
    void OnResetDevice() override { CreateQuadBuffer(); }
    // Asked of the effect handler each time: a reload replaces the effect.
    CShaderEffect* GetEffect() const override;
    CString GetTechniqueName() const override { return CString("up"); }

    // The left and top edges are inside, the right and bottom ones not.
    bool IsInside(CPoint<int> point, CPoint<int> origin, float scale) const override;
    CPoint<short> GetSize() const override;
    // The point counts from the sprite's top left corner; frames from 1.
    bool IsTransparentAt(CPoint<int> point, int frame) const override;
    // Ignored once the file named the switch itself.
    void SetTransparenceCheck(int check) override;
    C2dObject* CreateInstance(CGraphics& graphics, std::pair<int, int> screenSize) override;
    void SetAlwaysTransparent() override { m_alwaysTransparent = true; }

    // The scale reaches the type through element (3, 3) of the world matrix.
    // A frame selector of 0 shows the first frame, n > 0 frame n - 1, and a
    // negative one the frame given (counted from 1).
    virtual void DrawSprite(CGraphicsDevice& device, const glm::mat4& world, short frame, CTexture* texture,
                            int frameSelector);
    virtual void RebuildQuad();

    // A new angle (quarter turns 0 to 3) rebuilds the quad.
    void SetRotation(float rotation);
    void SetCrop(int right, int bottom);
    void SetCropOrigin(int left, int top);
    void SetAlpha(float alpha) { m_alpha = alpha; }
    void SetColor(const CColor& color) { m_color = color; }
    // The next draw rebuilds the quad.
    void CreateQuadBuffer() { m_lastScale = -1.0f; }

    const CString& GetTextureFile() const { return m_keys.textureFile; }
    const CString& GetEffectFile() const { return m_keys.effectFile; }
    const CString& GetClickSound() const { return m_keys.clickSound; }
    int GetFrameCount() const { return static_cast<int>(m_keys.frameCount); }
    float GetDefaultAnimationTime() const { return m_keys.defaultAnimationTime; }
    // -1 when no texture is held.
    int GetTextureSlot() const { return m_textureSlot; }
    int GetEffectHandle() const { return m_effectHandle; }
    CTexture* GetTexture() const { return m_texture; }
    // The quad as the strip draws it, and one frame's width in u.
    const std::array<CTexturedVertex, 4>& GetQuad() const { return m_quad; }
    float GetFrameUWidth() const { return m_frameUWidth; }
    // What the last draw handed the effect as "vXOffset".
    float GetLastXOffset() const { return m_lastXOffset; }

protected:
    CGraphics* GetGraphics() const { return m_graphics; }
    void LoadEffect(CGraphics& graphics);
    float GetRotation() const { return m_rotation; }
    bool IsAlwaysTransparent() const { return m_alwaysTransparent; }
    void SetQuad(const std::array<CTexturedVertex, 4>& quad) { m_quad = quad; }

private:
    void LoadTexture();
    void ReleaseTexture();

    CSpriteFileKeys m_keys;
    bool m_transparenceCheck = false;
    bool m_transparenceCheckRead = false;
    bool m_alwaysTransparent = false;

    CGraphics* m_graphics = nullptr;
    int m_effectHandle = 0;
    int m_textureSlot = -1;
    CTexture* m_texture = nullptr;
    int m_textureWidth = 0;
    int m_textureHeight = 0;
    int m_sprites = 0;
    CColor m_color;
    float m_alpha = 1.0f;
    float m_rotation = 0.0f;
    CSpriteCrop m_crop;
    float m_frameUWidth = 0.0f;
    float m_lastScale = -1.0f;
    float m_lastXOffset = 0.0f;
    std::array<CTexturedVertex, 4> m_quad{};
};

// One sprite on the screen. It holds its type's texture while shown; its
// state picks the look and, with layer -1, the frame.
class CSprite : public C2dVisibleObject
{
public:
    CSprite(CSpriteType& type, std::pair<int, int> screenSize);
    ~CSprite() override;

    const CString& GetClickSound() const override { return m_type->GetClickSound(); }
    void SetAlpha(float alpha) override { m_alpha = alpha; }
    void SetTransparenceCheck(int check) override { m_type->SetTransparenceCheck(check); }
    void PrepareDraw() override;
    void Draw(CGraphics& graphics, CGraphicsDevice& device, const glm::mat4& world, float time, short frame,
              int extra) override;
    void Show() override;
    void Hide() override;
    void SetAnimationTime(float time) override { m_animationTime = time; }
    float GetAnimationTime() const override { return m_animationTime; }
    void SetFrame(short frame) override { m_state = static_cast<std::uint16_t>(frame); }
    short GetFrame() const override { return static_cast<short>(m_state); }
    void SetRotation(float rotation) override { m_textureRotation = rotation; }
    CPoint<short> GetSize() const override;
    void SetCrop(int right, int bottom) override;
    void SetCropOrigin(int left, int top) override;
    void ApplySettings() override;
    void SetAlwaysTransparent() override { m_type->SetAlwaysTransparent(); }
    CSpriteType* GetType() const override { return m_type; }

protected:
    float GetTextureRotation() const { return m_textureRotation; }
    // The extra argument of a draw names no texture here.
    virtual CTexture* GetTextureOverride(int) const { return nullptr; }

private:
    CSpriteType* m_type;
    float m_textureRotation = 0.0f;
    float m_animationTime = 0.0f;
    std::uint32_t m_state = 0;
    CSpriteCrop m_crop;
    float m_alpha = 1.0f;
};
