#pragma once

class CGraphicalObject;
class C3dObject;
class C3dObjectGroup;
class CGuiObject;

// A widget and the object that stands for it on the screen (a 2D object, or
// a 3D object for a pick link); a link of the GUI's own hit-test list holds
// only the widget. Two links are equal when both pointers are.
struct CGraphicsObjectLink
{
    CGuiObject* widget = nullptr;
    CGraphicalObject* object = nullptr;

    friend bool operator==(const CGraphicsObjectLink& a, const CGraphicsObjectLink& b)
    {
        return a.widget == b.widget && a.object == b.object;
    }
};

// An object animated by the clock since its start, with the group that
// holds it.
struct CAnimatedEntry
{
    C3dObject* object = nullptr;
    C3dObjectGroup* parent = nullptr;
    double startTime = 0.0;

    friend bool operator==(const CAnimatedEntry& a, const CAnimatedEntry& b) { return a.object == b.object; }
};
