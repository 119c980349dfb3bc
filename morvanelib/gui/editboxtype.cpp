#include "morvanelib/gui/editboxtype.h"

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
