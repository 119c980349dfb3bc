/*
 * Collects the position blocks of a layout in a table of its own and describes them in the order
 * of their names.
 */
#include "morvanelib/gui/layouttype.h"

#include <memory>

#include "morvanelib/gui/guitypedescription.h"
#include "morvanelib/gui/positiontype.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"

void CLayoutType::ReadField(CTokenReader& reader, int key)
{
    // A fresh position type is made for each block, and the table takes it over; one that cannot
    // be read or has no name is dropped there.
    if (key == kKeywordPositionType)
        m_positions.ReadType(reader, std::make_unique<CPositionType>(GetGraphics(), GetGui()));
    else
        CGuiType::ReadField(reader, key);
}

void CLayoutType::Describe(CGuiTypeDescription& description) const
{
    m_positions.Walk([&](const CGuiType& position) { description.Type(position); });
}
