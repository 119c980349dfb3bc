#pragma once

#include "morvanelib/core/point.h"
#include "morvanelib/core/string.h"

class C2dObject;
class CGraphics;
class CGuiObject;

// The one sprite of a sprite or tooltip button: made under the parent,
// registered for the pointer hit test with its widget, removed with it.
class CButtonSprite
{
public:
    CButtonSprite(CGraphics* graphics, CGuiObject* widget, const CString& spriteType, C2dObject* parent);
    ~CButtonSprite();
    CButtonSprite(const CButtonSprite&) = delete;
    CButtonSprite& operator=(const CButtonSprite&) = delete;

    C2dObject* GetObject() const { return m_object; }
    // Places its top left corner at the screen point.
    void Place(CPoint<short> position);
    void SetFrame(short frame);
    void Show();
    void Hide();
    // Detached and hidden.
    void Release();
    void AttachTo(C2dObject* parent);
    // On top of the parent's children and at the head of the manager's list;
    // or in layer order and at its tail.
    void BringToFront();
    void SendToBack();
    // A size given to the button wins over its picture's frame.
    CPoint<int> GetSize() const;
    void SetSize(CPoint<short> size);

private:
    CGraphics* m_graphics;
    CGuiObject* m_widget;
    C2dObject* m_parent;
    C2dObject* m_object = nullptr;
    CPoint<short> m_size;
};
