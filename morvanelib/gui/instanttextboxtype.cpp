/*
 * Reads the layout keys of an instant text box through a key table and builds the widget from
 * them. The order is reading, then Resolve, which turns the orientation word into a number, then
 * CreateWidget, which copies the values into the settings.
 */
#include "morvanelib/gui/instanttextboxtype.h"

#include "morvanelib/gui/instanttextbox.h"
#include "morvanelib/gui/orientation.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"

// The orientation is read as a word into a string here; CIconType reads its own straight into a
// number. "text" and "format" carry flags for localised text and for an alignment.
const CGuiKey<CInstantTextBoxType> CInstantTextBoxType::kKeys[] = {
    {kKeywordPosition, "position", &CInstantTextBoxType::m_position},
    {kKeywordOrientation, "orientation", &CInstantTextBoxType::m_orientation},
    {kKeywordFont, "font", &CInstantTextBoxType::m_font},
    {kKeywordText, "text", &CInstantTextBoxType::m_text, kKeyLocalised},
    {kKeywordFormat, "format", &CInstantTextBoxType::m_format, kKeyAlignment},
    {kKeywordBorderSize, "borderSize", &CInstantTextBoxType::m_borderSize},
    {kKeywordMaxWidth, "maxWidth", &CInstantTextBoxType::m_maxWidth},
    {kKeywordMaxHeight, "maxHeight", &CInstantTextBoxType::m_maxHeight},
    {kKeywordFixedsize, "fixedsize", &CInstantTextBoxType::m_fixedSize},
    {kKeywordAllwaystransparent, "allwaystransparent", &CInstantTextBoxType::m_alwaysTransparent},
};

void CInstantTextBoxType::ReadField(CTokenReader& reader, int key)
{
    // A key the table does not know is passed to the base class.
    if (!ReadKey<CInstantTextBoxType>(reader, key, kKeys))
        CGuiType::ReadField(reader, key);
}

void CInstantTextBoxType::Describe(CGuiTypeDescription& description) const
{
    DescribeKeys<CInstantTextBoxType>(description, kKeys);
}

void CInstantTextBoxType::Resolve(const CGuiTypeTable&)
{
    // The leading :: is needed: inside the class the plain name finds the member
    // GetOrientationNumber, which takes no argument and hides the free function.
    m_orientationNumber = ::GetOrientationNumber(m_orientation);
}

CInstantTextBox* CInstantTextBoxType::CreateWidget(C2dObject* parent, int referenceWidth, int referenceHeight) const
{
    CInstantTextBoxSettings settings;
    settings.parent = parent;
    settings.text = m_text;
    settings.fontName = m_font;
    settings.position = m_position;
    settings.maxWidth = m_maxWidth;
    settings.maxHeight = m_maxHeight;
    settings.border = m_borderSize;
    settings.format = m_format;
    // Still 0 if Resolve has not run, whatever word the layout gave.
    settings.orientation = m_orientationNumber;
    settings.parentSize = {referenceWidth, referenceHeight};
    settings.fixedSize = m_fixedSize;
    settings.alwaysTransparent = m_alwaysTransparent;
    // The new box keeps a pointer to this type, and a null parent puts its text at the graphics
    // root.
    return new CInstantTextBox(this, GetGraphics(), GetGui(), settings);
}
