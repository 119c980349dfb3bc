// The lobby screen on the sample world without a display: one frame of the
// test lobby with 500 chat rows and 1,000 users (goal: at most 0.5 ms), and
// 10,000 received chat lines, ten a frame, whose memory beyond the first
// 1,000 stays bounded by the list's 500 rows (goal: under 2 MB, counter
// "grownKB").

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>

#include "bench/startupfolder.h"
#include "morvanelib/core/array.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/chatline.h"
#include "morvanelib/gui/editbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "source/app/channelhandler.h"
#include "source/app/kovapplication.h"
#include "source/frontend/chatmessagehandler.h"
#include "source/frontend/frontend.h"
#include "source/frontend/metaserverinterface.h"
#include "source/frontend/startswitches.h"

namespace
{

// The test lobby, entered with the test account.
class CTestLobby
{
public:
    CTestLobby() : m_application(m_folder.MakeApplication())
    {
        m_application->Init();
        m_frontEnd = std::make_unique<CFrontEnd>(*m_application);
        m_frontEnd->Enter();
        SetStartCommandLine("-lobbytest");
        m_frontEnd->ShowView(CFrontEnd::kLobbyView);
        CFixedWindow* login = GetScreen().GetLobbyWindow("MetaserverLoginWindow");
        login->GetEditBox("LoginNameEditbox")->SetText("kiwa");
        login->GetEditBox("LoginPassEditbox")->SetText("kiwa");
        login->GetButton("LoginButton")->NotifyAll(&CButtonObserver::Clicked);
    }
    ~CTestLobby()
    {
        SetStartCommandLine(CString());
        m_frontEnd->Leave();
    }

    CMetaserverInterface& GetScreen() const
    {
        return *dynamic_cast<CMetaserverInterface*>(m_frontEnd->GetView(CFrontEnd::kLobbyView));
    }
    CChatMessagehandler& GetChat() const { return GetScreen().GetChannelHandler()->GetChat(); }
    CFrontEnd& GetFrontEnd() const { return *m_frontEnd; }

private:
    CStartUpFolder m_folder;
    std::unique_ptr<CKovApplication> m_application;
    std::unique_ptr<CFrontEnd> m_frontEnd;
};

void BM_LobbyFrame(benchmark::State& state)
{
    CTestLobby lobby;
    CArray<CString> users;
    for (int user = 0; user < 1000; ++user)
        users.Add(CString("player_") + CString::FromInt(user));
    lobby.GetScreen().GetChannelHandler()->OnChannelUserList(users, "GENERAL");
    for (int line = 0; line < CChatMessagehandler::kMaxRows; ++line)
        lobby.GetChat().OnChatMessage(CStandardChatMessage("a line of the lobby's chat", "player_1"), false);
    for (auto _ : state)
        lobby.GetFrontEnd().Update();
}
BENCHMARK(BM_LobbyFrame)->Unit(benchmark::kMicrosecond);

void BM_LobbyChatLines(benchmark::State& state)
{
    CTestLobby lobby;
    const CStandardChatMessage line("a received line that is long enough to wrap once in the lobby's chat window "
                                    "of the sample game's layout",
                                    "player_1");
    // The GUI deletes the removed rows' windows in the next frame.
    auto receive = [&](int from, int to) {
        for (int index = from; index < to; ++index) {
            lobby.GetChat().OnChatMessage(line, false);
            if (index % 10 == 9)
                lobby.GetFrontEnd().Update();
        }
    };
    for (auto _ : state) {
        receive(0, 1000);
        const size_t first = mallinfo2().uordblks;
        receive(1000, 10000);
        state.counters["grownKB"] =
            static_cast<double>(static_cast<long long>(mallinfo2().uordblks) - static_cast<long long>(first)) / 1024.0;
    }
}
BENCHMARK(BM_LobbyChatLines)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
