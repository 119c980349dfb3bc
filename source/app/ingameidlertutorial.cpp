// The in-game idler's tutorial: the chapter the tutorial menu chose runs
// page by page, and its end returns to the tutorial menu.
#include "source/app/ingameidler.h"

#include <algorithm>

#include "source/frontend/tutorial.h"
#include "source/game/gamestate.h"

void CInGameIdler::StartTutorial(bool enable, int chapter)
{
    m_tutorial.reset();
    if (!enable)
        return;
    m_tutorial = std::make_unique<CTutorial>();
    m_tutorial->GoToPage(std::max(chapter, 1) - 1);
}

void CInGameIdler::UpdateTutorial()
{
    const CCurrentGameState& state = GetCurrentGameState();
    if (state.IsTutorial() && !HasTutorial())
        StartTutorial(true, state.GetTutorialChapter());
    if (HasTutorial() && m_tutorial->Update()) {
        StartTutorial(false, 0);
        RequestReturnToMenu();
    }
}
