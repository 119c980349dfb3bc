/*
 * Runs conquests through a whole headless game and checks the map, the countries and the saves
 * that follow. The fixture starts a new sample game, and Conquer posts a command to the session
 * and runs a frame, so its effect is in the game state when it returns. DescribeAreas turns the
 * countries' areas into text, which lets one comparison tell whether a loaded game has rebuilt
 * them as they were.
 */
#include <gtest/gtest.h>

#include <string>

#include "source/country/country.h"
#include "source/country/countrytag.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/game/kovdate.h"
#include "source/game/savegamefile.h"
#include "source/map/area.h"
#include "source/map/conquercommand.h"
#include "source/map/province.h"
#include "tests/source/game/samplegame.h"

namespace
{

// Provinces of the sample world (game/history/provinces).
constexpr int kBerlin = 89;
constexpr int kPoznan = 206;

class ConquestTest : public CSampleGameTest
{
protected:
    void SetUp() override
    {
        CSampleGameTest::SetUp();
        m_game.StartNewGame();
        m_game.SetUp(77);
    }

    void Conquer(int province, const char* tag)
    {
        m_game.GetSession()->PostCommand(new CConquerProvinceCommand(province, LookupCountryTag(tag)));
        m_game.RunFrame();
    }

    // Every country's areas with their provinces and neighbour records, in
    // their orders.
    static std::string DescribeAreas()
    {
        std::string text;
        const CGameState& state = GetCurrentGameState();
        // Counting from 1 leaves out the country at index 0.
        for (int index = 1; index < state.GetNumCountries(); ++index) {
            const CCountry& country = *state.GetCountryByIndex(index);
            text += country.GetCountryTag().GetLetters();
            for (const auto* area = country.GetOwnerAreas().GetHead(); area; area = area->next) {
                // An area with provinces 89 and 90 and one neighbour whose first province is 206
                // with count 3 prints as [89 90 206x3 ]. List order is part of the text, so the
                // same areas rebuilt in another order do not match.
                text += " [";
                for (const auto* node = area->value->GetProvinces().GetHead(); node; node = node->next)
                    text += std::to_string(node->value->GetId()) + " ";
                for (const auto* node = area->value->GetNeighbours().GetHead(); node; node = node->next)
                    text += std::to_string(node->value.area->GetFirstProvinceId()) + "x" +
                            std::to_string(node->value.count) + " ";
                text += "]";
            }
            text += "\n";
        }
        return text;
    }

    CHeadlessGame m_game;
};

// Slovakia starts with cores only, to be released during the game.
TEST_F(ConquestTest, EveryCountryButTheRebelsAndSlovakiaStartsWithItsProvincesAndCapital)
{
    const CGameState& state = m_game.GetState();
    for (int index = 1; index < state.GetNumCountries(); ++index) {
        const CCountry& country = *state.GetCountryByIndex(index);
        SCOPED_TRACE(country.GetCountryTag().GetLetters());
        if (country.GetCountryTag().IsRebelTag() || country.GetCountryTag() == LookupCountryTag("SLO")) {
            EXPECT_FALSE(country.Exists());
            continue;
        }
        EXPECT_TRUE(country.Exists());
        const CProvince* capital = state.GetProvince(country.GetTrueCapital());
        // ASSERT stops the test here, since the next line reads through the pointer.
        ASSERT_NE(capital, nullptr);
        EXPECT_EQ(capital->GetOwner(), country.GetCountryTag());
        EXPECT_EQ(country.GetActingCapitalLocation(), capital);
        EXPECT_FALSE(country.GetOwnerAreas().IsEmpty());
    }
    // Ids start at 1; id 0 is refused as a conquest target further down.
    for (int id = 1; id < state.GetNumProvinces(); ++id) {
        const CProvince& province = *state.GetProvince(id);
        if (!province.IsLand())
            continue;
        EXPECT_FALSE(province.GetOwner().IsNull()) << id;
        EXPECT_TRUE(province.IsCore(province.GetOwner())) << id;
        EXPECT_NE(province.GetOwnerArea(), nullptr) << id;
    }
}

TEST_F(ConquestTest, AConquestMovesTheProvinceAndItsAreaAndSurvivesSaving)
{
    const CCountryTag poland = LookupCountryTag("POL");
    Conquer(kPoznan, "GER");
    const CProvince& poznan = *m_game.GetState().GetProvince(kPoznan);
    EXPECT_EQ(poznan.GetOwner(), LookupCountryTag("GER"));
    EXPECT_EQ(poznan.GetController(), LookupCountryTag("GER"));
    // Pointers are compared, so Poznan must have joined the very area that holds Berlin and not
    // stand in one of its own.
    EXPECT_EQ(poznan.GetOwnerArea(), m_game.GetState().GetProvince(kBerlin)->GetOwnerArea());
    // The province leaves Poland's list, but the core stays: a conquest changes who holds a
    // province and not whose core it is.
    EXPECT_FALSE(poland.GetCountry()->GetOwnedProvinces().Contains(kPoznan));
    EXPECT_TRUE(poznan.IsCore(poland));

    // Germany cuts through Poland and gives Berlin away, which leaves
    // pockets behind on both sides.
    for (int id : {203, 204, 205, 207, 208})
        Conquer(id, "GER");
    Conquer(kBerlin, "SOV");
    // Germany's queued industry in Berlin stays queued until the next day's
    // production step, in the loaded game as in the unbroken one.
    const std::string areas = DescribeAreas();
    WriteSaveGame(m_game.GetState(), "save games/conquered.brel");

    ASSERT_TRUE(m_game.GetState().LoadSaveFile("save games/conquered.brel"));
    m_game.Launch();
    EXPECT_EQ(DescribeAreas(), areas);
    WriteSaveGame(m_game.GetState(), "save games/loaded.brel");
    // Byte equality covers the rest of what is saved: a value that the load dropped or changed
    // would be written differently the second time.
    EXPECT_EQ(ReadGameFile("save games/loaded.brel"), ReadGameFile("save games/conquered.brel"));
}

TEST_F(ConquestTest, ACommandForNoLandProvinceOrForTheRebelsIsInvalid)
{
    struct Case
    {
        int province;
        const char* owner;
        bool valid;
    };
    // Only the first row passes. REB and XYZ fail with a province that is fine in that row, and 0,
    // 100000 and 400 fail with an owner that is fine there, so the two halves of the check are
    // tested apart.
    const Case cases[] = {
        {kPoznan, "GER", true}, {kPoznan, "REB", false}, {kPoznan, "XYZ", false},
        {0, "GER", false},      {100000, "GER", false},  {400, "GER", false},
    };
    for (const Case& c : cases) {
        CConquerProvinceCommand command(c.province, LookupCountryTag(c.owner));
        EXPECT_EQ(command.IsValid(), c.valid) << c.province << " " << c.owner;
    }
}

TEST_F(ConquestTest, OnlyTheMachineLeadingTheOwnerMaySendAConquest)
{
    // The AI leads every country, and the host runs the AI.
    const CCommandSender host{1, true};
    const CCommandSender client{2, false};
    CConquerProvinceCommand command(kPoznan, LookupCountryTag("GER"));
    EXPECT_TRUE(command.IsAllowedFrom(host));
    EXPECT_FALSE(command.IsAllowedFrom(client));
    // Province 0 is refused even from the host, so the host flag alone does not open the way.
    CConquerProvinceCommand nowhere(0, LookupCountryTag("GER"));
    EXPECT_FALSE(nowhere.IsAllowedFrom(host));
}

} // namespace
