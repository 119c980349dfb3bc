#pragma once

#include "morvanelib/core/string.h"
#include "morvanelib/graphics/3dobject.h"

class CFont;

// The text of a 3D button, centred on the button's mesh in the button's
// font, turned to the camera and drawn over the mesh. It stands where the
// mesh stands and is kept in the mesh's scene.
class C3dButtonCaption : public C3dObject
{
public:
    // The longest line before the text wraps, in the font's pixels.
    static constexpr int kLineWidth = 256;

    C3dButtonCaption(const CString& text, CFont& font) : m_text(text), m_font(font) {}

    void Draw(CGraphics& graphics, CGraphicsDevice& device, const glm::mat4& world, float time, short frame,
              int extra) override;
    bool DrawsWithoutDepth() const override { return true; }

    const CString& GetCaption() const { return m_text; }
    const CFont& GetFont() const { return m_font; }

private:
    CString m_text;
    CFont& m_font;
};
