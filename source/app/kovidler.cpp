#include "source/app/kovidler.h"

#include "morvanelib/net/session.h"

namespace
{

CKovIdler* g_currentIdler = nullptr;

} // namespace

void CKovIdler::Pause(bool forced, const CString& playerName)
{
    if (!m_paused)
        m_pausingPlayer = playerName;
    if (forced) {
        m_forced = !m_forced;
        m_paused = m_forced;
    } else if (!m_forced) {
        m_paused = !m_paused;
    }
}

CKovIdler* GetCurrentIdler()
{
    return g_currentIdler;
}

void SetCurrentIdler(CKovIdler* idler)
{
    g_currentIdler = idler;
}

int GetLocalMachineId()
{
    constexpr int kMachineAlone = 1;
    const CKovIdler* idler = GetCurrentIdler();
    if (idler == nullptr || idler->GetSession() == nullptr)
        return kMachineAlone;
    return idler->GetSession()->GetMachineId();
}
