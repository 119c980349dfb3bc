/*
 * Sets up a whole game state in a temporary folder, fills it with a chosen number of relations and
 * offers one pass of the daily relation check to time. The constructor builds the global services,
 * country database, game state and relations in that order, and the destructor takes them down.
 * Since these are process-wide and the working directory changes too, only one such world may
 * exist at a time.
 */
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "morvanelib/platform/system.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/tokens/id.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/common/datafile.h"
#include "source/config/directorysettings.h"
#include "source/country/country.h"
#include "source/country/countrydatabase.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/diplomacy/relationkinds.h"
#include "source/game/gamestate.h"
#include "tests/morvanelib/io/tempdirectory.h"

inline constexpr int kCountries = 150;

// A game of 150 countries with land and relations of the kinds the daily
// check tests (alliances, guarantees and casus belli in turn), none of them
// due.
class CDiplomacyWorld
{
public:
    explicit CDiplomacyWorld(int relations) : m_previous(std::filesystem::current_path())
    {
        // The country list is opened by a relative path below, so the working directory must
        // change first; m_previous already holds the old one.
        std::filesystem::current_path(m_folder / "");
        SetSystemInterface(new CSystem());
        InitKeywordTree();
        InitIDSystem(0, 1);
        CreateDirectorySettings();
        std::string list;
        for (int index = 0; index < kCountries; ++index)
            list += TagText(index) + " = { color = { 1 2 3 } }\n";
        WriteFileBytes(m_folder / "common/countries.txt", list);
        GetCountryDataBase().Load(OpenDataFile("common/countries.txt"));
        std::vector<CCountry*> countries;
        // Starting at index 0 keeps each country's position in the vector equal to its database
        // index.
        for (int index = 0; index < GetCountryDataBase().GetCount(); ++index) {
            countries.push_back(GetCountryDataBase().GetCountry(index));
            countries.back()->AddOwnedProvince(index);
        }
        GetCurrentGameState().SetCountries(countries);
        GetCurrentGameState().SetDate(CKovDate(1936, 1, 1));
        for (int relation = 0; relation < relations; ++relation)
            AddRelation(relation);
    }

    ~CDiplomacyWorld()
    {
        // The game state goes before the database whose countries it points to. The old working
        // directory is back before m_folder is destroyed, since members go after this body.
        CCurrentGameState::DestroyInstance();
        ShutdownCountryDataBase();
        DestroyDirectorySettings();
        ShutdownIDSystem();
        ReleaseSystemInterface();
        std::filesystem::current_path(m_previous);
    }

    // Every country's check towards every other country with land, as the
    // countries' daily steps run it.
    static void RunDailyChecks()
    {
        for (int a = 1; a <= kCountries; ++a) {
            const CCountry& country = *GetCountryDataBase().GetCountry(a);
            for (int b = 1; b <= kCountries; ++b) {
                if (b != a)
                    country.GetRelation(CCountryTag::GetTagOfIndex(b))->BreakAlliance();
            }
        }
    }

private:
    static std::string TagText(int index)
    {
        // Index 0 gives CAA and 149 gives CFT.
        return std::string("C") + static_cast<char>('A' + index / 26) + static_cast<char>('A' + index % 26);
    }

    // Relation n joins the n-th ordered pair of distinct countries.
    static void AddRelation(int n)
    {
        // Each first country takes 149 values of n: n = 0 gives (1, 2), 148 gives (1, 150) and 149
        // gives (2, 3). The pair never repeats a country, and n must stay below 150 * 149 = 22350,
        // or first would pass the last country.
        const int first = 1 + n / (kCountries - 1);
        const int second = 1 + (first + n % (kCountries - 1)) % kCountries;
        CRelation* relation = nullptr;
        switch (n % 3) {
        case 0:
            relation = new CAlliance();
            break;
        case 1:
            relation = new CGuarantee();
            break;
        default:
            relation = new CCasusBelli();
            break;
        }
        relation->Init(CCountryTag::GetTagOfIndex(first), CCountryTag::GetTagOfIndex(second), CKovDate(1935, 6, 1));
        GetCurrentGameState().GetDiplomacy().AddRelation(relation);
        relation->Register();
    }

    CTempDirectory m_folder;
    std::filesystem::path m_previous;
};
