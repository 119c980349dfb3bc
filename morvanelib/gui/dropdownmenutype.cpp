#include "morvanelib/gui/dropdownmenutype.h"

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"

const CGuiKey<CDropDownMenuType> CDropDownMenuType::kKeys[] = {
    {kKeywordParent, "parent", &CDropDownMenuType::m_parent},
    {kKeywordPosition, "position", &CDropDownMenuType::m_position},
    {kKeywordOrientation, "orientation", &CDropDownMenuType::m_orientation},
    {kKeywordDropDown, "dropDown", &CDropDownMenuType::m_dropDown},
    {kKeywordHeading, "heading", &CDropDownMenuType::m_heading},
    {kKeywordPriority, "priority", &CDropDownMenuType::m_priority},
};

void CDropDownMenuType::ReadField(CTokenReader& reader, int key)
{
    if (!ReadKey<CDropDownMenuType>(reader, key, kKeys))
        CGuiType::ReadField(reader, key);
}

void CDropDownMenuType::Describe(CGuiTypeDescription& description) const
{
    DescribeKeys<CDropDownMenuType>(description, kKeys);
}
