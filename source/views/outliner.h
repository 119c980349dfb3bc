#pragma once

#include "source/common/textline.h"

class CGuiObject;

// Stand-in for the outliner until its categories and rows come: it knows
// only whether it is open, starts closed and shows nothing.
class COutLiner
{
public:
    bool IsOpen() const { return m_open; }
    void Open() { m_open = true; }
    void Close() { m_open = false; }
    void Refresh() {}
    CTextLine GetTooltip(const CGuiObject*) const { return {}; }

private:
    bool m_open = false;
};
