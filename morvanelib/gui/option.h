#pragma once

#include "morvanelib/gui/observers.h"

// One entry of a choice: it knows whether it is selected and tells its
// observers (the choices holding it) when a select or deselect changes it.
class COption : public COptionObservable
{
public:
    ~COption() override = default;

    void Select();
    void Deselect();
    bool IsSelected() const { return m_selected; }
    // Quietly, telling nobody.
    void SetSelected(bool selected) { m_selected = selected; }

private:
    bool m_selected = false;
};
