#pragma once

class CFixedWindow;
class CGui;
class CIcon;
class CString;
class CSubUnitDefinition;

// The sprite when the registry has it; else the icon keeps its picture.
void SetSpriteIfKnown(CGui* gui, CIcon* icon, const CString& sprite);

// A type's row: "counter_type" takes the type's counter sprite when there
// is one, "counter_size" the first frame.
void ShowTypeCounter(CGui* gui, const CFixedWindow& window, const CSubUnitDefinition& type);

// A type's completion: "on_complete_icon" takes its category's icon when
// the registry has it, "on_complete_impact" the size it adds.
void ShowTypeCompletion(CGui* gui, const CFixedWindow& window, const CSubUnitDefinition& type);
