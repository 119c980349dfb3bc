#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/tokens/binarylexer.h"
#include "morvanelib/tokens/id.h"
#include "morvanelib/tokens/textlexer.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/config/directorysettings.h"
#include "source/country/country.h"
#include "source/country/countrydatabase.h"
#include "source/economy/minister.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/morvanelib/tokens/textsource.h"
#include "tests/morvanelib/tokens/writtenbytes.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/game/gamefolder.h"

// A game folder with the data folders, the identity system and a country
// database that is shut down after each test; the minister ids read start
// from none and are forgotten again.
class CCountryWorldTest : public CGameFolderTest
{
protected:
    void SetUp() override
    {
        CGameFolderTest::SetUp();
        InitIDSystem(0, 1);
        CreateDirectorySettings();
        ResetHighestMinisterId();
    }

    void TearDown() override
    {
        ShutdownCountryDataBase();
        ResetHighestMinisterId();
        DestroyDirectorySettings();
        ShutdownIDSystem();
        CGameFolderTest::TearDown();
    }

    // Loads "common/countries.txt" of the game folder.
    CCountryDataBase& LoadCountries(const std::string& list)
    {
        WriteGameFile("common/countries.txt", list);
        CCountryDataBase& database = GetCountryDataBase();
        database.Load(OpenDataFile("common/countries.txt"));
        return database;
    }

    // Reads a country file of the game folder, written with the given pairs.
    void ReadCountryFile(CCountry& country, const std::string& pairs)
    {
        WriteGameFile(kCountryFile, pairs);
        OpenDataFile(kCountryFile)->ReadObject(&country);
    }

    // The error lines but those of countries defined without a culture.
    std::vector<std::string> Errors() const
    {
        std::vector<std::string> lines;
        for (const std::string& line : log.GetLines(LOG_ERROR)) {
            if (line.rfind("No gfxculturetype set for ", 0) != 0)
                lines.push_back(line);
        }
        return lines;
    }

    static constexpr const char* kCountryFile = "common/countries/Test.txt";

    CLogRecorder log;
};

// The country's save block in text or binary form.
inline std::string WriteCountry(CCountry& country, bool binary = false)
{
    return Written(binary, [&](CTokenWriter& writer) {
        writer.WriteObjectNamed(country.GetCountryTag().GetString(), country);
    });
}

// Reads a save block as WriteCountry wrote it (tag = { ... }) into the country.
inline void ReadCountry(CCountry& country, const std::string& bytes, bool binary = false)
{
    CLexer* lexer = binary ? static_cast<CLexer*>(new CBinaryLexer(MakeBinarySource(bytes)))
                           : new CTextLexer(MakeTextSource(bytes));
    CTokenReader reader(lexer, "UNNAMED_SESSION");
    reader.NextKey();
    reader.ReadObject(&country);
}
