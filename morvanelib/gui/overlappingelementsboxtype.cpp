/*
 * Connects the layout keywords to the type's fields and builds the widget from the values read.
 * One key table serves both ReadField and Describe, so an entry added there reaches both.
 */
#include "morvanelib/gui/overlappingelementsboxtype.h"

#include "morvanelib/gui/overlappingelementsbox.h"
#include "morvanelib/gui/standardlistboxitem.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"

// Orientation and format name a kind explicitly because, as int members, they could not otherwise
// be told from a plain number such as spacing.
const CGuiKey<COverlappingElementsBoxType> COverlappingElementsBoxType::kKeys[] = {
    {kKeywordPosition, "position", &COverlappingElementsBoxType::m_position},
    {kKeywordSize, "size", &COverlappingElementsBoxType::m_size},
    {kKeywordOrientation, "orientation", &COverlappingElementsBoxType::m_orientation, kKeyOrientationNumber},
    {kKeywordFormat, "format", &COverlappingElementsBoxType::m_format, kKeyMirroredAlignment},
    {kKeywordSpacing, "spacing", &COverlappingElementsBoxType::m_spacing},
    {kKeywordParent, "parent", &COverlappingElementsBoxType::m_parent},
};

void COverlappingElementsBoxType::ReadField(CTokenReader& reader, int key)
{
    // A key that is not in the table falls through to the base class.
    if (!ReadKey<COverlappingElementsBoxType>(reader, key, kKeys))
        CGuiType::ReadField(reader, key);
}

void COverlappingElementsBoxType::Describe(CGuiTypeDescription& description) const
{
    DescribeKeys<COverlappingElementsBoxType>(description, kKeys);
}

COverlappingElementsBox<CStandardlistboxItem>* COverlappingElementsBoxType::CreateWidget() const
{
    // The box keeps this type's address and asks it for the spacing at each layout, so the type
    // must outlive the box.
    return new COverlappingElementsBox<CStandardlistboxItem>(this, GetGraphics(), GetGui(), m_position, m_size,
                                                             m_orientation);
}
