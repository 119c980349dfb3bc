#include "morvanelib/gui/listboxtype.h"

#include <algorithm>
#include <iterator>
#include <variant>

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"

namespace {

template <class T>
void CopyMember(T& to, const T& from)
{
    to = from;
}

void CopyMember(float (&to)[3], const float (&from)[3])
{
    std::copy(std::begin(from), std::end(from), std::begin(to));
}

} // namespace

const CGuiKey<CListBoxType> CListBoxType::kKeys[] = {
    {kKeywordOrientation, "orientation", &CListBoxType::m_orientation},
    {kKeywordParent, "parent", &CListBoxType::m_parent},
    {kKeywordBackground, "background", &CListBoxType::m_background},
    {kKeywordDropDown, "dropDown", &CListBoxType::m_dropDown},
    {kKeywordHeading, "heading", &CListBoxType::m_heading},
    {kKeywordPosition, "position", &CListBoxType::m_position},
    {kKeywordOffset, "offset", &CListBoxType::m_offset},
    {kKeywordSize, "size", &CListBoxType::m_size},
    {kKeywordBorderSize, "borderSize", &CListBoxType::m_borderSize},
    {kKeywordPriority, "priority", &CListBoxType::m_priority},
    {kKeywordStep, "step", &CListBoxType::m_step},
    {kKeywordSpacing, "spacing", &CListBoxType::m_step},
    {kKeywordHorizontal, "horizontal", &CListBoxType::m_horizontal},
    {kKeywordScrollbarType, "scrollbarType", &CListBoxType::m_scrollbarType},
    {kKeywordMembername, "membername", &CListBoxType::m_memberName},
    {kKeywordAllwaystransparent, "allwaystransparent", &CListBoxType::m_alwaysTransparent},
};

const int CListBoxType::kInheritedKeys[] = {kKeywordSize,  kKeywordPosition,   kKeywordBackground,
                                            kKeywordStep,  kKeywordBorderSize, kKeywordOrientation};

void CListBoxType::ReadField(CTokenReader& reader, int key)
{
    if (ReadKey<CListBoxType>(reader, key, kKeys))
        m_setKeys.push_back(key);
    else
        CGuiType::ReadField(reader, key);
}

bool CListBoxType::IsSetByOwnBlock(int key) const
{
    return std::find(m_setKeys.begin(), m_setKeys.end(), key) != m_setKeys.end();
}

void CListBoxType::ApplyParent(const CGuiType& parent)
{
    const auto* listBoxParent = dynamic_cast<const CListBoxType*>(&parent);
    if (listBoxParent == nullptr || listBoxParent == this)
        return;
    for (int key : kInheritedKeys) {
        if (IsSetByOwnBlock(key) || listBoxParent->GetMemberByKeyword(key) == nullptr)
            continue;
        const auto entry = std::find_if(std::begin(kKeys), std::end(kKeys),
                                        [key](const CGuiKey<CListBoxType>& k) { return k.keyword == key; });
        std::visit([&](auto member) { CopyMember(this->*member, listBoxParent->*member); }, entry->member);
    }
}

const void* CListBoxType::GetMemberByKeyword(int key) const
{
    return const_cast<CListBoxType*>(this)->GetMemberByKeyword(key);
}

void* CListBoxType::GetMemberByKeyword(int key)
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

void CListBoxType::Describe(CGuiTypeDescription& description) const
{
    DescribeKeys<CListBoxType>(description, kKeys);
}
