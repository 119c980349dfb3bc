/*
 * Reads a scrollbar type from its token block and fills in what the block left unset from its
 * ancestors. Reading and describing both run off one key table, while button types nested in the
 * block are built here and kept in the type's own part table. Once the types are read, resolving
 * settles the nested parts first and the parent chain after them. Looking up a part by name then
 * tries this type's buttons and falls back to those of its direct parent.
 */
#include "morvanelib/gui/scrollbartype.h"

#include <memory>

#include "morvanelib/gui/buttontype.h"
#include "morvanelib/gui/gui.h"
#include "morvanelib/gui/guiresolve.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"

// Inheritance does not run off this table. InheritKeys names its members one by one, so a new
// inheritable key needs an entry in both places.
const CGuiKey<CScrollbarType> CScrollbarType::kKeys[] = {
    {kKeywordParent, "parent", &CScrollbarType::m_parent},
    {kKeywordPosition, "position", &CScrollbarType::m_position},
    {kKeywordSize, "size", &CScrollbarType::m_size},
    {kKeywordBorderSize, "borderSize", &CScrollbarType::m_borderSize},
    {kKeywordLeftButton, "leftButton", &CScrollbarType::m_leftButton},
    {kKeywordRightButton, "rightButton", &CScrollbarType::m_rightButton},
    {kKeywordSlider, "slider", &CScrollbarType::m_slider},
    {kKeywordTrack, "track", &CScrollbarType::m_track},
    {kKeywordPriority, "priority", &CScrollbarType::m_priority},
    {kKeywordMaxValue, "maxValue", &CScrollbarType::m_maxValue},
    {kKeywordMinValue, "minValue", &CScrollbarType::m_minValue},
    {kKeywordStepSize, "stepSize", &CScrollbarType::m_stepSize},
    {kKeywordStartValue, "startValue", &CScrollbarType::m_startValue},
    {kKeywordHorizontal, "horizontal", &CScrollbarType::m_horizontal},
    {kKeywordLockable, "lockable", &CScrollbarType::m_lockable},
    {kKeywordDrag, "drag", &CScrollbarType::m_drag},
};

void CScrollbarType::ReadField(CTokenReader& reader, int key)
{
    // The table gets the first try at a key; what it does not take can open a nested button or go
    // on to the base class.
    if (ReadKey<CScrollbarType>(reader, key, kKeys))
        return;
    // The downcast holds because Create builds a CButtonType for this key. The new part is in a
    // unique_ptr before ReadType takes it over.
    if (key == kKeywordGuiButtonType)
        m_parts.ReadType(reader, std::unique_ptr<CGuiType>(static_cast<CGuiType*>(Create(reader, key))));
    else
        CGuiType::ReadField(reader, key);
}

CPersistent* CScrollbarType::Create(CTokenReader& reader, int key)
{
    if (key != kKeywordGuiButtonType)
        return CFactory::Create(reader, key);
    return new CButtonType(GetGraphics(), GetGui());
}

void CScrollbarType::Describe(CGuiTypeDescription& description) const
{
    DescribeKeys<CScrollbarType>(description, kKeys);
    m_parts.Walk([&](const CGuiType& part) { description.Type(part); });
}

bool CScrollbarType::InheritKeys(const CScrollbarType* from)
{
    // The member starts at 0, which counts as set, so a block without the key keeps 0 and an
    // explicit -10 is needed to take the ancestor's direction.
    const auto noDirection = [](int horizontal) { return horizontal == -10; };
    // The single | makes every InheritKey run. With || the first key still unset would end the
    // expression and the later keys would not be copied. Lockable and drag are left out and stay
    // as this type's own block set them.
    return InheritKey(*this, from, &CScrollbarType::m_position) | InheritKey(*this, from, &CScrollbarType::m_size) |
           InheritKey(*this, from, &CScrollbarType::m_borderSize) |
           InheritKey(*this, from, &CScrollbarType::m_leftButton) |
           InheritKey(*this, from, &CScrollbarType::m_rightButton) |
           InheritKey(*this, from, &CScrollbarType::m_slider) | InheritKey(*this, from, &CScrollbarType::m_track) |
           InheritKey(*this, from, &CScrollbarType::m_priority) |
           InheritKey(*this, from, &CScrollbarType::m_maxValue) |
           InheritKey(*this, from, &CScrollbarType::m_minValue) |
           InheritKey(*this, from, &CScrollbarType::m_stepSize) |
           InheritKey(*this, from, &CScrollbarType::m_startValue) |
           InheritKey(*this, from, &CScrollbarType::m_horizontal, noDirection);
}

void CScrollbarType::Resolve(const CGuiTypeTable& table)
{
    ResolveNestedTypes(m_parts);
    ResolveParentChain(*this, table);
}

const CButtonType* CScrollbarType::FindPart(const CString& name) const
{
    // A part of that name that is not a button fails the cast too, so the search still goes on to
    // the parent.
    if (const auto* own = dynamic_cast<const CButtonType*>(m_parts.Find(name)))
        return own;
    const auto* parent = GetGui() ? dynamic_cast<const CScrollbarType*>(GetGui()->FindType(m_parent)) : nullptr;
    // This asks the parent's own parts and not its FindPart, so the search ends one level up.
    return parent ? dynamic_cast<const CButtonType*>(parent->m_parts.Find(name)) : nullptr;
}
