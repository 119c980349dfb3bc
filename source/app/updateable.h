#pragma once

#include "source/common/textline.h"

class CGuiObject;

// An object of the screens that the idler updates once a frame and deletes
// when it is finished (a popup waiting for its answer).
class CUpdateable
{
public:
    virtual ~CUpdateable() = default;
    // False once the object is finished.
    virtual bool Update() = 0;
    // The screens' click on the button with that handle; objects that own
    // no such button pass it over.
    virtual void OnButtonClicked(int) {}
    // Whether the widget is one of this object's.
    virtual bool OwnsWidget(const CGuiObject*) const { return false; }
    // The tooltip of one of its widgets.
    virtual CTextLine GetTooltip(const CGuiObject*) const { return {}; }
};
