#pragma once

#include "morvanelib/core/point.h"
#include "morvanelib/gui/guiobject.h"
#include "morvanelib/tokens/color.h"

class C2dObject;
class CGraphics;
class CInstantTextBoxType;
class CTextQuad;

// What an instant text box shows and where: the values of its type as built.
struct CInstantTextBoxSettings
{
    C2dObject* parent = nullptr;
    CString text;
    CString fontName;
    CPoint<int> position;
    int maxWidth = 0;
    int maxHeight = 0;
    CPoint<int> border;
    int format = 0;
    int orientation = 0;
    CPoint<int> parentSize;
    bool fixedSize = false;
    bool alwaysTransparent = false;
};

// A single text that views change often: a thin widget over one text quad,
// which measures and draws it. Every text set reaches the quad, changed or
// not. No input, no tooltip.
class CInstantTextBox : public CGuiObject
{
public:
    static constexpr int kFormatRight = 1;

    // The quad hangs under the parent, or at the graphics root without one.
    CInstantTextBox(const CInstantTextBoxType* type, CGraphics* graphics, CGui* gui,
                    const CInstantTextBoxSettings& settings);
    ~CInstantTextBox() override;

    void SetText(const CString& text);
    void SetMaxWidth(int width);
    void SetMaxHeight(int height);

    void HandleInput(CInputEvent&, CCursorDevice*) override {}
    void Update(CCursorDevice*) override {}
    void Show() override;
    void Hide() override;
    // The text's measure; a right-aligned box adds its maximum width.
    CPoint<int> GetSize() const override;
    void AttachTo(C2dObject* parent) override;
    void SetColor(CColor color) override;
    CString GetText() const override { return m_text; }
    const char* GetKind() const override { return "instanttextbox"; }

    void DetachText();
    void SetTextPosition(CPoint<int> position);
    // Draws the text of a box at the root at the offset from where its
    // type's orientation and position put it, whatever the screen's size.
    void PlaceText(CPoint<int> offset);
    void AttachTextToRoot();
    CPoint<short> GetTextExtent() const;
    CTextQuad* GetQuad() const { return m_quad; }
    int GetMaxWidth() const { return m_maxWidth; }
    int GetMaxHeight() const { return m_maxHeight; }
    const CString& GetFontName() const { return m_fontName; }

private:
    CPoint<int> m_parentSize;
    CGraphics* m_graphics;
    CString m_fontName;
    int m_maxWidth;
    int m_maxHeight;
    CTextQuad* m_quad;
    CColor m_color;
    CString m_text;
    bool m_fixedSize;
    int m_format;
};
