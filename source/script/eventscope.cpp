#include "source/script/eventscope.h"

CEventScope::CEventScope(const CEventScope*, const CCountryTag& country) : m_country(country)
{
}
