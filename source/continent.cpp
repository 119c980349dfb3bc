/*
 * Reads a province group as a plain list of numbers and looks up a continent's localised name
 * once, on construction.
 */
#include "source/continent.h"

#include "morvanelib/tokenreader.h"
#include "source/localisedtext.h"
#include "morvanelib/sourcelocation.h"

void CProvinceGroup::Read(CTokenReader& reader)
{
    reader.ReadIntList(*this);
}

CContinent::CContinent(const CString& name)
    : m_name(name), m_localisedName(GetLocalisedText(CSourceLocation(__FILE__, __LINE__), name))
{
}
