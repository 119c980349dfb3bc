/*
 * Describes a sub-unit by whatever its own GetName returns, unchanged.
 */
#include "source/units/subunitdescription.h"

#include "source/units/subunit.h"

CString GetSubUnitDescriptionText(const CSubUnit& subUnit)
{
    return subUnit.GetName();
}
