#include "source/diplomacy/diplomacydefines.h"

#include "source/config/defines.h"

CFixedPoint GetDiplomacyDefine(int index)
{
    return GetDefines()->GetDiplomacy(index);
}

CString TwoDecimals(CFixedPoint value)
{
    return CString::FromFixedPointDecimals(value, 2);
}
