// The alert row and the message popups on the sample world, on the null
// device. Goals: the alerts of a country with 2,000 units evaluated under
// 2 ms; a popup built under 1 ms.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/loadedsampleworld.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/app/kovidler.h"
#include "source/app/message.h"
#include "source/app/messagehandler.h"
#include "source/common/datafile.h"
#include "source/units/unit.h"
#include "source/views/messages/alertmanager.h"
#include "source/views/messages/messagedialog.h"
#include "tests/source/views/sampleunits.h"
#include "tests/source/views/viewscreen.h"

namespace
{

constexpr int kUnits = 2000;
constexpr int kBerlin = 89;

class CBenchIdler : public CKovIdler
{
public:
    explicit CBenchIdler(CKovGui* gui) : m_gui(gui) {}
    CKovGui* GetGui() const override { return m_gui; }

private:
    CKovGui* m_gui;
};

// The popup layouts on the screen's GUI, with the game's message types.
class CPopupScreen
{
public:
    CPopupScreen() : screen(true), idler(screen.gui.get())
    {
        screen.gui->GetGraphics()->ReadTypeFile("interface/messagepopups.gfx");
        screen.gui->GetGraphics()->LoadStartupTypes();
        CList<CString> layouts;
        layouts.AddTail(CString("interface/messagepopups.gui"));
        screen.gui->LoadLayouts(layouts);
        CMessageHandler::GetInstance().ReadMessageTypes(OpenDataFile("interface/messagetypes.txt"));
    }
    ~CPopupScreen() { CMessageHandler::DestroyInstance(); }

    CViewScreen screen;
    CBenchIdler idler;
};

// Every unit short of supplies, so that alert 11 lists them; each
// evaluation follows the 3 seconds the row waits between evaluations.
void BM_AlertEvaluation(benchmark::State& state)
{
    const CLoadedSampleWorld world;
    CPopupScreen popups;
    for (int unit = 0; unit < kUnits; ++unit)
        AddSampleUnit<CArmy>("GER", kBerlin, {"infantry_brigade"}).SetSupplies(CFixedPoint::FromRawSaturated(500));
    CAlertManager alerts(popups.idler, *popups.screen.gui);
    for (auto _ : state) {
        popups.idler.Update(CAlertManager::kEvaluationPeriod);
        alerts.Update();
    }
}
BENCHMARK(BM_AlertEvaluation)->Unit(benchmark::kMillisecond);

// The declaration of war on Germany, built and taken down.
void BM_PopupBuild(benchmark::State& state)
{
    const CLoadedSampleWorld world;
    CPopupScreen popups;
    CMessageType* type = CMessageHandler::GetInstance().GetMessageType(CString("DECLWAR"));
    const CMessage message(type, {}, LookupCountryTag("FRA"), nullptr, LookupCountryTag("GER"));
    for (auto _ : state) {
        CMessageDialog dialog(popups.idler, std::make_unique<CMessage>(message), CString("DefaultPopup"));
        benchmark::DoNotOptimize(dialog.GetWindow());
    }
}
BENCHMARK(BM_PopupBuild)->Unit(benchmark::kMicrosecond);

} // namespace
