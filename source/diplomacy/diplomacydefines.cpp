/*
 * Gives the diplomacy actions one place to look up their defines and format numbers for their
 * texts; the define is looked up on every call, so no value is cached here.
 */
#include "source/diplomacy/diplomacydefines.h"

#include "morvanelib/core/sourcelocation.h"
#include "source/common/localisedtext.h"
#include "source/config/defines.h"

CFixedPoint GetDiplomacyDefine(int index)
{
    return GetDefines()->GetDiplomacy(index);
}

CString TwoDecimals(CFixedPoint value)
{
    return CString::FromFixedPointDecimals(value, 2);
}

CString NeutralityLimitText(const char* key, CFixedPoint neutrality, CFixedPoint limit)
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key,
                            {{"VAL", TwoDecimals(neutrality)}, {"LIM", CString::FromFixedPoint(limit)}});
}
