#include "morvanelib/text/textdatabase.h"
#include "morvanelib/text/texttable.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/app/kovidler.h"
#include "source/app/messagehandler.h"
#include "source/common/datafile.h"

#include <benchmark/benchmark.h>
#include "tests/support/fixturepath.h"

namespace
{

const std::string kSampleTypes = FixturePath("/../../game/interface/messagetypes.txt");

// A logged message with three variables on a screen that shows nothing, as
// every machine shows the messages of its commands. Goal: under 5 us.
void ShowLoggedMessage(benchmark::State& state)
{
    auto* database = new CTextDatabase();
    database->Load(CTextTable(CString("UNITARRIVED_LOG;$NAME$ reached $PROV$ after $DAYS$ days.;\n"), 1), 1);
    SetTextDatabase(database);
    CMessageHandler& handler = CMessageHandler::GetInstance();
    handler.ReadMessageTypes(OpenDataFile(kSampleTypes.c_str()));
    CKovIdler idler;
    SetCurrentIdler(&idler);
    CMessageType* type = handler.GetMessageType("UNITARRIVED");
    for (auto _ : state) {
        const CMessage message(type, {{"NAME", "1. Division", false}, {"PROV", "Paris", false}, {"DAYS", "3", false}},
                               CCountryTag(), nullptr, CCountryTag());
        handler.ShowMessage(message, &handler, &CMessageHandler::GoToMessageLocation);
    }
    SetCurrentIdler(nullptr);
    CMessageHandler::DestroyInstance();
    SetTextDatabase(nullptr);
}
BENCHMARK(ShowLoggedMessage);

// The sample game's message type file read into a fresh table. Goal: under
// 1 ms.
void ReadSampleMessageTypes(benchmark::State& state)
{
    for (auto _ : state) {
        CMessageHandler::GetInstance().ReadMessageTypes(OpenDataFile(kSampleTypes.c_str()));
        CMessageHandler::DestroyInstance();
    }
}
BENCHMARK(ReadSampleMessageTypes)->Unit(benchmark::kMicrosecond);

} // namespace
