#include "source/app/kovidler.h"

#include <algorithm>

#include "morvanelib/net/session.h"
#include "source/app/message.h"
#include "source/app/updateable.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomaticaction.h"
#include "source/game/gamestate.h"
#include "source/views/console.h"

namespace
{

CKovIdler* g_currentIdler = nullptr;

} // namespace

CKovIdler::CKovIdler() : m_mapModeRefresh(kMapModeCount, 0)
{
}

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

void CKovIdler::AddMessageLogEntry(std::unique_ptr<CMessage> message)
{
    m_messageLog.push_back(std::move(message));
    if (static_cast<int>(m_messageLog.size()) > kMessageLogLimit)
        m_messageLog.pop_front();
}

void CKovIdler::AddDiplomaticOffer(std::unique_ptr<CUpdateable>, int, const CCountryTag&)
{
}

CTextLine CKovIdler::GetWindowTooltip(const CGuiObject* widget) const
{
    for (const auto* node = m_updateables.GetHead(); node; node = node->next) {
        if (node->value->OwnsWidget(widget))
            return node->value->GetTooltip(widget);
    }
    return {};
}

void CKovIdler::AddConsoleLine(const CString& text)
{
    if (CConsole* console = GetConsole())
        console->AddLine(text);
}

void CKovIdler::PostRefresh(int mask, int id)
{
    constexpr int kEverything = -1;
    m_refreshMask |= mask;
    if (id > 0 && static_cast<int>(m_refreshIds.size()) < kRefreshQueueLimit)
        m_refreshIds.push_back(id);
    else if (id == kEverything)
        m_refreshIds.push_front(id);
}

void CKovIdler::ClearPostedRefreshes()
{
    m_refreshMask = 0;
    m_refreshIds.clear();
}

void CKovIdler::RaiseMapModeRefresh(int mapMode)
{
    if (mapMode >= 0 && mapMode < kMapModeCount)
        m_mapModeRefresh[mapMode] = 1;
}

bool CKovIdler::IsMapModeRefreshRaised(int mapMode) const
{
    return mapMode >= 0 && mapMode < kMapModeCount && m_mapModeRefresh[mapMode] != 0;
}

void CKovIdler::ClearMapModeRefreshFlags()
{
    std::fill(m_mapModeRefresh.begin(), m_mapModeRefresh.end(), 0);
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
