// The in-game idler's statistics ledger: opened and closed, refreshed when
// the player's production queues change.
#include "source/app/ingameidler.h"

#include "source/views/provinceview.h"
#include "source/views/topbar.h"

// Opens the ledger over a paused single-player game, or asks for it to close if it is already
// open. CloseStatisticsLedger only stores the page and sets a flag. CloseLedgerWhenRequested later
// destroys the ledger and resumes the game if opening it caused the pause.
void CInGameIdler::ToggleStatisticsLedger(int page)
{
    if (page != -1)
        m_ledgerPage = page;
    if (m_provinceView)
        m_provinceView->Hide();
    if (IsAnyPanelOpen())
        SelectPanel(m_activePanel);
    if (m_ledger) {
        CloseStatisticsLedger(m_ledger->GetPage());
        return;
    }
    // Read before TogglePause: afterwards it would be true in every single-player game, and
    // closing would never resume one.
    m_ledgerPauseMemory = IsPaused();
    if (!IsMultiplayer() && !IsPaused())
        TogglePause();
    m_ledger = std::make_unique<CStatisticsLedger>(*this, m_ledgerPage, CString("topcolor_statistics"));
    m_ledger->HideGraphs();
    if (m_topBar) {
        m_topBar->Hide();
        m_topBar->Update();
        m_topBar->Show();
    }
}

void CInGameIdler::CloseStatisticsLedger(int page)
{
    m_ledgerPage = page;
    m_ledgerCloseRequested = true;
}

void CInGameIdler::RefreshStatistics()
{
    if (m_ledger)
        m_ledger->Refresh();
}

void CInGameIdler::CloseLedgerWhenRequested()
{
    if (!m_ledgerCloseRequested)
        return;
    m_ledgerCloseRequested = false;
    if (!m_ledger)
        return;
    m_ledger.reset();
    if (!m_ledgerPauseMemory && IsPaused() && !IsMultiplayer())
        TogglePause();
}
