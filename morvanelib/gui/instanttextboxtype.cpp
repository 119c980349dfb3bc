#include "morvanelib/gui/instanttextboxtype.h"

#include "morvanelib/gui/orientation.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"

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
    if (!ReadKey<CInstantTextBoxType>(reader, key, kKeys))
        CGuiType::ReadField(reader, key);
}

void CInstantTextBoxType::Describe(CGuiTypeDescription& description) const
{
    DescribeKeys<CInstantTextBoxType>(description, kKeys);
}

void CInstantTextBoxType::Resolve(const CGuiTypeTable&)
{
    m_orientationNumber = ::GetOrientationNumber(m_orientation);
}
