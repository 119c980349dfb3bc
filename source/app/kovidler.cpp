#include "source/app/kovidler.h"

#include "morvanelib/net/session.h"
#include "source/app/updateable.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomaticaction.h"
#include "source/game/gamestate.h"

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
    ShowPendingProposals();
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

void CKovIdler::AddIncomingOffer(int, const CCountryTag&, std::unique_ptr<CUpdateable> dialog)
{
    AddUpdateable(std::move(dialog));
}

void CKovIdler::ShowPendingProposals()
{
    constexpr int kDiplomacyAutomation = 0;
    if (CCurrentGameState::GetInstance() == nullptr)
        return;
    CCurrentGameState& state = *CCurrentGameState::GetInstance();
    CCountry* country = state.GetPlayerCountry().GetCountry();
    if (!state.IsInPlay() || country == nullptr || state.GetPlayerCountry().IsNull() ||
        state.GetLocalPlayer().GetAutomationFlag(kDiplomacyAutomation) == 1)
        return;
    for (const auto* node = country->GetPendingDiplomaticActions().GetHead(); node; node = node->next)
        node->value->ShowProposal(*this);
    country->ClearPendingDiplomaticActions();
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
