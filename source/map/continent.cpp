/*
 * Fills a province group's own list with the ids read, and fetches a continent's display text
 * once, at construction.
 */
#include "source/map/continent.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/common/localisedtext.h"

void CProvinceGroup::Read(CTokenReader& reader)
{
    reader.ReadIntList(*this);
}

CContinent::CContinent(const CString& name)
    : m_name(name), m_localisedName(GetLocalisedText(CSourceLocation(__FILE__, __LINE__), name))
{
}
