#include "source/script/uniteffects.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/text/internationalizedtext.h"
#include "morvanelib/text/textdatabase.h"
#include "source/common/colourmark.h"
#include "source/config/settings.h"
#include "source/country/country.h"
#include "source/script/eventscope.h"
#include "source/units/leader.h"
#include "source/units/unit.h"

CLeader* CKillLeaderEffect::FindServing(const CEventScope& scope) const
{
    const int id = m_value / 1000;
    CLeader* leader = id > 0 ? FindLeader(static_cast<unsigned int>(id)) : nullptr;
    const CCountry* country = CountryOf(scope.GetOwnCountry());
    return leader && country && country->GetActiveLeaders().Contains(leader) ? leader : nullptr;
}

void CKillLeaderEffect::Execute(CEventScope& scope, int)
{
    CLeader* leader = FindServing(scope);
    if (!leader)
        return;
    CCountry* country = CountryOf(scope.GetOwnCountry());
    for (const auto* node = country->GetUnits().GetHead(); node; node = node->next) {
        if (node->value->GetLeader() == leader)
            node->value->SetLeader(GetNullLeader());
    }
    country->RemoveActiveLeader(leader);
}

CString CKillLeaderEffect::GetDescription(CEventScope& scope, const CString&, int)
{
    const CLeader* leader = FindServing(scope);
    if (!leader)
        return CString();
    CInternationalizedText text = GetText(CSourceLocation(__FILE__, __LINE__), "KILL_LEADER_EFFECT");
    text.AddString("NAME", CString(kColourNeutral) + leader->GetName() + kColourEnd);
    return text.GetString(GetSettings()->GetGuiBlock());
}
