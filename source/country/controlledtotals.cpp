/*
 * Sums the modifiers of the listed provinces only when the kept sum is stale and otherwise reuses
 * it.
 */
#include "source/country/controlledtotals.h"

#include "source/country/countrytag.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"

void CControlledTotals::AddTo(CModifier& national, const CList<int>& provinces, const CCountryTag& controller)
{
    if (m_stale)
        Rebuild(provinces, controller);
    national.AddSourcesSummedIn(m_sum);
}

void CControlledTotals::Rebuild(const CList<int>& provinces, const CCountryTag& controller)
{
    m_sum.Clear();
    bool marksReachUs = true;
    const CCurrentGameState& state = GetCurrentGameState();
    for (const auto* node = provinces.GetHead(); node; node = node->next) {
        const CProvince* province = state.GetProvince(node->value);
        // An id without a province is skipped and does not keep the sum stale.
        if (!province)
            continue;
        m_sum.AddSource(&province->GetModifiers());
        marksReachUs = marksReachUs && province->GetController().GetIndex() == controller.GetIndex();
    }
    // One province under another controller leaves the mark set, so the next AddTo sums again.
    m_stale = !marksReachUs;
}
