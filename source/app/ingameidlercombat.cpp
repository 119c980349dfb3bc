// The in-game idler's combat window: at most one, on the selected battle.
#include "source/app/ingameidler.h"

#include "source/views/combatview.h"

void CInGameIdler::SetCombatView(CCombat* combat)
{
    if (combat != nullptr && m_combatView && m_combatView->GetCombat() == combat)
        return;
    m_combatView.reset();
    if (combat == nullptr)
        return;
    m_combatView = std::make_unique<CCombatView>(*combat, *this);
    m_combatView->BringToFront();
}

// Also before the battle is deleted, while the view may still show it.
void CInGameIdler::CloseCombatView(const CCombat& combat)
{
    if (m_combatView && m_combatView->CloseIfShowing(combat))
        m_combatView.reset();
}

const CCombat* CInGameIdler::GetShownCombat() const
{
    return m_combatView ? m_combatView->GetCombat() : nullptr;
}
