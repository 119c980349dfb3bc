#include "morvanelib/command.h"
#include "morvanelib/random.h"
#include "morvanelib/session.h"
#include "source/gamestate.h"
#include "source/kovai.h"
#include "source/kovidler.h"

bool CCurrentGameState::IsTickMaster() const
{
    const CKovIdler* idler = GetCurrentIdler();
    return idler != nullptr && idler->GetSession() != nullptr && idler->GetSession()->IsHost();
}

void CCurrentGameState::Post(std::unique_ptr<CCommand> command)
{
    const CKovIdler* idler = GetCurrentIdler();
    if (idler != nullptr && idler->GetSession() != nullptr)
        idler->GetSession()->PostCommand(command.release());
}

void CCurrentGameState::HourlyUpdate()
{
    // In a tutorial the AI answers its proposals at once instead of working.
    if (!IsTutorial())
        QueueHourlyAIWork();
}

void CCurrentGameState::QueueHourlyAIWork()
{
    SetUnitCreationFlag(true);
    for (const std::unique_ptr<CKovAI>& ai : m_aiObjects) {
        // Until countries know their provinces, every real country counts as
        // owning some.
        if (ai->GetCountryIndex() > 0)
            QueueAIJob(*ai);
    }
    SetUnitCreationFlag(false);
}

void CCurrentGameState::DailyUpdate() {}

void CCurrentGameState::MonthlyUpdate() {}

void CCurrentGameState::YearlyUpdate()
{
    ++m_yearCount;
}
