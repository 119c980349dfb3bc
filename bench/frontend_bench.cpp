// The front end on the sample world without a display: the CPU side of one
// frame of the main menu (goal: under 2 ms), and reading 1,000 bookmark
// blocks (goal: under 10 ms).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/startupfolder.h"
#include "morvanelib/tokens/textlexer.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/app/bookmarklist.h"
#include "source/app/kovapplication.h"
#include "source/frontend/frontend.h"
#include "tests/morvanelib/tokens/textsource.h"

namespace
{

void BM_FrontEndFrame(benchmark::State& state)
{
    CStartUpFolder folder;
    folder.GetSettings().SetSimple(false);
    std::unique_ptr<CKovApplication> application = folder.MakeApplication();
    application->Init();
    CFrontEnd frontEnd(*application);
    frontEnd.Enter();
    for (auto _ : state)
        frontEnd.Update();
    frontEnd.Leave();
}
BENCHMARK(BM_FrontEndFrame)->Unit(benchmark::kMillisecond);

void BM_ReadBookmarks(benchmark::State& state)
{
    CStartUpFolder folder;
    std::unique_ptr<CKovApplication> application = folder.MakeApplication();
    application->Init();
    std::string text;
    for (int block = 0; block < 1000; ++block) {
        text += "bookmark = {\n\tname = \"BOOKMARK_1939\"\n\tdesc = \"BOOKMARK_1939_DESC\"\n\tdate = 1939.9.1\n"
                "\tcountry = GER\n\tcountry = POL\n\tcountry = ENG\n\tcountry = FRA\n}\n";
    }
    for (auto _ : state) {
        CTokenReader reader(new CTextLexer(MakeTextSource(text)), "UNNAMED_SESSION");
        CBookmarkList::GetInstance().ReadBookmarks(reader);
    }
    CBookmarkList::DestroyInstance();
}
BENCHMARK(BM_ReadBookmarks)->Unit(benchmark::kMillisecond);

} // namespace
