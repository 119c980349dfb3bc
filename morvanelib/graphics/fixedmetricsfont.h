#pragma once

#include "morvanelib/graphics/font.h"

// A font of fixed metrics that needs no face and draws nothing: every
// character measures kAdvance pixels and every line kHeight. It stands in
// for a font no ".gfx" file names.
class CFixedMetricsFont : public CFont
{
public:
    static constexpr int kAdvance = 8;
    static constexpr int kHeight = 16;

    std::unique_ptr<CTexture> RenderTextToTexture(std::unique_ptr<CTexture>, const CTextTextureRequest&,
                                                  CTextTextureResult&) override
    {
        return nullptr;
    }
    std::pair<int, int> DrawText(const CScreenTextRequest&) override { return {}; }
    int GetTextHeight(const CString&) const override { return kHeight; }
    int GetTextWidth(const CString& text) const override { return kAdvance * text.GetLength(); }
    int GetHeight() const override { return kHeight; }
    void PushColor(const CColor& color) override
    {
        m_savedColor = m_color;
        m_color = color;
    }
    CColor GetColor() const override { return m_color; }
    void PopColor() override { m_color = m_savedColor; }
    int GetCharWidth() const override { return kAdvance; }

private:
    CColor m_color;
    CColor m_savedColor;
};
