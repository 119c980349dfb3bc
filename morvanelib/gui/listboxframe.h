#pragma once

#include <utility>

#include "morvanelib/core/point.h"

class C2dObject;
class CGraphics;
class CGuiObject;
class CString;

// The 2D side of a listbox: a frame of the screen's size under the graphics
// root, under which the rows and the optional background sprite hang.
class CListboxFrame
{
public:
    // No background for an empty name.
    CListboxFrame(CGraphics* graphics, const CString& background, CPoint<short> size);
    ~CListboxFrame();
    CListboxFrame(const CListboxFrame&) = delete;
    CListboxFrame& operator=(const CListboxFrame&) = delete;

    C2dObject* GetObject() const { return m_frame; }
    C2dObject* GetBackground() const { return m_background; }
    std::pair<int, int> GetScreenSize() const;
    // The frame's top left corner at the screen point.
    void Place(CPoint<short> position);
    // The hit area of the frame and the size of the background.
    void SetSize(CPoint<short> size);
    CPoint<int> GetBackgroundSize() const;
    void Show();
    void Hide();
    void ShowBackground();
    void HideBackground();
    void DetachBackground();
    // As the frame's first child, under everything else.
    void PutBackgroundBehind();
    void BackgroundToFront();
    void BackgroundToBack();
    void AttachTo(C2dObject* parent);
    // The widget in the pointer hit test, which asks Covers.
    void Register(CGuiObject* widget);
    // Whether the screen point (pixels from the top left) is on the frame's
    // area, where the last draw put it.
    bool Covers(float x, float y) const;

private:
    CGraphics* m_graphics;
    C2dObject* m_frame;
    C2dObject* m_background = nullptr;
    CGuiObject* m_registered = nullptr;
};
