#include "source/ai/kovai.h"

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/core/random.h"
#include "source/country/countrytag.h"
#include "source/events/decisiondatabase.h"
#include "source/game/gamestate.h"
#include "source/script/eventscope.h"

CKovAI::CKovAI(const char* tagLetters, int countryIndex) : m_countryIndex(countryIndex)
{
    for (int position = 0; position < 3 && tagLetters[position] != '\0'; ++position)
        m_tagLetters[position] = tagLetters[position];
}

void CKovAI::Update()
{
    if (!m_active)
        return;
    ++m_updates;
    if (GetCurrentGameState().GetDate().GetHour() == 0)
        TakeOfferedDecisions();
}

void CKovAI::TakeOfferedDecisions()
{
    CCurrentGameState& state = GetCurrentGameState();
    const CCountryTag tag = CCountryTag::GetTagOfIndex(m_countryIndex);
    const CDecisionDataBase& decisions = GetDecisionDataBase();
    if (tag.IsNull() || !state.IsAIControlled(tag) || decisions.GetDiplomaticDecisions().IsEmpty())
        return;
    CEventScope scope(state.GetAIRandom().GetInteger());
    scope.SetCountry(tag);
    scope.MakeOwnOrigin();
    for (const auto* node = decisions.GetDiplomaticDecisions().GetHead(); node; node = node->next) {
        CDecision& decision = *node->value;
        if (decision.IsPotential(scope) && decision.IsAllowed(scope))
            decisions.PostExecuteDecision(&decision, scope);
    }
}

void NotifyAISubscribers(int event, const CCountryTag& first, const CCountryTag& second)
{
    CLogStream(__FILE__, __LINE__, LOG_AI) << "AI event " << event << ": " << first.GetString() << " "
                                           << second.GetString() << "\n";
}
