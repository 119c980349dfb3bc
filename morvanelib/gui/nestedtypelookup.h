#pragma once

class CGuiType;
class CGuiTypeTable;
class CString;

// The type of that name nested in a window of the table, or in a window
// nested in one, depth first, the windows in the order of their names; null
// when none has it. Some kinds of type stand only inside windows.
const CGuiType* FindTypeInWindows(const CGuiTypeTable& table, const CString& name);
