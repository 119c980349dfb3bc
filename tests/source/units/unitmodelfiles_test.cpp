/*
 * Checks how unit model files become lists of historical models per country and sub-unit type, and
 * which entries are logged and left out. The fixture loads technologies, starts the ID system,
 * loads the countries and then begins recording the log. A test writes files under units/models,
 * calls LoadUnitModels, fetches a list through Models and flattens a model's technology levels
 * with Levels. Errors are compared as one whole list, so an extra or reordered line fails too.
 */
#include "source/units/unitmodelfiles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/tokens/id.h"
#include "source/country/country.h"
#include "source/country/countrydatabase.h"
#include "source/units/historicalmodel.h"
#include "source/units/historicalmodellist.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/economy/technologyworld.h"

namespace {

// Two technologies of the infantry and one of the destroyer, and two
// countries made after them.
class UnitModelFiles : public CTechnologyWorldTest
{
protected:
    void SetUp() override
    {
        CTechnologyWorldTest::SetUp();
        LoadTechnologies("all.txt", "rifles = { infantry_brigade = { soft_attack = 1 } }\n"
                                    "helmets = { infantry_brigade = { defensiveness = 1 } }\n"
                                    "hulls = { destroyer = { hull = 1 } }\n");
        InitIDSystem(0, 1);
        WriteGameFile("common/countries.txt", "GER = { color = { 1 2 3 } }\nFRA = { color = { 4 5 6 } }\n");
        GetCountryDataBase().Load(OpenDataFile("common/countries.txt"));
        log = std::make_unique<CLogRecorder>();
    }

    // Takes down in the reverse order of SetUp: the countries go before the ID system, and the
    // technology world last.
    void TearDown() override
    {
        ShutdownCountryDataBase();
        ShutdownIDSystem();
        CTechnologyWorldTest::TearDown();
    }

    // The list is found by the type's index in the sub-unit database. Neither lookup is checked,
    // so tag and type must both exist.
    static CHistoricalModelList& Models(const char* tag, const char* type)
    {
        return LookupCountryTag(tag).GetCountry()->GetSubUnitModels(GetSubUnitDataBase().GetSubUnit(type)->GetIndex());
    }

    // "technology=level" for each pair of a model.
    static std::vector<std::string> Levels(const CHistoricalModel& model)
    {
        std::vector<std::string> levels;
        for (auto* node = model.GetLevels().GetHead(); node; node = node->next)
            levels.push_back(node->value.technology->GetKey().GetString() + "=" + std::to_string(node->value.level));
        return levels;
    }

    // What the model files log.
    std::unique_ptr<CLogRecorder> log;
};

TEST_F(UnitModelFiles, ModelsFollowTheirNumbersAndBadEntriesAreLoggedAndSkipped)
{
    // A model's number must be the next free one. After 0 and 1 the entry destroyer.3 is refused,
    // since 2 is due, and the later destroyer.2 then fills that place with hulls=3.
    WriteGameFile("units/models/GERMANY.txt", "destroyer.0 = { hulls = 1 }\ndestroyer.1 = { hulls = 2 }\n"
                                              "destroyer.3 = { hulls = 4 }\narmor_brigade = { }\n"
                                              "destroyer.1.2 = { }\ntank.0 = { }\ndestroyer.2 = { hulls = 3 }\n");
    // No country has this tag. The file leaves no model behind and adds no line to the errors
    // expected below.
    WriteGameFile("units/models/xyz.txt", "destroyer.0 = { hulls = 9 }\n");
    LoadUnitModels();
    const CHistoricalModelList& destroyers = Models("GER", "destroyer");
    ASSERT_EQ(destroyers.GetCount(), 3);
    EXPECT_EQ(Levels(*destroyers.GetByIndex(2)), std::vector<std::string>{"hulls=3"});
    // An index outside 0 to 2 yields null on either side, not a neighbouring model.
    EXPECT_EQ(destroyers.GetByIndex(-1), nullptr);
    EXPECT_EQ(destroyers.GetByIndex(3), nullptr);
    EXPECT_EQ(Models("FRA", "destroyer").GetCount(), 0);
    const std::string path = "units/models/GERMANY.txt";
    EXPECT_EQ(log->GetLines(LOG_ERROR),
              (std::vector<std::string>{"error in model order in model file " + path + " : destroyer3 != 2\n",
                                        "broken statement in model file " + path + " : armor_brigade\n",
                                        "broken statement in model file " + path + " : destroyer.1.2\n",
                                        "unknown unit type in model file " + path + " : tank\n"}));
}

// A later file of the same country re-reads a model it names again; a key
// that names no technology of the type is logged, and so is the model then
// missing a level.
TEST_F(UnitModelFiles, ALaterFileReReadsAModelAndIncompleteModelsAreReported)
{
    // The two file names differ in case, yet both belong to GER. The result needs ger_a.txt to be
    // read first, because model 1 is only in order once model 0 exists.
    WriteGameFile("units/models/ger_a.txt", "infantry_brigade.0 = { rifles = 1 helmets = 1 }\n"
                                            "infantry_brigade.1 = { rifles = 2 helmets = 2 }\n");
    WriteGameFile("units/models/GER_b.txt", "infantry_brigade.1 = { rifles = 3 hulls = 1 armour = 2 }\n");
    LoadUnitModels();
    const CHistoricalModelList& infantry = Models("GER", "infantry_brigade");
    ASSERT_EQ(infantry.GetCount(), 2);
    EXPECT_EQ(Levels(*infantry.GetByIndex(0)), (std::vector<std::string>{"rifles=1", "helmets=1"}));
    // The second reading replaces the model instead of merging into it: helmets=2 from the first
    // file is gone, which is why the model is then reported as incomplete.
    EXPECT_EQ(Levels(*infantry.GetByIndex(1)), std::vector<std::string>{"rifles=3"});
    EXPECT_EQ(log->GetLines(LOG_ERROR),
              (std::vector<std::string>{"hulls is not a valid tech for GER -infantry_brigade\n",
                                        "Unknown technology type'armour' for GER -infantry_brigade\n",
                                        "Not all technologies for GER #1 - infantry_brigade are defined.\n"}));
}

} // namespace
