/*
 * Reads and describes a drop-down menu type through one key table, so a row added to kKeys serves
 * both ReadField and Describe. Resolve then settles the parent chain and the orientation number.
 */
#include "morvanelib/gui/dropdownmenutype.h"

#include "morvanelib/gui/guiresolve.h"
#include "morvanelib/gui/orientation.h"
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

bool CDropDownMenuType::InheritKeys(const CDropDownMenuType* from)
{
    // The single | is deliberate: || would stop at the first key still unset and leave the later
    // ones uncopied.
    return InheritKey(*this, from, &CDropDownMenuType::m_position) |
           InheritKey(*this, from, &CDropDownMenuType::m_size) |
           InheritKey(*this, from, &CDropDownMenuType::m_background);
}

void CDropDownMenuType::Resolve(const CGuiTypeTable& table)
{
    ResolveParentChain(*this, table);
    // InheritKeys does not copy the orientation, so a type that gives none gets the number of its
    // default, UPPER_LEFT.
    m_orientationNumber = ::GetOrientationNumber(m_orientation);
}
