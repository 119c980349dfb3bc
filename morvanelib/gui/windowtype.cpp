/*
 * Reads a window description from tokens, with its own keys and the types nested in it. ReadField
 * sends a nested type to ReadChild, which files it in the child table and adds its name to the
 * list of its kind. Resolve runs on the finished type: it settles the children, fills unset keys
 * from the parent chain and then applies full screen. Describe writes out the same keys, lists and
 * children.
 */
#include "morvanelib/gui/windowtype.h"

#include "morvanelib/graphics/graphics.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guiresolve.h"
#include "morvanelib/gui/guitypefactory.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"

namespace
{

// Indexed by EWindowList, so the order must match it: entry 5, "scrollbars", names the list
// kWindowScrollbars. A new kind needs its place in both.
const char* const kListKeys[kWindowListCount] = {
    "buttons",    "multiSpriteButtons", "3dButtons", "textBoxes", "instantTextBoxes",
    "scrollbars", "editBoxes",          "icons",     "checkBoxes", "windows",
    "listBoxes",  "3dGuiObjects",       "overlappingElementsBoxes"};

} // namespace

const CGuiKey<CWindowType> CWindowType::kKeys[] = {
    {kKeywordPosition, "position", &CWindowType::m_position},
    {kKeywordSize, "size", &CWindowType::m_size},
    {kKeywordFullScreen, "fullScreen", &CWindowType::m_fullScreen},
    {kKeywordOrientation, "orientation", &CWindowType::m_orientation, kKeyOrientationNumber},
    {kKeywordMoveable, "moveable", &CWindowType::m_moveable},
    {kKeywordPriority, "priority", &CWindowType::m_priority},
    {kKeywordParent, "parent", &CWindowType::m_parent},
    {kKeywordBackground, "background", &CWindowType::m_background},
    {kKeywordVerticalScrollbar, "verticalScrollbar", &CWindowType::m_verticalScrollbar},
    {kKeywordHorizontalScrollbar, "horizontalScrollbar", &CWindowType::m_horizontalScrollbar},
    {kKeywordHorizontalBorder, "horizontalBorder", &CWindowType::m_horizontalBorder},
    {kKeywordVerticalBorder, "verticalBorder", &CWindowType::m_verticalBorder},
    {kKeywordUpsound, "upsound", &CWindowType::m_upsound},
    {kKeywordDownsound, "downsound", &CWindowType::m_downsound},
};

void CWindowType::ReadField(CTokenReader& reader, int key)
{
    if (ReadKey<CWindowType>(reader, key, kKeys))
        return;
    const CGuiTypeKind* kind = FindGuiTypeKind(key);
    // A kind with a negative list number has no list in a window; its key goes to the base like an
    // unknown one.
    if (kind != nullptr && kind->windowList >= 0)
        ReadChild(reader, key, kind->windowList);
    else
        CGuiType::ReadField(reader, key);
}

// The background is compared as it stands when the child has been read: a
// "background" key after its button leaves the button listed.
void CWindowType::ReadChild(CTokenReader& reader, int key, int list)
{
    // The lookup needs no null check here, since ReadField has already found a kind for this key.
    std::unique_ptr<CGuiType> child(FindGuiTypeKind(key)->create(GetGraphics(), GetGui()));
    const CGuiType* filed = ReadUnlistedChild(reader, std::move(child));
    // Null means no type was filed, so there is no name to list.
    if (filed == nullptr)
        return;
    // Only these two kinds can be the background. With background "back", a button "back" is filed
    // but not listed, while a text box "back" is listed as usual.
    const bool buttonKind = key == kKeywordGuiButtonType || key == kKeywordMultiSpriteButtonType;
    if (buttonKind && filed->GetName() == m_background)
        return;
    m_lists[list].AddTail(filed->GetName());
    m_allChildren.AddTail(filed->GetName());
}

CGuiType* CWindowType::ReadUnlistedChild(CTokenReader& reader, std::unique_ptr<CGuiType> child)
{
    // Set before the read, because the next call gives the child away.
    child->SetSourceFile(reader.GetFileName());
    return m_children.ReadType(reader, std::move(child));
}

void CWindowType::Describe(CGuiTypeDescription& description) const
{
    DescribeKeys<CWindowType>(description, kKeys);
    for (int list = 0; list < kWindowListCount; ++list)
    {
        // Empty lists are left out of the description, while "children" is passed on even when
        // empty.
        if (m_lists[list].GetSize() > 0)
            description.Names(kListKeys[list], m_lists[list]);
    }
    description.Names("children", m_allChildren);
    m_children.Walk([&](const CGuiType& child) { description.Type(child); });
}

bool CWindowType::InheritKeys(const CWindowType* from)
{
    // The single | makes every InheritKey call run. With || the first key still unset would end
    // the expression, and the keys after it would not be copied from this ancestor.
    return InheritKey(*this, from, &CWindowType::m_size) | InheritKey(*this, from, &CWindowType::m_position) |
           InheritKey(*this, from, &CWindowType::m_background) |
           InheritKey(*this, from, &CWindowType::m_verticalBorder) |
           InheritKey(*this, from, &CWindowType::m_horizontalBorder);
}

void CWindowType::Resolve(const CGuiTypeTable& table)
{
    ResolveNestedTypes(m_children);
    ResolveParentChain(*this, table);
    // Comes after the parent chain so that the screen size replaces a size read or inherited: on a
    // 1024 by 768 screen, a window given 300 by 200 ends as 1024 by 768. Without graphics the size
    // stays as it was.
    if (m_fullScreen && GetGraphics())
    {
        const auto [width, height] = GetGraphics()->GetScreenSize();
        m_size = {width, height};
    }
}

CFixedWindow* CWindowType::CreateWindow(CGraphics* graphics, CGui* gui, C3dObjectGroup* group, int referenceWidth,
                                        int referenceHeight, C2dObject* parent) const
{
    return new CFixedWindow(this, graphics, gui, group, referenceWidth, referenceHeight, parent);
}
