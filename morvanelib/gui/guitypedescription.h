#pragma once

#include "morvanelib/core/list.h"
#include "morvanelib/core/point.h"
#include "morvanelib/core/string.h"

class CGuiType;

// The settings of GUI types as text, one key a line, nested types indented
// under their container: what the layout dump prints.
class CGuiTypeDescription
{
public:
    // A line with the type's class and name, then its keys one level deeper.
    void Type(const CGuiType& type);

    // A key and its value: texts quoted, flags as yes or no.
    void Key(const char* key, const CString& value);
    void Key(const char* key, int value);
    void Key(const char* key, float value);
    void Key(const char* key, bool value);
    void Key(const char* key, const CPoint<int>& value);
    void Key(const char* key, const float (&value)[3]);
    void Names(const char* key, const CList<CString>& names);
    // A line of its own for a record nested in the type, its keys under it.
    void Begin(const char* record);
    void End();

    const CString& GetText() const { return m_text; }

private:
    void Line(const CString& line);

    CString m_text;
    int m_depth = 0;
};

class CGuiTypeTable;

// Every type the table's names find, in the order of their names.
CString DescribeTypes(const CGuiTypeTable& table);
