// Reads arbitrary bytes as a scenario history file: a country's, a
// province's, a war's or a diplomacy file, as the first byte chooses, over
// the countries of a small database and the game's province 1. A bad entry
// may only be logged or skipped, never crash, overflow or leak; what was
// read is run forwards and back, written again and undone.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "morvanelib/core/exception.h"
#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/io/memoryfile.h"
#include "morvanelib/tokens/textlexer.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/country/country.h"
#include "source/country/countrydatabase.h"
#include "source/country/countryhistory.h"
#include "source/diplomacy/war.h"
#include "source/game/gamestate.h"
#include "source/history/diplomatichistory.h"
#include "source/map/province.h"
#include "source/map/provincehistory.h"
#include "tests/fuzz/fuzzcountries.h"

namespace {

CCurrentGameState& LoadedGame()
{
    static CCurrentGameState* state = [] {
        LoadFuzzCountries("GER = { } POL = { } ENG = { } FRA = { }");
        std::vector<CCountry*> countries;
        for (int index = 0; index < GetCountryDataBase().GetCount(); ++index)
            countries.push_back(GetCountryDataBase().GetCountry(index));
        GetCurrentGameState().SetCountries(countries);
        static CProvince province(1, CProvince::kLeavesWorld);
        GetCurrentGameState().SetProvinces({nullptr, &province});
        return &GetCurrentGameState();
    }();
    return *state;
}

// The history a file of the chosen kind goes into, read, run and written.
void Exercise(CTokenReader& reader, int kind)
{
    CCountry& country = *GetCountryDataBase().GetCountry(1);
    CWar war;
    std::unique_ptr<CHistoryContainer> history;
    switch (kind) {
    case 0:
        history = std::make_unique<CCountryHistory>(&country);
        break;
    case 1:
        history = std::make_unique<CProvinceHistory>(GetCurrentGameState().GetProvince(1));
        break;
    case 2:
        history = std::make_unique<CWarHistory>(&war);
        break;
    default: {
        auto diplomacy = std::make_unique<CDiplomaticHistory>();
        diplomacy->ParseBlock(reader);
        history = std::move(diplomacy);
        break;
    }
    }
    if (kind < 3)
        history->Read(reader);
    history->Execute(true);
    history->Execute(false);
    CByteBuffer written;
    {
        CTokenWriter writer(new CMemoryFile(&written, true, 1));
        history->WriteFields(writer);
    }
    war.LeaveAllSides();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    CCurrentGameState& state = LoadedGame();
    CByteBuffer bytes;
    bytes.Append(data + 1, static_cast<int>(size - 1));
    try {
        CTokenReader reader(new CTextLexer(new CMemoryFile(&bytes, false, 1)), "UNNAMED_SESSION");
        Exercise(reader, data[0] % 4);
    } catch (const CFileException&) {
    }
    state.Reset();
    return 0;
}
