#include "source/app/kovidler.h"

#include "morvanelib/net/session.h"
#include "source/app/updateable.h"

namespace
{

CKovIdler* g_currentIdler = nullptr;

} // namespace

CKovIdler::~CKovIdler()
{
    m_updateables.DeleteAll();
}

void CKovIdler::Update(float frameSeconds)
{
    m_realTime += frameSeconds;
    auto* node = m_updateables.GetHead();
    while (node) {
        auto* next = node->next;
        CUpdateable* updateable = node->value;
        if (!updateable->Update()) {
            m_updateables.RemoveNode(node);
            delete updateable;
        }
        node = next;
    }
}

void CKovIdler::AddUpdateable(std::unique_ptr<CUpdateable> updateable)
{
    m_updateables.AddTail(updateable.release());
}

void CKovIdler::OnButtonClicked(int button)
{
    for (const auto* node = m_updateables.GetHead(); node; node = node->next)
        node->value->OnButtonClicked(button);
}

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
