#pragma once

#include <cstdint>

#include "morvanelib/core/point.h"
#include "morvanelib/gui/guiobject.h"

class C2dObject;
class CFont;
class CGraphics;
class CTextBoxType;

// The text box interface.
class TTextBox : public CGuiObject
{
public:
    using CGuiObject::CGuiObject;
    virtual void ShowPopup() = 0;
};

// What a text box shows and where: the values of its type as built.
struct CTextBoxSettings
{
    CString textureFile;
    CString fontName;
    std::uint16_t maxWidth = 0;
    std::uint16_t maxHeight = 0;
    CPoint<int> border;
    CPoint<short> position;
    CString text;
    CString typeName;
    C2dObject* parent = nullptr;
    int format = 0;
    bool fixedSize = false;
    int orientation = 0;
    CPoint<int> reference;
};

// A block of text in a font, drawn by a text sprite named after the box's
// type. It re-renders only when its text changes, so views may set it every
// frame. Tooltip boxes show and hide through the popup pair only.
class CTextBox : public TTextBox
{
public:
    CTextBox(const CTextBoxType* type, CGraphics* graphics, CGui* gui, const CTextBoxSettings& settings);
    ~CTextBox() override;

    void HandleInput(CInputEvent&, CCursorDevice*) override {}
    void Update(CCursorDevice*) override {}
    void Release() override;
    void Show() override;
    void Hide() override;
    CPoint<int> GetPosition() const override { return {m_position.x, m_position.y}; }
    CPoint<int> GetSize() const override;
    void AttachTo(C2dObject* parent) override;
    void BringToFront() override;
    void SendToBack() override;
    void MoveToOverlay() override;
    CString GetText() const override { return m_text; }
    const char* GetKind() const override { return "textbox"; }

    void ShowPopup() override;
    void HidePopup();
    bool IsPoppedUp() const { return m_poppedUp; }
    // False, and nothing rendered, when the text is the current one.
    bool SetText(const CString& text);
    const CString& GetFontName() const { return m_fontName; }
    std::uint16_t GetMaxWidth() const { return m_maxWidth; }
    std::uint16_t GetMaxHeight() const { return m_maxHeight; }
    CPoint<int> GetBorderSize() const { return m_border; }
    CPoint<short> GetCreationPosition() const { return m_creationPosition; }
    // Places the text object by the orientation in the reference area.
    void SetPosition(int x, int y);
    // The screen point (pixels from the top left) the text object is at.
    CPoint<int> GetPlacedPosition() const { return m_placed; }
    // How many times a text was rendered.
    int GetRenderCount() const { return m_renderCount; }
    void ApplyColor();
    void UnregisterFromGraphics();
    C2dObject* GetTextObject() const { return m_textObject; }

private:
    void Render();

    CGraphics* m_graphics;
    C2dObject* m_textObject = nullptr;
    C2dObject* m_parent;
    CString m_typeName;
    CString m_fontName;
    CString m_textureFile;
    std::uint16_t m_maxWidth;
    std::uint16_t m_maxHeight;
    CPoint<int> m_border;
    CPoint<short> m_creationPosition;
    CPoint<short> m_position;
    CPoint<int> m_placed;
    bool m_poppedUp = false;
    int m_format;
    bool m_fixedSize;
    int m_orientation;
    CPoint<int> m_reference;
    CString m_text;
    CFont& m_font;
    CColor m_defaultColor;
    CColor m_textColor;
    int m_renderCount = 0;
};
