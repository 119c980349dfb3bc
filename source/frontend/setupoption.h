#pragma once

#include <initializer_list>
#include <vector>

#include "morvanelib/core/string.h"

class TButton;

// One selector of the set-up's options: a title and the texts of its
// values, stepped through with wrap-around at both ends.
class CSetupOption
{
public:
    // The texts are rendered now, in the language of the moment.
    CSetupOption(const char* titleKey, std::initializer_list<const char*> valueKeys);

    void StepForward();
    void StepBackward();
    // An index outside the values is ignored.
    void SetIndex(int index);
    int GetIndex() const { return m_index; }
    int GetValueCount() const { return static_cast<int>(m_values.size()); }
    const CString& GetTitle() const { return m_title; }
    CString GetValueText() const;
    int GetSerial() const { return m_serial; }

private:
    CString m_title;
    std::vector<CString> m_values;
    int m_index = 0;
    int m_serial;
};

// One area of government the computer may run for the player, with the
// buttons that step it (none for areas without widgets).
struct CSetupOptionArea
{
    TButton* next = nullptr;
    TButton* previous = nullptr;
    CSetupOption option;
};

// The set-up's seven areas, in the order of the player record's flags.
std::vector<CSetupOptionArea> MakeSetupAreas();
// The difficulty selector, its values in the game's difficulty order.
CSetupOption MakeDifficultyOption();
// Area 5's index to the military control level and back; a level of no
// index gives -1.
int MilitaryLevelOfIndex(int index);
int IndexOfMilitaryLevel(int level);
// The names of the area's widgets ("diplomacy" ...); empty for 5 and 6.
const char* GetAreaWidgetName(int area);
