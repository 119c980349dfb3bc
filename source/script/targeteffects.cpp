#include "source/script/targeteffects.h"

#include "morvanelib/tokens/keywordids.h"
#include "source/common/fieldreading.h"
#include "source/country/country.h"
#include "source/country/countrydatabase.h"
#include "source/script/eventscope.h"

void CMultipleTargetEffect::HandleToken(CTokenReader& reader, int key)
{
    if (key == kKeywordLimit)
        ReadBlockInto(reader, m_limit);
    else
        CEffect::HandleToken(reader, key);
}

void CAnyCountryEffect::ForEachTarget(const CEventScope& scope, CEventScope& copy, auto&& action)
{
    const int own = scope.GetOwnCountry().GetIndex();
    for (int index = 1; index < GetCountryDataBase().GetCount(); ++index) {
        const CCountry* country = GetCountryDataBase().GetCountry(index);
        if (index == own || country == nullptr || !country->Exists())
            continue;
        copy.SetCountry(CCountryTag::GetTagOfIndex(index));
        if (IsLimitMet(copy))
            action(copy);
    }
}

void CAnyCountryEffect::Execute(CEventScope& scope, int argument)
{
    CEventScope copy(scope);
    ForEachTarget(scope, copy, [&](CEventScope& target) { RunChildren(target, argument); });
}

CString CAnyCountryEffect::GetListDescription(CEventScope& scope, int depth, const CString& prefix, int index)
{
    CString text;
    CEventScope copy(scope);
    ForEachTarget(scope, copy, [&](CEventScope& target) {
        text += "(" + target.GetOwnCountry().GetName() + "): \n" +
                CEffect::GetListDescription(target, depth, prefix, index);
    });
    return text;
}
