/*
 * Reads a list box's keys from tokens, fills unset ones from its parent chain and turns the result
 * into a widget. One key table drives both reading and describing, so a key added there serves
 * both. Resolve has to run before CreateWidget if inherited values are to count, since
 * GetPlacement takes the fields as they stand.
 */
#include "morvanelib/gui/listboxtype.h"

#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/guiresolve.h"
#include "morvanelib/gui/orientation.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"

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

void CListBoxType::ReadField(CTokenReader& reader, int key)
{
    if (!ReadKey<CListBoxType>(reader, key, kKeys))
        CGuiType::ReadField(reader, key);
}

const void* CListBoxType::GetMemberByKeyword(int key) const
{
    // The cast picks the non-const overload; without it this method would call itself forever.
    return const_cast<CListBoxType*>(this)->GetMemberByKeyword(key);
}

// What the pointer refers to depends on the key: a CPoint of int for size, position and
// borderSize, a float for priority and a CString for the rest. The caller must cast to the
// matching type.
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

bool CListBoxType::InheritKeys(const CListBoxType* from)
{
    // The single | matters: every key is tried even after one is found still unset, where || would
    // stop there and leave the later keys uncopied.
    return InheritKey(*this, from, &CListBoxType::m_position) | InheritKey(*this, from, &CListBoxType::m_size) |
           InheritKey(*this, from, &CListBoxType::m_borderSize) |
           InheritKey(*this, from, &CListBoxType::m_background) |
           InheritKey(*this, from, &CListBoxType::m_orientation);
}

void CListBoxType::Resolve(const CGuiTypeTable& table)
{
    ResolveParentChain(*this, table);
}

int CListBoxType::GetOrientationNumber() const
{
    // The :: reaches the free function; the bare name would find this member, which takes no
    // argument.
    return ::GetOrientationNumber(m_orientation);
}

CListboxPlacement CListBoxType::GetPlacement() const
{
    CListboxPlacement placement;
    placement.background = m_background;
    // Coordinates are narrowed to short here, so they must lie within -32768 to 32767.
    placement.position = {static_cast<short>(m_position.x), static_cast<short>(m_position.y)};
    placement.size = {static_cast<short>(m_size.x), static_cast<short>(m_size.y)};
    placement.border = static_cast<short>(m_borderSize.x);
    placement.orientation = GetOrientationNumber();
    return placement;
}

CGuiListbox* CListBoxType::CreateWidget() const
{
    return new CGuiListbox(GetGraphics(), GetGui(), GetPlacement(), m_scrollbarType, this);
}
