#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/text/internationalizedtext.h"
#include "morvanelib/text/textdatabase.h"
#include "morvanelib/text/texttable.h"

#include <benchmark/benchmark.h>

namespace
{
// Looks a key up, adds three variables and renders the text, as a screen
// does for every line it shows.
void GetTextWithThreeVariables(benchmark::State& state)
{
    auto* database = new CTextDatabase();
    database->Load(CTextTable(CString("MSG;$COUNTRY$ builds $COUNT$ $UNIT:%s$.;\n"), 1), 1);
    SetTextDatabase(database);
    const CSourceLocation location(__FILE__, __LINE__);
    const CString key("MSG");
    const CGrammarTags request(0, 0, 0, 1);
    for (auto _ : state)
    {
        CInternationalizedText text = GetText(location, key);
        text.AddString("COUNTRY", "France");
        text.AddInt("COUNT", 3);
        text.AddString("UNIT", "divisions");
        benchmark::DoNotOptimize(text.GetString(request));
    }
    SetTextDatabase(nullptr);
}
BENCHMARK(GetTextWithThreeVariables);
} // namespace
