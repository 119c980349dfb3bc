#include <algorithm>

#include "source/ai/aisubscriber.h"
#include "source/app/messagehandler.h"
#include "source/country/country.h"
#include "source/country/countrytag.h"
#include "source/economy/distributionsetting.h"
#include "source/economy/researchannouncement.h"
#include "source/economy/technology.h"
#include "source/economy/technologystatus.h"
#include "source/game/gamestate.h"

namespace
{

// Only the local player hears of a completed level.
void Announce(const CCountry& country, const CTechnology& technology)
{
    if (country.GetCountryTag() != GetCurrentGameState().GetPlayerCountry())
        return;
    const CString type(technology.IsOneLevelOnly() ? "TECH_ONCE" : "TECH_REPEAT");
    CMessageHandler::GetInstance().ShowMessageOfType(type, country.GetCountryTag(), CCountryTag(),
                                                     GetResearchAnnouncementVariables(country, technology));
}

} // namespace

CFixedPoint CDistributeResearch::GetNeeded() const
{
    return CFixedPoint(GetCountry()->GetResearchQueue().GetSize());
}

void CDistributeResearch::DailyUpdate(CFixedPoint amount, bool)
{
    CCountry& country = *GetCountry();
    CList<const CTechnology*>& queue = country.GetResearchQueue();
    CList<const CTechnology*> requeue;
    CFixedPoint budget = GetShare(amount);
    for (auto* node = queue.GetHead(); node != nullptr && budget > CFixedPoint();) {
        auto* next = node->next;
        const CTechnology& technology = *node->value;
        const CFixedPoint points = std::min(budget, CFixedPoint(1));
        budget -= points;
        if (country.GetTechnologyStatus().AddResearchProgress(technology, points)) {
            if (const CTechnologyCategory* category = technology.GetCompletionCategory())
                country.AddAbility(*category, CFixedPoint(1));
            Announce(country, technology);
            queue.RemoveNode(node);
            if (!technology.IsOneLevelOnly())
                requeue.AddTail(&technology);
        }
        node = next;
    }
    // A computer country researches a further level only when its script
    // asks again. Decided here from what every machine knows: its research
    // minister lives on one machine only, and a change it made to the queue
    // would put the machines out of step.
    const bool requeues = !GetCurrentGameState().IsAIControlled(country.GetCountryTag());
    for (auto* node = requeue.GetHead(); node != nullptr; node = node->next) {
        if (requeues)
            queue.AddTail(node->value);
        NotifyAISubscribers(kAIEventTechnologyRequeued, &CAISubscriber::OnTechnologyRequeued, &country, node->value);
    }
}
