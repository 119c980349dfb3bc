#pragma once

#include <array>
#include <map>
#include <memory>
#include <utility>

#include "morvanelib/graphics/bitmapfont.h"
#include "morvanelib/graphics/screenvertex.h"

class CKovGraphics;

// The game's bitmap font, made for every "bitmapfont" entry: it draws the
// inline pictures of its texts, flags, unit-type counters and the money and
// strength icons of the tooltips, each a quad at the pen.
class CKovBitmapFont : public CBitmapFont
{
public:
    static constexpr int kIconWidth = 30;

    // One of the two tooltip icons.
    struct CIcon
    {
        int texture = -1;
        int frames = 1;
        float uScale = 1.0f;
        float vScale = 1.0f;
        int frameWidth = 0;
        int height = 0;
    };
    using CQuad = std::array<CScreenVertex, 4>;

    explicit CKovBitmapFont(CKovGraphics& graphics);
    ~CKovBitmapFont() override;

    void DrawFlagIcon(const CString& tag, float x, float y) override;
    void DrawIcon(int icon, float x, float y, int frame) override;
    void DrawNamedIcon(const CString& name, float x, float y) override;
    int GetIconWidth() const override { return kIconWidth; }

    // The quads, as a fan from the pen's corner.
    static CQuad MakeFlagQuad(float x, float y, std::pair<float, float> cell, CPoint<int> grid);
    static CQuad MakeIconQuad(const CIcon& icon, float x, float y, int frame);
    static CQuad MakeCounterQuad(float x, float y);

    // Null until the first inline picture.
    const CIcon* GetIcons() const { return m_icons.get(); }

private:
    void LoadIcons();
    void DrawQuad(const CQuad& quad, CTexture* texture);

    CKovGraphics& m_game;
    std::unique_ptr<CIcon[]> m_icons;
    // The counter pictures drawn so far, kept until the font goes.
    std::map<CString, int> m_counterSlots;
};
