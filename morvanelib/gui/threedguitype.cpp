#include "morvanelib/gui/threedguitype.h"

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"

const CGuiKey<CThreeDGuiType> CThreeDGuiType::kKeys[] = {
    {kKeywordPosition, "position", &CThreeDGuiType::m_position},
    {kKeywordOrientation, "orientation", &CThreeDGuiType::m_orientation},
    {kKeywordSize, "size", &CThreeDGuiType::m_size},
};

void CThreeDGuiType::ReadField(CTokenReader& reader, int key)
{
    if (!ReadKey<CThreeDGuiType>(reader, key, kKeys))
        CGuiType::ReadField(reader, key);
}

void CThreeDGuiType::Describe(CGuiTypeDescription& description) const
{
    DescribeKeys<CThreeDGuiType>(description, kKeys);
}
