#pragma once

// A widget as the graphics object's hit test sees it: shown or hidden, a
// test of a screen point, and the call that it is under the cursor.
class CGuiObject
{
public:
    virtual ~CGuiObject() = default;

    bool IsVisible() const { return m_visible; }
    void SetVisible(bool visible) { m_visible = visible; }
    // The point counts in pixels from the screen's top left.
    virtual bool HitTest(float, float) const { return false; }
    // Marks the widget as under the cursor.
    virtual void OnHit() { m_underCursor = true; }
    bool IsUnderCursor() const { return m_underCursor; }

private:
    bool m_visible = true;
    bool m_underCursor = false;
};
