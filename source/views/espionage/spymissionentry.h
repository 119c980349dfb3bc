#pragma once

#include "morvanelib/gui/standardlistboxitem.h"
#include "source/common/textline.h"

class CGuiObject;
class CRadioButtonGroup;

// A row of a mission list: the mission's title and a check box, a member of
// the list's radio group under the mission's key.
class CSpyMissionEntry : public CStandardlistboxItem
{
public:
    CSpyMissionEntry(CGui* gui, int mission, CRadioButtonGroup& group);

    int GetMission() const { return m_mission; }
    CCheckBox* GetCheckBox() const;
    bool OwnsWidgetOfWindow(const CGuiObject* widget) const;
    // The mission's description.
    CTextLine GetTooltip() const;

private:
    int m_mission;
};
