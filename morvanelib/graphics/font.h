#pragma once

#include <memory>
#include <utility>

#include <glm/vec3.hpp>

#include "morvanelib/core/point.h"
#include "morvanelib/core/string.h"
#include "morvanelib/graphics/objecttype.h"
#include "morvanelib/tokens/color.h"

class CTexture;

// Horizontal alignments of the font operations.
constexpr int kTextAlignLeft = 0;
constexpr int kTextAlignRight = 1;
constexpr int kTextAlignCentre = 2;

// A text rendered into a texture: the picture under it, the box it fills and
// where it stands in it.
struct CTextTextureRequest
{
    CString text;
    // Drawn as a nine-part frame under the text; may be null.
    CTexture* background = nullptr;
    // The background picture's size.
    CPoint<int> backgroundSize;
    // 0 means 320.
    int maxWidth = 0;
    int boxHeight = 0;
    CPoint<int> border;
    int alignment = kTextAlignLeft;
    bool fixedSize = false;
    // Copies of the text side by side, each a box width further right, over
    // a tiled background.
    int repeat = 1;
    bool tiled = false;
};

struct CTextTextureResult
{
    CPoint<int> boxSize;
    CPoint<int> textureSize;
};

// A text drawn straight onto the screen. The anchoring mode says how x and
// y place it: 0 from the top left of the screen, 2 and 4 as the callers of
// those modes need; a width of 0 centres the text on the screen.
struct CScreenTextRequest
{
    CString text;
    int alignment = kTextAlignLeft;
    int anchoring = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    CPoint<int> border;
};

// A font of the ".gfx" files, reached by its name; the registries of the
// graphics object hold it. Fonts have no load phase: they are ready once
// read.
class CFont : public CObjectType
{
public:
    void ReadField(CTokenReader& reader, int key) override;
    void Load(CGraphics&) override {}
    void Unload(CGraphics&) override {}

    // Takes the texture to reuse (or null) and gives the one drawn, null
    // for an empty text without background or when no texture can be made.
    virtual std::unique_ptr<CTexture> RenderTextToTexture(std::unique_ptr<CTexture> texture,
                                                          const CTextTextureRequest& request,
                                                          CTextTextureResult& result) = 0;
    virtual void DrawText3d(const CString&, int, int, const glm::vec3&, const glm::vec3&, const glm::vec3&, float,
                            float)
    {
    }
    // The screen size the font took is given back.
    virtual std::pair<int, int> DrawText(const CScreenTextRequest& request) = 0;
    virtual int GetTextHeight(const CString& text) const = 0;
    // The width of the widest line.
    virtual int GetTextWidth(const CString& text) const = 0;
    virtual int GetHeight() const = 0;
    // The text cut to the box, ending in " ..." when it was cut.
    virtual CString FitText(const CString&, int, int, CPoint<int>) const { return CString(); }
    // The size of the text wrapped at the width, borders included.
    virtual CPoint<short> MeasureTextBox(const CString&, int, int, CPoint<int>) const { return {}; }
    // One level: a second push forgets the colour saved by the first.
    virtual void PushColor(const CColor& color) = 0;
    virtual CColor GetColor() const = 0;
    virtual void PopColor() = 0;
    virtual int GetCharWidth() const = 0;

    // Breaks the text at blanks into lines no wider than the width; a word
    // wider than the width stands on a line of its own.
    CString Wrap(const CString& text, int width) const;
    // The fonts of this system give no row height of their own.
    int GetRowHeight() const { return 0; }
};
