/*
 * Builds an indented text dump of GUI types. Type writes a heading and lets the type describe
 * itself through the same object, so nested types come back into Type one level deeper. Every
 * entry ends in Line, which turns the shared depth into indentation.
 */
#include "morvanelib/gui/guitypedescription.h"

#include "morvanelib/gui/guitype.h"
#include "morvanelib/gui/guitypetable.h"

namespace
{

CString Quoted(const CString& text)
{
    return CString("\"") + text + CString("\"");
}

} // namespace

void CGuiTypeDescription::Type(const CGuiType& type)
{
    Line(CString(type.GetClassName()) + CString(" ") + Quoted(type.GetName()));
    // Raised only around Describe. A top-level type's heading has no indent and its keys two
    // spaces; a type nested in it has its heading at two and its keys at four.
    ++m_depth;
    type.Describe(*this);
    --m_depth;
}

void CGuiTypeDescription::Key(const char* key, const CString& value)
{
    Line(CString(key) + CString(" = ") + Quoted(value));
}

void CGuiTypeDescription::Key(const char* key, int value)
{
    Line(CString(key) + CString(" = ") + CString::FromInt(value));
}

void CGuiTypeDescription::Key(const char* key, float value)
{
    Line(CString(key) + CString(" = ") + CString::FromFloat(value));
}

// A plain char pointer given as the value would land here, since its conversion to bool is
// preferred to the one to CString. Texts must therefore be passed as CString.
void CGuiTypeDescription::Key(const char* key, bool value)
{
    Line(CString(key) + CString(value ? " = yes" : " = no"));
}

void CGuiTypeDescription::Key(const char* key, const CPoint<int>& value)
{
    Line(CString(key) + CString(" = ") + CString::FromInt(value.x) + CString(" ")
         + CString::FromInt(value.y));
}

void CGuiTypeDescription::Key(const char* key, const float (&value)[3])
{
    Line(CString(key) + CString(" = ") + CString::FromFloat(value[0]) + CString(" ")
         + CString::FromFloat(value[1]) + CString(" ") + CString::FromFloat(value[2]));
}

void CGuiTypeDescription::Names(const char* key, const CList<CString>& names)
{
    // An empty list still gives a line, ending at the equals sign.
    CString line = CString(key) + CString(" =");
    for (auto* node = names.GetHead(); node; node = node->next)
        line += CString(" ") + Quoted(node->value);
    Line(line);
}

void CGuiTypeDescription::Begin(const char* record)
{
    Line(CString(record));
    // Stays raised until End, so each Begin needs its End or all later lines are indented too far.
    ++m_depth;
}

void CGuiTypeDescription::End()
{
    --m_depth;
}

void CGuiTypeDescription::Line(const CString& line)
{
    for (int level = 0; level < m_depth; ++level)
        m_text += CString("  ");
    m_text += line + CString("\n");
}

CString DescribeTypes(const CGuiTypeTable& table)
{
    CGuiTypeDescription description;
    // One description serves all types, and each leaves the depth at 0 for the next.
    table.Walk([&](const CGuiType& type) { description.Type(type); });
    return description.GetText();
}
