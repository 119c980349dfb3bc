/*
 * Reads the position keyword into m_position through one key table, shared with Describe, and
 * leaves a key the table lacks to CGuiType.
 */
#include "morvanelib/gui/positiontype.h"

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"

const CGuiKey<CPositionType> CPositionType::kKeys[] = {
    {kKeywordPosition, "position", &CPositionType::m_position},
};

void CPositionType::ReadField(CTokenReader& reader, int key)
{
    if (!ReadKey<CPositionType>(reader, key, kKeys))
        CGuiType::ReadField(reader, key);
}

void CPositionType::Describe(CGuiTypeDescription& description) const
{
    DescribeKeys<CPositionType>(description, kKeys);
}
