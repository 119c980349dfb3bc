/*
 * Checks the texts a technology gives for a country and a level: its description, the reason it
 * cannot be researched, and the units and buildings it enables. SetUp registers the texts and
 * loads the technologies before it creates the countries, so a case just looks objects up by key
 * or index. The registered texts are short and distinct, which lets a case tell which key was
 * used.
 */
#include <gtest/gtest.h>

#include <string>

#include "morvanelib/text/textdatabase.h"
#include "morvanelib/tokens/id.h"
#include "source/country/country.h"
#include "source/country/countrydatabase.h"
#include "source/economy/technology.h"
#include "source/economy/technologystatus.h"
#include "tests/source/common/testtexts.h"
#include "tests/source/economy/technologyworld.h"

namespace {

// Two countries and three technologies: one without anything to show, one
// of a single level with a country's own text, and one that enables a unit
// and a building.
class TechnologyTextsTest : public CTechnologyWorldTest
{
protected:
    void SetUp() override
    {
        CTechnologyWorldTest::SetUp();
        // The texts for flat run from the narrowest key to the widest: country and level, level
        // alone, then neither.
        CreateEnglishTexts("GER_flat_2_desc;German second;x\nflat_2_desc;Second;x\nflat_desc;Flat;x\n"
                           "ALREADY_RESEARCHED;Done;x\nENABLE_UNIT_TECH;Unit;x\nENABLE_BUILDING_TECH;Building;x\n");
        LoadTechnologies("all.txt", "plain = { }\nflat = { allow = { always = no } }\n"
                                    "tanks = { additional_offset = 1 activate_unit = armor_brigade\n"
                                    "          activate_building = naval_base }\n");
        InitIDSystem(0, 1);
        WriteGameFile("common/countries.txt", "GER = { color = { 1 2 3 } }\nFRA = { color = { 4 5 6 } }\n");
        GetCountryDataBase().Load(OpenDataFile("common/countries.txt"));
    }

    // Undoes SetUp backwards: the countries go before the ID system, and the base class drops the
    // technologies last.
    void TearDown() override
    {
        ShutdownCountryDataBase();
        ShutdownIDSystem();
        SetTextDatabase(nullptr);
        CTechnologyWorldTest::TearDown();
    }

    static const CTechnology& Technology(const char* key) { return *GetTechnologyDataBase().GetTechnologyByName(key); }
    // Indices follow the countries file from 1: GER is 1 and FRA is 2.
    static CCountryTag Tag(int index) { return GetCountryDataBase().GetCountry(index)->GetCountryTag(); }
};

TEST_F(TechnologyTextsTest, TheDescriptionTakesTheCountrysLevelTextFirst)
{
    const CTechnology& flat = Technology("flat");
    EXPECT_EQ(flat.GetDescriptionText(Tag(1), 2), "German second");
    EXPECT_EQ(flat.GetDescriptionText(Tag(2), 2), "Second");
    // Level 1 has no text of its own, so the lookup falls through to flat_desc.
    EXPECT_EQ(flat.GetDescriptionText(Tag(1), 1), "Flat");
}

TEST_F(TechnologyTextsTest, AResearchedSingleLevelIsBlockedWhateverItsConditions)
{
    const CTechnology& flat = Technology("flat");
    // The allow block never holds, yet the text must not call the technology done before it is.
    EXPECT_NE(flat.GetResearchBlockText(Tag(1)), "Done");
    GetCountryDataBase().GetCountry(1)->GetTechnologyStatus().SetLevel(flat, 1);
    EXPECT_EQ(flat.GetResearchBlockText(Tag(1)), "Done");
}

TEST_F(TechnologyTextsTest, OnlyOneLevelNamesWhatItEnables)
{
    const CTechnology& tanks = Technology("tanks");
    const std::string one = tanks.GetEnablesText(1).GetCharPtr();
    // With position 0, rfind can match only at the very start. The hex escape ends at Y because Y
    // is no hex digit; a colour letter from A to F would be swallowed by it.
    EXPECT_EQ(one.rfind("Unit \xA7Y", 0), 0u) << one;
    EXPECT_NE(one.find("\xA7W\nBuilding \xA7Y"), std::string::npos) << one;
    const std::string two = tanks.GetEnablesText(2).GetCharPtr();
    EXPECT_EQ(two.find("Unit"), std::string::npos) << two;
    EXPECT_EQ(two.find("Building"), std::string::npos) << two;
    EXPECT_EQ(Technology("plain").GetEnablesText(1), "");
}

} // namespace
