#pragma once

#include "morvanelib/core/string.h"

class CProvince;
class CSelection;

// Everything the player can click on the map. Only objects of one kind are
// selected together.
class CSelectable
{
public:
    CSelectable() = default;
    // An object that goes while selected takes the whole selection with it.
    virtual ~CSelectable();

    virtual int GetSelectableType() const = 0;
    virtual bool CanBeSelected() const = 0;
    virtual CString GetTooltip() const = 0;
    // After the object joined the selection; it may change the selection.
    virtual void OnSelect(CSelection& selection) = 0;
    // After the object left the selection.
    virtual void OnDeselect() = 0;
    // The player's order to a province, passed each frame to every selected object.
    virtual void ShowOrders(CProvince* province, int modifier) = 0;
    virtual CString GetName() const = 0;

    bool IsSelected() const { return m_selected; }
    void SetSelected(bool selected) { m_selected = selected; }

private:
    bool m_selected = false;
};
