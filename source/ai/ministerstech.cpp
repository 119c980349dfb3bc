#include <algorithm>

#include "source/ai/aisavedstate.h"
#include "source/ai/ministers.h"
#include "source/country/country.h"
#include "source/economy/technology.h"
#include "source/game/gamestate.h"
#include "source/units/subunit.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"

namespace
{

const CAIMinister::CTiming kTechTiming = {"TechMinister_Tick", 3, 17, {}};

constexpr float kUpgradeWeight = 1.0f;
constexpr float kOtherWeight = 0.2f;
constexpr float kNoSpread = 0.01f;

} // namespace

CAITechMinister::CAITechMinister(CKovAI& owner) : CAIMinister(owner, kTechTiming)
{
}

bool CAITechMinister::CanResearch(const CTechnology* technology) const
{
    const CCountry* country = GetCountry();
    return technology != nullptr && technology->IsValid() && country != nullptr &&
           technology->CanResearch(GetCountryTag()) && !country->GetResearchQueue().Contains(technology);
}

void CAITechMinister::SaveState(CSavedMinister& saved) const
{
    CAIMinister::SaveState(saved);
    saved.folderWeights = m_folderModifiers;
}

void CAITechMinister::RestoreState(const CSavedMinister& saved)
{
    CAIMinister::RestoreState(saved);
    if (saved.folderWeights.size() == GetFolderWeightCount())
        m_folderModifiers = saved.folderWeights;
    else
        m_folderModifiers.clear();
}

// Again at the first call of a month.
void CAITechMinister::BeforeCall(int previousDay)
{
    if (m_folderModifiers.empty() || GetCurrentGameState().GetDate().GetDayOfMonth() < previousDay)
        ComputeFolderModifiers();
}

void CAITechMinister::ComputeFolderModifiers()
{
    m_folderModifiers.assign(GetFolderWeightCount(), 0.0f);
    const CCountry* country = GetCountry();
    for (const auto* unit = country ? country->GetUnits().GetHead() : nullptr; unit; unit = unit->next) {
        for (const auto* sub = unit->value->GetSubUnitList().GetHead(); sub; sub = sub->next) {
            const CSubUnitDefinition& type = sub->value->GetDefinition();
            const float weight = std::max(static_cast<float>(type.GetCompletionSize().GetRaw()) / 1000.0f, 1.0f);
            for (const auto* node = type.GetTechnologies().GetHead(); node; node = node->next) {
                const CTechnologyFolder* folder = node->value->GetFolder();
                const auto index = folder ? static_cast<std::size_t>(folder->GetIndex()) : m_folderModifiers.size();
                if (index < m_folderModifiers.size())
                    m_folderModifiers[index] += weight * (node->value->CanUpgrade() ? kUpgradeWeight : kOtherWeight);
            }
        }
    }
    float sum = 0.0f;
    for (float entry : m_folderModifiers)
        sum += entry;
    for (float& entry : m_folderModifiers)
        entry = sum > -kNoSpread && sum < kNoSpread ? 1.0f : entry / sum;
}
