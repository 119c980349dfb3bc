#pragma once

#include <memory>

#include "morvanelib/graphics/2dobject.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/buttontooltip.h"

class CButtonType;
class CGraphics;
class CTextQuad;

// What a standard button is built with, besides its type.
struct CGuiButtonSettings
{
    CString sprite;
    CPoint<short> position;
    CString tooltip;
    CString tooltipText;
    CString delayedTooltipText;
    C2dObject* parent = nullptr;
    CString caption;
    CString fontName;
    int orientation = 0;
    CPoint<int> reference;
    CPoint<int> size;
    float rotation = 0.0f;
};

// The standard button of a "guiButtonType": a graphical object whose frame
// shows the state, an optional caption, sounds, a placement by orientation
// in the reference area and a tooltip box. Its graphical object is the
// sprite when the type gives a known one, else a text sprite with the
// caption and font. A sprite's caption is a text quad drawn over it, in the
// type's size or the sprite's: the sprite alone is the button's size and
// takes the pointer. A type that gives neither builds a button without a
// graphical object, which the creators refuse.
class CGuiButton : public CButton
{
public:
    enum EFrame : unsigned short
    {
        kFrameUp = 1,
        kFrameDown = 2,
        kFrameOver = 3,
        kFrameDisabled = 4,
    };

    CGuiButton(const CButtonType* type, CGraphics* graphics, CGui* gui, const CGuiButtonSettings& settings);
    ~CGuiButton() override;

    void Release() override;
    void Show() override;
    void Hide() override;
    CPoint<int> GetPosition() const override { return {m_position.x, m_position.y}; }
    void SetLayer(int layer) override;
    int GetLayer() const override;
    CPoint<int> GetSize() const override;
    void AttachTo(C2dObject* parent) override;
    void BringToFront() override;
    void SendToBack() override;
    int GetFrameOverride() const override;
    CString GetText() const override { return m_caption; }

    void SetPosition(short x, short y) override;
    void SetText(const CString& text, CFont* font) override;
    CFont* GetFont() const override { return m_font; }
    void SetFrameOverride(int frameOverride) override;
    bool SetSprite(const CString& spriteType) override;
    CGraphicalObject* GetGraphicalObject() const override { return m_object; }
    CPoint<short> GetObjectSize() const override;
    void SetEffectValue(float value) override;

    void OnClicked() override;
    void RefreshVisual(CCursorDevice* pointer) override;
    virtual void ShowUp();
    virtual void ShowDown();
    virtual void ShowOver();
    virtual void ShowDisabled();

    // Writes the creation position; the graphical object stays.
    void SetStoredPosition(CPoint<short> position) { m_creationPosition = position; }
    CPoint<short> GetCreationPosition() const { return m_creationPosition; }
    // The margins of the picture that are not drawn.
    void SetClipMargins(int right, int bottom, int left, int top);
    CTextBox* GetTooltipBox() const { return m_tooltip.GetBox(); }
    unsigned short GetFrame() const { return m_frame; }

private:
    C2dObject* MakeObject(const CString& sprite);
    // The caption over a sprite, once there is a caption and a font.
    void MakeCaptionQuad();
    void FitCaptionQuad();
    // The caption quad drawn right after the graphical object.
    void PutCaptionAfterObject();
    void PlaceCaptionQuad();
    void ReadSounds();
    // Shows the frame, and plays the sound when it was showing another.
    bool ChangeFrame(unsigned short frame, int sound);

    CGraphics* m_graphics;
    CPoint<short> m_position;
    CPoint<short> m_creationPosition;
    C2dObject* m_object = nullptr;
    CTextQuad* m_captionQuad = nullptr;
    CButtonTooltip m_tooltip;
    CString m_caption;
    CFont* m_font = nullptr;
    CString m_fontName;
    C2dObject* m_parent;
    int m_orientation;
    CPoint<int> m_reference;
    int m_overSound = -1;
    int m_downSound = -1;
    int m_upSound = -1;
    int m_clickSound = -1;
    unsigned short m_frame = kFrameUp;
    unsigned short m_layer = 1;
    CPoint<int> m_size;
    const CButtonType* m_buttonType;
    int m_frameOverride = -1;
    float m_rotation;
};

// The point at which an orientation places (x, y) in a reference area:
// halves rounded toward zero.
CPoint<int> PlaceByOrientation(int orientation, int x, int y, CPoint<int> reference);
