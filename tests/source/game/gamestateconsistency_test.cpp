/*
 * Sets up contradictions in a small province world and compares the error lines of the consistency
 * check with the exact text expected. The fixture first gives all land to GER, which leaves a
 * world without errors, and each test then changes holders, relations or modifiers before running
 * the check. Ledger slots are tested apart from this, through their bounds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "source/diplomacy/diplomacy.h"
#include "source/diplomacy/relationkinds.h"
#include "source/game/gamestate.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/map/provinceworld.h"

namespace
{

class GameStateConsistencyTest : public CProvinceWorldTest
{
protected:
    void SetUp() override
    {
        CProvinceWorldTest::SetUp();
        GiveAllLandTo(kGer);
    }

    // The recorder is created just before the check, so errors logged during the setup do not
    // reach the result.
    static std::vector<std::string> Check()
    {
        CLogRecorder log;
        GetCurrentGameState().CheckConsistency();
        return log.GetLines(LOG_ERROR);
    }

    // Logged lines start with the current game date, so the expected text is built from the same
    // state and must be made before the date changes.
    static std::string Dated(const std::string& text)
    {
        return std::string(GetCurrentGameState().GetDate().ToString().GetCharPtr()) + text;
    }
};

TEST_F(GameStateConsistencyTest, ASoundWorldReportsNothing)
{
    EXPECT_TRUE(Check().empty());
}

TEST_F(GameStateConsistencyTest, ProvincesReportTooMuchIndustryAndPeacefulOccupiers)
{
    // No industry building type: any IC is too much.
    Province(kMidfield).AddTimedModifier("industry", -1);
    SetHolders(kRiverbend, kGer, kFra);
    SetHolders(kSandreach, kGer, kIta);
    DeclareWar(kGer, kIta);
    const std::string riverbend = std::string(Province(kRiverbend).GetName().GetCharPtr());
    // The comparison covers order and number of lines: province 8 comes before 9. Sandreach, also
    // held by a foreign controller, adds no line because GER and ITA are at war.
    EXPECT_EQ(Check(), (std::vector<std::string>{
                           Dated(" : Inconsistency in owner/controller for #8 (" + riverbend +
                                 " )   (Owner = GER ) (Controller = FRA ) when not at war.\n"),
                           Dated(" : There is too much IC defined for 9, the maximum is only 0.\n"),
                       }));
}

TEST_F(GameStateConsistencyTest, AlliesAndVassalsAtWarAreReportedFromTheSideWithLand)
{
    auto* alliance = new CAlliance();
    alliance->Init(Tag(kGer), Tag(kFra), CKovDate(1936, 1, 1));
    GetCurrentGameState().GetDiplomacy().AddRelation(alliance);
    alliance->Register();
    DeclareWar(kGer, kFra);
    const std::string names = " " + std::string(Tag(kGer).GetName().GetCharPtr()) + " and " + std::string(Tag(kFra).GetName().GetCharPtr());
    // FRA owns no province, so only GER's side is checked.
    EXPECT_EQ(Check(), (std::vector<std::string>{Dated(names + " has an alliance when at WAR.\n")}));
}

TEST_F(GameStateConsistencyTest, LedgerSlotsOutsideTheTableAreRefused)
{
    CGameState& state = GetCurrentGameState();
    // Slot 23 is the last one accepted. Writes to 24 and -1 leave nothing behind, and reading key
    // -1 gives an empty text.
    state.SetLedgerSlot(23, "LEDGER_IC", true);
    state.SetLedgerSlot(24, "LEDGER_FAR", true);
    state.SetLedgerSlot(-1, "LEDGER_NEG", true);
    EXPECT_EQ(std::string(state.GetLedgerKey(23).GetCharPtr()), "LEDGER_IC");
    EXPECT_TRUE(state.IsLedgerSlotSet(23));
    EXPECT_FALSE(state.IsLedgerSlotSet(24));
    EXPECT_EQ(std::string(state.GetLedgerKey(-1).GetCharPtr()), "");
}

} // namespace
