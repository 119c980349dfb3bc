#include "source/events/eventeffects.h"

#include "source/events/event.h"
#include "source/events/eventfiring.h"
#include "source/script/eventscope.h"

void CCountryEventEffect::Execute(CEventScope& scope, int)
{
    CEvent* event = LookupEvent(m_value / CFixedPoint::GetScale());
    if (event == nullptr || scope.GetOwnCountry().IsNull())
        return;
    CEventScope fired(scope.DrawInteger());
    fired.SetCountry(scope.GetOwnCountry());
    fired.SetFromCountry(scope.GetThisScope().GetOwnCountry());
    fired.SetFromProvince(scope.GetThisScope().GetProvince());
    FireEvent(*event, fired);
}
