#include <cstdint>
#include <memory>

#include "morvanelib/core/random.h"
#include "source/app/messagehandler.h"
#include "source/config/defineindex.h"
#include "source/config/defines.h"
#include "source/country/country.h"
#include "source/economy/government.h"
#include "source/economy/ideology.h"
#include "source/economy/ideologydata.h"
#include "source/game/gamestate.h"

namespace
{

constexpr int kElectionDrawSite = 0;

// One whole percent of the swing per possible draw: 0.25 gives 25 steps.
int GetSwingSteps()
{
    return GetDefines()->GetCountry(kCountryElectionRandomness).GetRaw() / 10;
}

// 1.00 plus a drawn number of hundredths below the swing; with no swing
// there is nothing to draw.
CFixedPoint DrawVoteFactor(int steps)
{
    CFixedPoint factor(1);
    if (steps > 0)
        factor.SetRaw(1000 + 10 * (GetRandomInteger(kElectionDrawSite) % steps));
    return factor;
}

// The election popup draws its chart from the votes.
void ShowElectionResults(const CCountryTag& tag, std::shared_ptr<const CIdeologyData> votes)
{
    CMessageHandler& messages = CMessageHandler::GetInstance();
    CMessageType* type = messages.GetMessageType("ELECTIONRESULTS");
    type->SetPopupLayout(CMessageType::kElectionPopupLayout);
    messages.ShowMessage(CMessage(type, {}, tag, nullptr, CCountryTag(), {}, {}, std::move(votes)), &messages,
                         &CMessageHandler::GoToMessageLocation);
}

} // namespace

bool CCountry::IsElectionDue(const CKovDate& today) const
{
    if (!m_government->HasElection())
        return false;
    CKovDate due = m_lastElection;
    if (m_lastElection != CKovDate())
        due.AddMonths(m_government->GetDuration());
    return due <= today;
}

// The parties' popularity, each shaken by its own draw, decides; the
// popularity itself stays as it was.
void CCountry::UpdateElections(bool show)
{
    const int steps = GetSwingSteps();
    const CIdeologyDataBase& ideologies = GetIdeologyDataBase();
    CIdeologyData votes;
    for (int index = 0; index < ideologies.GetCount(); ++index) {
        const CIdeology& ideology = *ideologies.GetByIndex(index);
        votes.SetValue(ideology, m_popularity.GetValue(ideology) * DrawVoteFactor(steps), kCauseElection);
    }
    CIdeology* winner = m_ideology;
    if (votes.CalculateTotalSum() > CFixedPoint()) {
        votes.Normalise();
        if (CIdeology* leading = votes.GetMostPopular())
            winner = leading;
    }
    SetRulingIdeology(winner, true);
    AutoAppointMinisters(true, true);
    m_lastElection = GetCurrentGameState().GetDate();
    if (show)
        ShowElectionResults(m_tag, std::make_shared<const CIdeologyData>(votes));
}
