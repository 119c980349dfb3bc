#pragma once

#include "morvanelib/gui/standardlistboxitem.h"

class CKovGui;

// A row of a list of ministers: one government position and the minister
// of the player's country who holds it.
class CMinisterItem : public CStandardlistboxItem
{
public:
    CMinisterItem(CKovGui& gui, const CString& windowType, int position);

    // Shows the current minister of the position.
    void Refresh();
    int GetPositionIndex() const { return m_position; }

private:
    int m_position;
};
