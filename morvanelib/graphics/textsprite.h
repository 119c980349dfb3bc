#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "morvanelib/graphics/2dvisibleobject.h"
#include "morvanelib/graphics/lostdeviceinterface.h"
#include "morvanelib/graphics/spritetype.h"

class CGraphics;
class CTextSpriteType;
class CTexture;

// A text rendered by its font into a texture of its own and drawn like a
// sprite of one frame. The texture lives from rendering to Hide or the loss
// of the device; Show and the reset render the text again.
class CTextSprite : public C2dVisibleObject, public CLostDeviceInterface
{
public:
    CTextSprite(CTextSpriteType& type, CGraphics& graphics, std::pair<int, int> screenSize);
    ~CTextSprite() override;

    // The values are the maximum width and height, the border's x and y, the
    // alignment and whether the size is fixed. Renders the text again.
    void SetLayout(const CString& font, const CString& format, const int values[6]);
    // The picture drawn as a frame behind the text; renders the text again.
    void SetBackground(const CString& textureFile);
    // Renders the text again when it changed.
    bool SetText(const CString& text) override;
    const CString& GetFont() const { return m_fontName; }
    const CString& GetFormat() const { return m_format; }
    const int* GetLayoutValues() const { return m_values; }
    CTexture* GetRenderedTexture() const { return m_texture.get(); }
    // The rendered box, (0, 0) while nothing is rendered.
    CPoint<int> GetRenderedSize() const { return m_box; }

    const CString& GetClickSound() const override;
    void PrepareDraw() override { SetTechniqueName(TechniqueForState(m_state)); }
    void Draw(CGraphics& graphics, CGraphicsDevice& device, const glm::mat4& world, float time, short frame,
              int extra) override;
    void Show() override;
    void Hide() override;
    // The box where the text is drawn, glyph gaps included.
    float HitTest(float x, float y, const glm::mat4& pick = glm::mat4(1.0f),
                  const glm::vec3& vector = glm::vec3(0.0f), void* passed = nullptr,
                  bool flag = false) const override;
    void SetFrame(short frame) override { m_state = static_cast<std::uint16_t>(frame); }
    short GetFrame() const override { return static_cast<short>(m_state); }
    // The rendered box; before rendering the size it was given.
    CPoint<short> GetSize() const override;
    void SetCrop(int right, int bottom) override;
    void SetCropOrigin(int left, int top) override;
    // Remembered, so that a new rendered height keeps the top in place.
    void SetLocalPosition(CPoint<int> position) override;
    C2dObjectType* GetType() const override;

    void OnDeviceLost() override;
    void OnDeviceReset() override;

private:
    void RenderText();
    void DropTexture();

    CTextSpriteType* m_type;
    CGraphics* m_graphics;
    CString m_fontName;
    CString m_format;
    CString m_backgroundFile;
    int m_backgroundSlot = -1;
    int m_values[6] = {};
    std::unique_ptr<CTexture> m_texture;
    CPoint<int> m_box;
    bool m_placed = false;
    std::uint32_t m_state = 0;
    CSpriteCrop m_crop;
    float m_frameUWidth = 0.0f;
    float m_lastScale = -1.0f;
    std::array<CTexturedVertex, 4> m_quad{};
};
