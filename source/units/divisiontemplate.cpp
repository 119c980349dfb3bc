#include "source/units/divisiontemplate.h"

CDivisionTemplate& CDivisionTemplate::operator=(const CDivisionTemplate& other)
{
    if (!other.m_name.IsEmpty())
        m_name = other.m_name;
    CRawBlock::operator=(other);
    return *this;
}
