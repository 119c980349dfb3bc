/*
 * Carries out the decisions in a country's taken list, found by name, and adds dated entries to
 * its history.
 */
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "source/country/country.h"
#include "source/events/decisiondatabase.h"
#include "source/script/eventscope.h"

// Political decisions first: the history names them.
void CCountry::ExecuteTakenDecisions()
{
    const CDecisionDataBase& decisions = GetDecisionDataBase();
    for (const auto* node = m_takenDecisions.GetHead(); node; node = node->next) {
        CDecision* decision = decisions.GetDecision(node->value);
        if (decision == nullptr)
            decision = decisions.GetDiplomaticDecision(node->value);
        // A name that neither lookup knows is logged and skipped, and the rest still run.
        if (decision == nullptr) {
            CLogStream(__FILE__, __LINE__, LOG_ERROR)
                << m_tag.GetLetters() << " has unknown decision '" << node->value << "'\n";
            continue;
        }
        // A new scope for each decision keeps one from seeing what another left there.
        CEventScope scope(0);
        scope.SetCountry(m_tag);
        decision->Execute(scope);
    }
}

void CCountry::AddHistoryEntry(CHistoryEntry* entry, const CKovDate& date)
{
    entry->SetDate(date);
    m_history.AddEntry(entry);
}
