/*
 * Decides what the technology script may research and works out how strongly the country's units
 * lean on each technology folder. BeforeCall refreshes the weights ahead of the Lua call, so the
 * script finds them filled. An empty array means that they are still to be computed, which is also
 * how RestoreState asks for a new computation.
 */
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
    // The null test has to stay first, as the later ones use the pointer. A technology already in
    // the research queue is refused.
    return technology != nullptr && technology->IsValid() && country != nullptr &&
           technology->CanResearch(GetCountryTag()) && !country->GetResearchQueue().Contains(technology);
}

void CAITechMinister::SaveState(CSavedMinister& saved) const
{
    CAIMinister::SaveState(saved);
    saved.folderWeights.assign(m_folderModifiers.begin(), m_folderModifiers.end());
}

void CAITechMinister::RestoreState(const CSavedMinister& saved)
{
    CAIMinister::RestoreState(saved);
    m_folderModifiers.RemoveAll();
    // On any other count the array stays empty, and the next BeforeCall fills it.
    if (saved.folderWeights.size() == GetFolderWeightCount()) {
        for (float weight : saved.folderWeights)
            m_folderModifiers.Add(weight);
    }
}

// Again at the first call of a month.
void CAITechMinister::BeforeCall(int previousDay)
{
    // A day number below the previous one shows that the month has changed: after a call on the
    // 28th, one on the 2nd computes again. The initial -1 is below every day and never triggers
    // this.
    if (m_folderModifiers.GetSize() == 0 || GetCurrentGameState().GetDate().GetDayOfMonth() < previousDay)
        ComputeFolderModifiers();
}

void CAITechMinister::ComputeFolderModifiers()
{
    m_folderModifiers.RemoveAll();
    m_folderModifiers.SetSize(static_cast<int>(GetFolderWeightCount()), 0.0f);
    const CCountry* country = GetCountry();
    for (const auto* unit = country ? country->GetUnits().GetHead() : nullptr; unit; unit = unit->next) {
        for (const auto* sub = unit->value->GetSubUnitList().GetHead(); sub; sub = sub->next) {
            const CSubUnitDefinition& type = sub->value->GetDefinition();
            // A raw size of 3000 weighs 3, and anything under 1000 still weighs 1.
            const float weight = std::max(static_cast<float>(type.GetCompletionSize().GetRaw()) / 1000.0f, 1.0f);
            for (const auto* node = type.GetTechnologies().GetHead(); node; node = node->next) {
                const CTechnologyFolder* folder = node->value->GetFolder();
                // A technology without a folder gets an index just past the end, which the range
                // check below skips.
                const int index = folder ? folder->GetIndex() : m_folderModifiers.GetSize();
                // A sub-unit of weight 3 adds 3 for a technology that can upgrade and 0.6 for any
                // other.
                if (index >= 0 && index < m_folderModifiers.GetSize())
                    m_folderModifiers.SetAt(index, m_folderModifiers.GetAt(index) +
                                                       weight * (node->value->CanUpgrade() ? kUpgradeWeight : kOtherWeight));
            }
        }
    }
    float sum = 0.0f;
    for (float entry : m_folderModifiers)
        sum += entry;
    for (int index = 0; index < m_folderModifiers.GetSize(); ++index) {
        const float entry = m_folderModifiers.GetAt(index);
        // Sums of 3 and 1 become 0.75 and 0.25. When the total is practically 0, as for a country
        // without units, every entry becomes 1, which avoids dividing by zero and favours no
        // folder.
        m_folderModifiers.SetAt(index, sum > -kNoSpread && sum < kNoSpread ? 1.0f : entry / sum);
    }
}
