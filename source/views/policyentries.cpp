/*
 * Shows occupation policies as button rows: one kind for an occupied country and the policy in
 * force there, the other for a policy on offer. Selecting the first opens the view's policy
 * selection for that country; selecting the second posts the change through the view and closes
 * the selection. Both read the policy in force through GetAppliedPolicy and keep no copy of it.
 */
#include "source/views/policyentries.h"

#include "morvanelib/gui/button.h"
#include "source/country/country.h"
#include "source/country/countrycommands.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/economy/occupation.h"
#include "source/game/gamestate.h"
#include "source/views/playercountry.h"
#include "source/views/politicsview.h"

namespace
{

const CCountryTag& Player()
{
    return GetCurrentGameState().GetPlayerCountry();
}

} // namespace

const COccupationPolicy& GetAppliedPolicy(const CCountryTag& country)
{
    const CCountry* player = GetPlayerCountryRecord();
    const CDiplomacyStatus* relation = player != nullptr ? player->GetRelation(country) : nullptr;
    const COccupationPolicy* policy = relation != nullptr ? relation->GetOccupationPolicy() : nullptr;
    // With no player country, relation or policy on it, the null policy stands in, so callers can
    // use the reference without a check.
    return policy != nullptr ? *policy : *GetNullOccupationPolicy();
}

CPolicyEntry::CPolicyEntry(CGui* gui, CPoliticsView& view, const CCountryTag& country)
    : CButtonRow(gui, "current_policy_entry", "select_button"), m_view(view), m_country(country)
{
    Update();
    ShowFlag("country_icon", country.GetIndex());
    SetText("country", country.GetName());
}

void CPolicyEntry::Update()
{
    SetText("which", GetAppliedPolicy(m_country).GetName());
}

void CPolicyEntry::Select()
{
    m_view.OpenPolicySelection(m_country);
}

CTextLine CPolicyEntry::GetTooltip(const CGuiObject* widget) const
{
    CTextLine line;
    if (!IsWidget(widget, "which") && !IsWidget(widget, "select_button"))
        return line;
    const COccupationPolicy& policy = GetAppliedPolicy(m_country);
    line.text = policy.GetDescription();
    line.second = policy.GetDescriptionText();
    return line;
}

CPossiblePolicyEntry::CPossiblePolicyEntry(CGui* gui, CPoliticsView& view, const CCountryTag& country,
                                           COccupationPolicy& policy)
    : CButtonRow(gui, "possible_Policy_entry", "select_button"), m_view(view), m_country(country), m_policy(&policy)
{
    SetText("name", policy.GetName());
    SetText("effect", policy.GetDescription());
    // Compares addresses, not names: the row is current only if its policy is the very object in
    // force.
    MarkCurrent(&GetAppliedPolicy(country) == &policy);
    // Tested once, when the row is built, and against the player's country rather than the
    // occupied one.
    if (GetButton() != nullptr && !policy.ValidFor(Player()))
        GetButton()->Disable();
}

void CPossiblePolicyEntry::Select()
{
    m_view.PostPolicyChange(m_country, *m_policy);
    m_view.ClosePolicySelection();
}

CTextLine CPossiblePolicyEntry::GetTooltip(const CGuiObject* widget) const
{
    CTextLine line;
    if (IsWidget(widget, "select_button"))
        line.text = m_policy->DescribeAllow(Player());
    return line;
}
