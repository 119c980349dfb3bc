/*
 * Maps layout keywords to the GUI type classes that represent them. One constant table lists for
 * each keyword whether it may stand at top level, a window slot or -1, and a function that creates
 * the type. FindGuiTypeKind searches that table for any caller, while the factory's Create uses it
 * for top-level blocks only. A new kind of block needs a row in the table and a class that can be
 * built from the graphics and GUI pointers.
 */
#include "morvanelib/gui/guitypefactory.h"

#include "morvanelib/gui/3dbuttontype.h"
#include "morvanelib/gui/buttontype.h"
#include "morvanelib/gui/dropdownmenutype.h"
#include "morvanelib/gui/editboxtype.h"
#include "morvanelib/gui/icontype.h"
#include "morvanelib/gui/instanttextboxtype.h"
#include "morvanelib/gui/layouttype.h"
#include "morvanelib/gui/listboxtype.h"
#include "morvanelib/gui/overlappingelementsboxtype.h"
#include "morvanelib/gui/positiontype.h"
#include "morvanelib/gui/radiobuttongrouptype.h"
#include "morvanelib/gui/scrollbargrouptype.h"
#include "morvanelib/gui/scrollbartype.h"
#include "morvanelib/gui/textboxtype.h"
#include "morvanelib/gui/threedguitype.h"
#include "morvanelib/gui/windowtype.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"

namespace
{

// Gives every class a creator with the same signature, so that the table can hold plain function
// pointers. Several keywords may share one: the three sprite button keywords all make a
// CButtonType and differ only in their flag and slot.
template <class T>
CGuiType* Make(CGraphics* graphics, CGui* gui)
{
    return new T(graphics, gui);
}

// The game's dialog window type ("kovdialogtype") is made by the game's
// manager.
const CGuiTypeKind kKinds[] = {
    {kKeywordGuiButtonType, true, kWindowButtons, Make<CButtonType>},
    {kKeywordCheckboxType, false, kWindowCheckBoxes, Make<CButtonType>},
    {kKeywordMultiSpriteButtonType, false, kWindowMultiSpriteButtons, Make<CButtonType>},
    {kKeyword3dButtonType, true, kWindow3dButtons, Make<C3dButtonType>},
    {kKeywordIconType, true, kWindowIcons, Make<CIconType>},
    {kKeywordTextBoxType, true, kWindowTextBoxes, Make<CTextBoxType>},
    {kKeywordInstantTextBoxType, true, kWindowInstantTextBoxes, Make<CInstantTextBoxType>},
    {kKeywordThreeDguiType, false, kWindow3dGuiObjects, Make<CThreeDGuiType>},
    {kKeywordScrollbarType, true, kWindowScrollbars, Make<CScrollbarType>},
    {kKeywordScrollbargroupType, true, -1, Make<CScrollbarGroupType>},
    {kKeywordRadioButtonGroupType, true, -1, Make<CRadioButtonGroupType>},
    {kKeywordListBoxType, true, kWindowListBoxes, Make<CListBoxType>},
    {kKeywordEditBoxType, true, kWindowEditBoxes, Make<CEditBoxType>},
    {kKeywordDropDownMenuType, true, -1, Make<CDropDownMenuType>},
    {kKeywordOverlappingElementsBoxType, false, kWindowOverlappingElementsBoxes,
     Make<COverlappingElementsBoxType>},
    {kKeywordWindowType, true, kWindowWindows, Make<CWindowType>},
    {kKeywordPositionType, true, -1, Make<CPositionType>},
    {kKeywordLayout, true, -1, Make<CLayoutType>},
};

} // namespace

const CGuiTypeKind* FindGuiTypeKind(int keyword)
{
    for (const CGuiTypeKind& kind : kKinds)
    {
        // The first match wins, so a second row with the same keyword would never be reached. The
        // pointer returned leads into the constant table and stays valid.
        if (kind.keyword == keyword)
            return &kind;
    }
    return nullptr;
}

CPersistent* CGuiTypeFactory::Create(CTokenReader& reader, int key)
{
    const CGuiTypeKind* kind = FindGuiTypeKind(key);
    // A listed kind that is not top level is treated here like an unknown keyword and left to the
    // base factory. The checkbox keyword, for example, is found but its flag is false, so no
    // CButtonType is made.
    if (kind == nullptr || !kind->topLevel)
        return CFactory::Create(reader, key);
    CGuiType* type = kind->create(m_graphics, m_gui);
    // Recorded here because the reader knows the file name; messages about the type's parent chain
    // quote it later.
    type->SetSourceFile(reader.GetFileName());
    return type;
}
