// The alerts of the player's choices: a better law, idle research, wasted
// industry and research far ahead of its time. Each is silent while the
// player lets the AI run that part of the country.
#include "source/views/messages/alertmanager.h"

#include <cmath>

#include "morvanelib/core/sourcelocation.h"
#include "source/common/localisedtext.h"
#include "source/country/country.h"
#include "source/economy/distributionsetting.h"
#include "source/economy/goodspool.h"
#include "source/economy/law.h"
#include "source/economy/technology.h"
#include "source/economy/technologystatus.h"
#include "source/game/gamestate.h"

namespace
{

enum EAutomation
{
    kProductionAutomation = 1,
    kTechnologyAutomation = 2,
    kPoliticsAutomation = 3,
};
enum EChoiceSlot
{
    kPossibleLaw = 6,
    kFreeResearch = 7,
    kWastedIc = 8,
    kTechAhead = 9,
};
constexpr int kResearchSlider = 3;
constexpr int kConsumerGoodsSlider = 0;
constexpr int kSupplySlider = 2;
constexpr int kProductionSliders = 5;
// Supplies in stock, in thousandths, below which the supply slider's
// surplus is no waste.
constexpr int kSupplyReserve = 20000000;
// Research this many years ahead of its historical year is no alarm yet.
constexpr int kYearsAheadAllowed = 2;

bool IsAutomated(int part)
{
    const CCurrentGameState* state = CCurrentGameState::GetInstance();
    return state != nullptr && GetCurrentGameState().GetLocalPlayer().GetAutomationFlag(part) == 1;
}

CString Line(const char* key, std::initializer_list<std::pair<const char*, CString>> variables)
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key, variables) + "\n";
}

// The first law before the current one of its group that the country may
// adopt; laws after the current one are not offered.
const CLaw* FindEarlierLaw(const CCountry& country, const CLawGroup& group)
{
    const CLaw* current = country.GetLawFromIndex(group.GetIndex());
    for (const auto* node = group.GetHead(); node != nullptr && node->value != current; node = node->next) {
        if (node->value->ValidFor(country.GetCountryTag()))
            return node->value;
    }
    return nullptr;
}

// Whether the slider's surplus counts: consumer goods only while there is no
// dissent and money comes in, supplies only while they come in and the
// reserve is full.
bool IsSliderExamined(const CCountry& country, int slider)
{
    if (slider == kConsumerGoodsSlider)
        return country.GetDissent().GetRaw() <= 0 && country.GetDailyBalance(kGoodsMoney).GetRaw() > 0;
    if (slider == kSupplySlider) {
        const CGoodsPool* pool = const_cast<CCountry&>(country).GetPool();
        return country.GetDailyBalance(kGoodsSupplies).GetRaw() > 0 && pool != nullptr &&
               pool->Get(kGoodsSupplies).GetRaw() >= kSupplyReserve;
    }
    return true;
}

} // namespace

std::optional<CFixedPoint> WastedIc(float need, float given, int totalIc)
{
    if (!(need < given) || totalIc == 0)
        return std::nullopt;
    return CFixedPoint::FromRawSaturated(static_cast<std::int64_t>(std::floor((given - need + 0.0005f) * 1000.0f)));
}

int YearsAhead(int levelYear, const CKovDate& date)
{
    return levelYear - date.GetYear();
}

void CAlertManager::EvaluatePossibleLaw(const CCountry& country)
{
    m_work = CString();
    if (!IsAutomated(kPoliticsAutomation)) {
        const CArray<CLawGroup*>& groups = GetLawDataBase().GetGroups();
        for (int index = 1; index < groups.GetSize(); ++index) {
            if (const CLaw* law = FindEarlierLaw(country, *groups.GetAt(index)))
                m_work += Line("POSSIBLE_LAW", {{"LAW", law->GetCountryName(country.GetCountryTag())},
                                                {"GROUP", groups.GetAt(index)->GetName()}});
        }
    }
    Apply(kPossibleLaw, !m_work.IsEmpty());
}

void CAlertManager::EvaluateResearchSlots(const CCountry& country)
{
    bool active = false;
    if (!IsAutomated(kTechnologyAutomation)) {
        const CDistributionSetting* research = country.GetLeadershipDistributionAt(kResearchSlider);
        // The slider's percentage of the total, both in thousandths.
        const std::int64_t leadership =
            research != nullptr ? static_cast<std::int64_t>(country.GetTotalLeadership().GetRaw()) *
                                      research->GetPercentage().GetRaw() / 100000
                                : 0;
        active = HasFreeResearchSlots(leadership, country.GetResearchQueue().GetSize());
    }
    SetAlertActive(kFreeResearch, active);
}

void CAlertManager::EvaluateWastedIc(const CCountry& country)
{
    m_work = CString();
    for (int slider = 0; slider < kProductionSliders && !IsAutomated(kProductionAutomation); ++slider) {
        const CDistributionSetting* setting = country.GetProductionDistributionAt(slider);
        if (setting == nullptr || !IsSliderExamined(country, slider))
            continue;
        const float need = static_cast<float>(setting->GetNeeded().GetRaw()) / 1000.0f;
        const float given =
            static_cast<float>(setting->GetPercentage().GetRaw()) / 100000.0f * static_cast<float>(country.GetTotalIC());
        if (const std::optional<CFixedPoint> wasted = WastedIc(need, given, country.GetTotalIC()))
            m_work += Line("POSSIBLE_WASTED",
                           {{"IC", CString::FromFixedPointDecimals(*wasted, 2)}, {"NAME", setting->GetName()}});
    }
    Apply(kWastedIc, !m_work.IsEmpty());
}

void CAlertManager::EvaluateTechAhead(const CCountry& country)
{
    m_work = CString();
    if (!IsAutomated(kTechnologyAutomation)) {
        const CTechnologyStatus& status = country.GetTechnologyStatus();
        const CKovDate date = GetCurrentGameState().GetDate();
        for (const auto* node = country.GetResearchQueue().GetHead(); node != nullptr; node = node->next) {
            const CTechnology& technology = *node->value;
            const int ahead = YearsAhead(CTechnologyStatus::GetYear(technology, status.GetLevel(technology)), date);
            if (ahead > kYearsAheadAllowed)
                m_work += Line("TECH_AHEAD", {{"YEAR", CString::FromInt(ahead)}, {"NAME", technology.GetName()}});
        }
    }
    Apply(kTechAhead, !m_work.IsEmpty());
}
