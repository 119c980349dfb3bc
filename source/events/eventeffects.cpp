/*
 * Fires another event from within a running effect and words that effect for display. Execute
 * makes a new scope, lets the subclass set its target, takes FROM from the origin scope, then
 * looks up the event and fires it. A counter shared by the whole file, raised while a firing runs,
 * bounds how deep events can fire events on the call stack.
 */
#include "source/events/eventeffects.h"

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/text/internationalizedtext.h"
#include "source/country/countrytag.h"
#include "source/events/event.h"
#include "source/events/eventfiring.h"
#include "source/events/eventtext.h"
#include "source/script/eventscope.h"
#include "source/script/scripttext.h"

namespace
{

// The firings under way on the stack, and whether the bound was met since
// the outermost began.
int g_nestedFirings = 0;
bool g_boundReached = false;

class CNestedFiring
{
public:
    CNestedFiring() { ++g_nestedFirings; }
    ~CNestedFiring()
    {
        if (--g_nestedFirings == 0)
            g_boundReached = false;
    }
    CNestedFiring(const CNestedFiring&) = delete;
    CNestedFiring& operator=(const CNestedFiring&) = delete;
};

// Refuses a firing past the bound; the first refusal of a chain is logged.
bool MayFire(const CEvent& event)
{
    // Once the bound is met, shallower firings of the same chain are refused too. Otherwise an
    // event that fires itself twice could branch into 65,535 firings over 16 levels.
    if (g_boundReached)
        return false;
    if (g_nestedFirings < CEventEffect::kMaxNestedFirings)
        return true;
    g_boundReached = true;
    CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Event " << event.GetEventId() << " is fired more than "
                                              << CEventEffect::kMaxNestedFirings
                                              << " times within one firing; the chain stops\n";
    return false;
}

} // namespace

void CEventEffect::Execute(CEventScope& scope, int)
{
    CEventScope fired(scope.DrawInteger());
    if (!SetTarget(scope, fired))
        return;
    const CEventScope& origin = scope.GetThisScope();
    // The origin's country takes precedence as FROM; its province is used when it has no country.
    if (!origin.GetOwnCountry().IsNull())
        fired.SetFromCountry(origin.GetOwnCountry());
    else
        fired.SetFromProvince(origin.GetProvince());
    // The value is held in fixed point, so dividing by the scale gives the whole event id: if the
    // scale were 1000, 5012000 would mean event 5012.
    CEvent* event = LookupEvent(m_value / CFixedPoint::GetScale());
    if (event == nullptr || !MayFire(*event))
        return;
    // Raised after MayFire has compared the count and held until FireEvent returns, so effects run
    // inside it see the greater depth.
    const CNestedFiring nested;
    FireEvent(*event, fired);
}

CString CEventEffect::GetDescription(CEventScope& scope, const CString&, int)
{
    CInternationalizedText text = GetScriptTemplate("SPAWN_EVENT");
    if (const CEvent* event = LookupEvent(m_value / CFixedPoint::GetScale())) {
        // The title is written in a copy, so changing FROM leaves the caller's scope alone.
        CEventScope titled(scope);
        PrepareTitleScope(titled);
        text.AddString("WHICH", FormatEventText(titled, event->GetTitle(), kNullCountryTag));
    }
    return RenderScriptText(text);
}

bool CCountryEventEffect::SetTarget(const CEventScope& scope, CEventScope& fired) const
{
    fired.SetCountry(scope.GetOwnCountry());
    return !scope.GetOwnCountry().IsNull();
}

void CCountryEventEffect::PrepareTitleScope(CEventScope& scope) const
{
    scope.SetFromCountry(scope.GetCountry());
}

bool CProvinceEventEffect::SetTarget(const CEventScope& scope, CEventScope& fired) const
{
    // No country is set here, so GetEventCountry falls back on the province's owner.
    fired.SetProvince(scope.GetProvince());
    return FindScopeProvince(scope.GetProvince()) != nullptr;
}
