/*
 * Reads the values of layout keys into the fields of GUI types. ReadKey in the header finds a
 * key's table entry, and the type of the member it points to selects one of the ReadValue
 * overloads here. The entry's form matters only for texts and ints; the other overloads ignore it.
 */
#include "morvanelib/gui/guitype.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/graphics/alignment.h"
#include "morvanelib/gui/gui.h"
#include "morvanelib/gui/orientation.h"
#include "morvanelib/text/textdatabase.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"

void CGuiType::ReadField(CTokenReader& reader, int key)
{
    // Any other key must still have its value consumed, or the reader would take that value for
    // the next key.
    if (key == kKeywordName)
        reader.ReadString(m_name);
    else
        reader.SkipValue();
}

// An empty key stays empty.
void CGuiType::ReadValue(CTokenReader& reader, CString& value, EGuiKeyForm form) const
{
    reader.ReadString(value);
    // The field then holds the translated text and no longer the key.
    if (form == kKeyLocalised)
        value = Localise(value);
}

CString CGuiType::Localise(const CString& key) const
{
    if (key.IsEmpty())
        return key;
    // Needs a GUI for its text settings; only an empty key gets by without one.
    return GetText(CSourceLocation(__FILE__, __LINE__), key).GetString(m_gui->GetTextSettings());
}

void CGuiType::ReadValue(CTokenReader& reader, int& value, EGuiKeyForm form) const
{
    switch (form)
    {
    case kKeyAlignment:
        ReadAlignment(reader, value);
        break;
    case kKeyMirroredAlignment:
    {
        // The field is mirrored back before reading, so a value that ReadAlignment leaves alone
        // survives the second subtraction. With centre as 2, a stored 2 goes in as 0, and a left
        // read as 0 is stored as 2.
        int alignment = kAlignCentre - value;
        ReadAlignment(reader, alignment);
        value = kAlignCentre - alignment;
        break;
    }
    case kKeyOrientationNumber:
        ReadOrientationNumber(reader, value);
        break;
    default:
        reader.ReadInt(value);
    }
}

void CGuiType::ReadValue(CTokenReader& reader, short& value, EGuiKeyForm) const
{
    reader.ReadShort(value);
}

void CGuiType::ReadValue(CTokenReader& reader, float& value, EGuiKeyForm) const
{
    reader.ReadFloat(value);
}

void CGuiType::ReadValue(CTokenReader& reader, bool& value, EGuiKeyForm) const
{
    reader.ReadBool(value);
}

void CGuiType::ReadValue(CTokenReader& reader, CPoint<int>& value, EGuiKeyForm) const
{
    reader.ReadPoint(value.x, value.y);
}

void CGuiType::ReadValue(CTokenReader& reader, float (&value)[3], EGuiKeyForm) const
{
    reader.ReadFloat3(value[0], value[1], value[2]);
}
