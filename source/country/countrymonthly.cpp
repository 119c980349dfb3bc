#include <algorithm>
#include <utility>
#include <vector>

#include "morvanelib/core/sourcelocation.h"
#include "source/app/messagehandler.h"
#include "source/common/localisedtext.h"
#include "source/config/defineindex.h"
#include "source/config/defines.h"
#include "source/country/country.h"
#include "source/economy/technologystatus.h"
#include "source/game/gamestate.h"
#include "source/modifiers/modifierdatabase.h"
#include "source/modifiers/modifiertype.h"

namespace
{

constexpr int kReinforcementSlider = 3;
constexpr int kUpgradeSlider = 4;
constexpr float kSliderDecayWeight = 0.01f;

} // namespace

// Later steps read what earlier steps wrote, so the order is fixed.
void CCountry::MonthlyUpdate()
{
    CCurrentGameState& state = GetCurrentGameState();
    m_spiesCaught = 0;
    if (state.IsInPlay())
        DecayAbilities();
    UpdateRemoveFow();
    m_nukes += m_technology->GetValue(kTechNuclearProduction);
    UpdateTriggeredModifiers();
    UpdateGlobalModifier();
    RebuildRules();
    UpdateMaxManpower();
    UpdateBlockadeRatio();
    GrowManpower(GetMonthlyManpower());
    UpdateWarExhaustion();
    DriftRelations(state);
    UpdatePartyPopularity();
    m_organization.ClearCauses();
    m_popularity.ClearCauses();
}

// Practical experience fades, less so while the upgrade and reinforcement
// sliders keep the army in practice; a positive decay define changes nothing.
void CCountry::DecayAbilities()
{
    if (m_abilities.GetSize() == 0)
        return;
    const CFixedPoint weight(kSliderDecayWeight);
    const CFixedPoint practice = GetProductionSlider(kUpgradeSlider) * weight +
                                 GetProductionSlider(kReinforcementSlider) * weight;
    const CFixedPoint baseDecay = GetDefines()->GetCountry(kCountryBaseTechDecay);
    for (int index = 0; index < m_abilities.GetSize(); ++index) {
        const CFixedPoint ministers = CFixedPoint::FromRawSaturated(m_categoryValues.GetAt(index));
        const CFixedPoint decay = (CFixedPoint(1) + ministers) * baseDecay;
        const CFixedPoint loss = std::min(decay * (CFixedPoint(1) - practice), CFixedPoint());
        m_abilities.SetAt(index, m_abilities.GetAt(index) * (CFixedPoint(1) + loss));
    }
}

// Up to the ceiling; manpower above it is never cut.
void CCountry::GrowManpower(CFixedPoint gain)
{
    const CFixedPoint growth = std::min(gain, m_maxManpower - m_manpower);
    if (growth > CFixedPoint())
        m_manpower += growth;
}

// In peace the month's war exhaustion turns into neutrality.
void CCountry::UpdateWarExhaustion()
{
    if (m_tag.IsRebelTag()) {
        m_warExhaustion = CFixedPoint();
        return;
    }
    const CFixedPoint exhaustion = m_warExhaustion + m_globalModifier.GetValue(kModifierWarExhaustion);
    const CFixedPoint cap = m_globalModifier.GetValue(kModifierMaxWarExhaustion);
    m_warExhaustion = std::min(std::max(exhaustion, CFixedPoint()), cap);
    if (!m_atWar && m_warExhaustion > CFixedPoint()) {
        ChangeNeutrality(m_warExhaustion, false);
        m_warExhaustion = CFixedPoint();
    }
}

// Half of each month's drift, truncated toward zero, towards every country
// with land.
void CCountry::DriftRelations(const CCurrentGameState& state)
{
    for (int index = 0; index < state.GetNumCountries(); ++index) {
        const CCountry* other = state.GetCountryByIndex(index);
        if (other == nullptr || !other->Exists())
            continue;
        ChangeRelation(other->m_tag, CFixedPoint::FromRawSaturated(GetRelationDrift(index).GetRaw() / 2));
    }
}

// New modifiers first, in database order, then those that stopped holding;
// only the local player hears of either.
void CCountry::UpdateTriggeredModifiers()
{
    const bool local = GetCurrentGameState().GetPlayerCountry() == m_tag;
    const CTriggeredModifierDataBase& modifiers = GetTriggeredModifierDataBase();
    for (int index = 0; index < modifiers.GetSize(); ++index) {
        CTriggeredModifier* modifier = modifiers.GetAt(index);
        if (!modifier->IsActive(m_tag) || m_triggeredModifiers.Contains(modifier))
            continue;
        if (local)
            ShowTriggeredModifierMessage("TRIGMOD", *modifier);
        m_triggeredModifiers.AddTail(modifier);
    }
    m_triggeredModifiers.BeginWalk();
    for (auto* node = m_triggeredModifiers.GetHead(); node; node = node->next) {
        if (node->deleted || node->value->IsActive(m_tag))
            continue;
        if (local)
            ShowTriggeredModifierMessage("TRIGMODLOST", *node->value);
        m_triggeredModifiers.RemoveNode(node);
    }
    m_triggeredModifiers.RemoveMarked();
}

// From the government, with the modifier's name and value lines; a new
// modifier also explains itself.
void CCountry::ShowTriggeredModifierMessage(const CString& type, const CTriggeredModifier& modifier)
{
    std::vector<std::pair<CString, CString>> variables;
    for (const auto* node = GetTextVariables().GetHead(); node; node = node->next)
        variables.push_back(node->value);
    variables.emplace_back("MESSENGER", GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "MESSAGE_HEAD_GOV"));
    variables.emplace_back("NAME", modifier.GetName());
    variables.emplace_back("EFFECT", modifier.GetDescription());
    if (type == "TRIGMOD")
        variables.emplace_back("EXPLANATION", modifier.GetDescriptionText());
    CMessageHandler::GetInstance().ShowMessageOfType(type, m_tag, CCountryTag(), variables);
}
