#include "morvanelib/gui/listboxtype.h"

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"

const CGuiKey<CListboxType> CListboxType::kKeys[] = {
    {kKeywordOrientation, "orientation", &CListboxType::m_orientation},
    {kKeywordParent, "parent", &CListboxType::m_parent},
    {kKeywordBackground, "background", &CListboxType::m_background},
    {kKeywordDropDown, "dropDown", &CListboxType::m_dropDown},
    {kKeywordHeading, "heading", &CListboxType::m_heading},
    {kKeywordPosition, "position", &CListboxType::m_position},
    {kKeywordOffset, "offset", &CListboxType::m_offset},
    {kKeywordSize, "size", &CListboxType::m_size},
    {kKeywordBorderSize, "borderSize", &CListboxType::m_borderSize},
    {kKeywordPriority, "priority", &CListboxType::m_priority},
    {kKeywordStep, "step", &CListboxType::m_step},
    {kKeywordSpacing, "spacing", &CListboxType::m_step},
    {kKeywordHorizontal, "horizontal", &CListboxType::m_horizontal},
    {kKeywordScrollbarType, "scrollbarType", &CListboxType::m_scrollbarType},
    {kKeywordMembername, "membername", &CListboxType::m_memberName},
    {kKeywordAllwaystransparent, "allwaystransparent", &CListboxType::m_alwaysTransparent},
};

void CListboxType::ReadField(CTokenReader& reader, int key)
{
    if (!ReadKey<CListboxType>(reader, key, kKeys))
        CGuiType::ReadField(reader, key);
}

void* CListboxType::GetMemberByKeyword(int key)
{
    switch (key)
    {
    case kKeywordSize:
        return &m_size;
    case kKeywordPosition:
        return &m_position;
    case kKeywordBorderSize:
        return &m_borderSize;
    case kKeywordParent:
        return &m_parent;
    case kKeywordPriority:
        return &m_priority;
    case kKeywordBackground:
        return &m_background;
    case kKeywordDropDown:
        return &m_dropDown;
    case kKeywordHeading:
        return &m_heading;
    case kKeywordOrientation:
        return &m_orientation;
    default:
        return nullptr;
    }
}

void CListboxType::Describe(CGuiTypeDescription& description) const
{
    DescribeKeys<CListboxType>(description, kKeys);
}
