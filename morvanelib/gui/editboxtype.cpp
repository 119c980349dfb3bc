/*
 * Reads the fields of an edit box type by the kKeys table and builds CEditBox widgets from them.
 * ReadField fills the members from the tokens, Resolve turns the orientation word into its number,
 * and CreateWidget copies the results into the settings. Resolve has to run before CreateWidget,
 * or the number is still its initial 0.
 */
#include "morvanelib/gui/editboxtype.h"

#include "morvanelib/gui/editbox.h"
#include "morvanelib/gui/orientation.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"

const CGuiKey<CEditBoxType> CEditBoxType::kKeys[] = {
    {kKeywordPosition, "position", &CEditBoxType::m_position},
    {kKeywordSize, "size", &CEditBoxType::m_size},
    {kKeywordOrientation, "orientation", &CEditBoxType::m_orientation},
    {kKeywordFont, "font", &CEditBoxType::m_font},
    {kKeywordText, "text", &CEditBoxType::m_text, kKeyLocalised},
    {kKeywordBorderSize, "borderSize", &CEditBoxType::m_borderSize},
    {kKeywordTextureFile, "textureFile", &CEditBoxType::m_textureFile},
};

void CEditBoxType::ReadField(CTokenReader& reader, int key)
{
    // The box's own keys are tried first; a key that is not in kKeys goes to the base type.
    if (!ReadKey<CEditBoxType>(reader, key, kKeys))
        CGuiType::ReadField(reader, key);
}

void CEditBoxType::Describe(CGuiTypeDescription& description) const
{
    DescribeKeys<CEditBoxType>(description, kKeys);
}

void CEditBoxType::Resolve(const CGuiTypeTable&)
{
    m_orientationNumber = ::GetOrientationNumber(m_orientation);
}

// Position and size are narrowed to 16 bits here, and the new widget goes to the caller as a raw
// pointer.
CEditBox* CEditBoxType::CreateWidget(C2dObject* parent, int referenceWidth, int referenceHeight) const
{
    CEditBoxSettings settings;
    settings.textureFile = m_textureFile;
    settings.fontName = m_font;
    settings.border = m_borderSize;
    settings.position = {static_cast<short>(m_position.x), static_cast<short>(m_position.y)};
    settings.text = m_text;
    settings.typeName = GetName();
    settings.size = {static_cast<std::uint16_t>(m_size.x), static_cast<std::uint16_t>(m_size.y)};
    settings.parent = parent;
    settings.orientation = m_orientationNumber;
    settings.reference = {referenceWidth, referenceHeight};
    return new CEditBox(this, GetGraphics(), GetGui(), settings);
}
