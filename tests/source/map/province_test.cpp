/*
 * Checks what a province saves and loads, what its setters record, how its intel levels and
 * battles behave, and what it asks of the screen. The save tests fill a province with Play, write
 * it as text, read that text back and compare the two writings, so a value lost on the way shows
 * as a difference. The screen tests let a CRecordingIdler stand in for the screen, either as the
 * province's own interface or as the current idler. The current idler is shared by the whole
 * program, so those tests set it back to null before their local one is gone.
 */
#include "source/map/province.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "source/app/kovidler.h"
#include "source/combat/combatkinds.h"
#include "source/config/selection.h"
#include "source/country/countrydatabase.h"
#include "source/map/provincebuilding.h"
#include "source/map/provincetemplate.h"
#include "source/modifiers/timedmodifier.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/map/provinceworld.h"

namespace {

// Remembers the requests a province makes of the screen.
class CRecordingIdler : public CKovIdler
{
public:
    void SelectProvince(CProvince* province) override { selected = province; }
    void ClearSelection() override { ++clears; }
    void OnDeselect() override { ++deselects; }
    void SelectAndShowCombat(CCombat* combat) override { shown = combat; }

    CProvince* selected = nullptr;
    int clears = 0;
    int deselects = 0;
    CCombat* shown = nullptr;
};

class ProvinceTest : public CProvinceWorldTest
{
protected:
    // A province as a game in progress leaves it: every saved value set.
    void Play(CProvince& province)
    {
        // The date comes first because the recorded changes and the timed modifiers below take it:
        // 30 days from 12 March 1938 at hour 7 is 11 April at hour 7, the date the save test
        // expects.
        GetCurrentGameState().SetDate(CKovDate(1938, 3, 12, 7));
        province.SetOwner(Tag(kGer), CKovDate(), false, false);
        province.SetController(Tag(kFra), CKovDate(), false, false);
        province.AddCore(Tag(kGer), false);
        // Of the two cores only this one is recorded in the history. The manpower below is
        // recorded too, and the save text shows these two entries and no others.
        province.AddCore(Tag(kIta), true);
        province.SetManpower(CFixedPoint(2.5f), true);
        province.SetLeadership(CFixedPoint(0.25f), false);
        province.SetRevoltRisk(CFixedPoint(3), false);
        province.SetBuildingLevel(Building("naval_base"), CFixedPoint(2), false);
        // Lowers the current level under the built one, so that the pair in the save differs,
        // 1.500 of 2.000, and a mix-up of the two would show.
        province.GetProvinceBuilding(Building("naval_base"))->SetLevel(CFixedPoint(1.5f));
        province.SetBuildingLevel(Building("roads"), CFixedPoint(3), false);
        province.SetVictoryPoints(5);
        province.SetNationalism(CFixedPoint(-1));
        province.GetPool().Set(kGoodsMoney, CFixedPoint(3));
        province.GetLastPool().Set(kGoodsSupplies, CFixedPoint(2));
        province.GetThroughput().Set(kGoodsFuel, CFixedPoint(1));
        province.GetLastThroughput().Set(kGoodsFuel, CFixedPoint(2));
        province.GetDrawn().Set(kGoodsSupplies, CFixedPoint(4));
        province.GetLastDrawn().Set(kGoodsSupplies, CFixedPoint(5));
        province.GetCurrentProducing().Set(kGoodsMetal, CFixedPoint(6));
        province.GetMaxProducing().Set(kGoodsMetal, CFixedPoint(7));
        province.SetLastConvoyAttack(CKovDate(1938, 2, 3));
        province.SetSuppression(CFixedPoint(1.5f));
        province.AddTimedModifier("unrest", 30);
        // A duration of -1 is saved with the year 1 and the month, day and hour of the current
        // date.
        province.AddTimedModifier("radar", -1);
    }
};

// Under fog of war a province writes its intel levels even when nobody knows
// anything of it, so that a save holding none keeps the load's computation.
TEST_F(ProvinceTest, FreshProvinceWritesOnlyItsPointsWeatherAndIntelLevels)
{
    EXPECT_EQ(WriteToText(Province(1)), "points=0\nweather={\n}\nintel_levels=\"0\"\n");
    EXPECT_EQ(Province(1).GetOwner(), CCountryTag());
    EXPECT_EQ(Province(1).GetController(), CCountryTag());
}

TEST_F(ProvinceTest, SaveBlockHoldsTheKeysInOrderWhenTheirConditionsHold)
{
    Play(Province(1));
    // The keys come in a fixed order and not in the order Play set the values: roads stand before
    // the naval base, and suppression directly after the revolt risk. Changes of the same hour
    // keep separate blocks in the history.
    EXPECT_EQ(WriteToText(Province(1)),
              "owner=\"GER\"\ncontroller=\"FRA\"\ncore=\"GER\"\ncore=\"ITA\"\n"
              "manpower=2.500\nleadership=0.250\nrevolt_risk=3.000\nsuppression=1.500\n"
              "roads={\n3.000 3.000 }\nnaval_base={\n1.500 2.000 }\n"
              "history={\n1938.3.12.7={\n    add_core=\"ITA\"\n}\n1938.3.12.7={\n    manpower=2.500\n}\n}\n"
              "points=5\nnationalism=-1.000\n"
              "pool={\nmoney=3.000\n}\nprevious={\nsupplies=2.000\n}\nthroughput={\nfuel=1.000\n}\nlast_throughput={\nfuel=2.000\n}\n"
              "drawn={\nsupplies=4.000\n}\nlast_drawn={\nsupplies=5.000\n}\ncapital_connection=0\n"
              "current_producing={\nmetal=6.000\n}\nmax_producing={\nmetal=7.000\n}\n"
              "weather={\n}\nintel_levels=\"0\"\nlast_convoy_attack=\"1938.2.3.0\"\n"
              "modifier={\nmodifier=\"unrest\"\ndate=\"1938.4.11.7\"\n}\n"
              "modifier={\nmodifier=\"radar\"\ndate=\"1.3.12.7\"\n}\n");
}

TEST_F(ProvinceTest, SavedProvinceLoadsAndSavesAgainToTheSameText)
{
    Play(Province(1));
    const std::string saved = WriteToText(Province(1));
    CLogRecorder log;
    // WriteToText gives the block without its closing brace, and the reader needs one to know
    // where the province ends.
    ReadFromText(Province(2), saved + "}");
    EXPECT_EQ(WriteToText(Province(2)), saved);
    EXPECT_TRUE(log.GetLines(LOG_ERROR).empty());
    // This value is not in the save text, so the load has to work it out again from the roads.
    EXPECT_EQ(Province(2).GetInfrastructureBase(), 600);
    EXPECT_TRUE(Province(2).HasBuilding(Building("naval_base")));
    // One is Province 1, played above, and the other is Province 2: loading a core also enters the
    // province in the country's own list.
    EXPECT_EQ(Country(kIta).GetCoreProvinces().GetSize(), 2);
}

// The last request step's copy of the pool caps the next day's draws: it is
// saved where the pool has changed since, and a load without it takes the
// pool.
TEST_F(ProvinceTest, TheLastPoolIsSavedWhereThePoolChangedSinceAndLoadsBack)
{
    struct Case
    {
        CFixedPoint pool;
        CFixedPoint lastPool;
        const char* saved;
    };
    // Equal pools save no previous block. An empty last pool beside a filled one is saved as an
    // empty block, because without it the load would take the pool and give 4 instead of 0. The
    // last case saves only the previous block, as the pool itself is empty.
    const Case cases[] = {
        {CFixedPoint(4), CFixedPoint(4), "pool={\nsupplies=4.000\n}\n"},
        {CFixedPoint(4), CFixedPoint(1), "pool={\nsupplies=4.000\n}\nprevious={\nsupplies=1.000\n}\n"},
        {CFixedPoint(4), CFixedPoint(), "pool={\nsupplies=4.000\n}\nprevious={\n}\n"},
        {CFixedPoint(), CFixedPoint(2), "previous={\nsupplies=2.000\n}\n"},
    };
    for (const Case& entry : cases) {
        Province(1).Reset();
        Province(1).GetPool().Set(kGoodsSupplies, entry.pool);
        Province(1).GetLastPool().Set(kGoodsSupplies, entry.lastPool);
        const std::string saved = WriteToText(Province(1));
        // The neighbours on both sides are part of the search, so an extra block between the
        // points and the weather fails as well.
        EXPECT_NE(saved.find(std::string("points=0\n") + entry.saved + "weather"), std::string::npos) << saved;
        // A leftover value that none of the cases use: if the load left the last pool alone, 9
        // would still be there.
        Province(2).GetLastPool().Set(kGoodsSupplies, CFixedPoint(9));
        ReadFromText(Province(2), saved + "}");
        EXPECT_EQ(Province(2).GetLastPool().Get(kGoodsSupplies), entry.lastPool) << entry.saved;
        EXPECT_EQ(Province(2).GetPool().Get(kGoodsSupplies), entry.pool) << entry.saved;
        Province(2).Reset();
    }
}

// Every province of the test world, with and without a game's values.
TEST_F(ProvinceTest, EveryProvinceResetsSavesLoadsAndSavesAgainToTheSameText)
{
    for (int id = 0; id < kProvinceCount; ++id) {
        Play(Province(id));
        // The first round saves the played values. The second starts from what that round loaded,
        // resets it, and does the same with an empty province.
        for (bool reset : {false, true}) {
            if (reset)
                Province(id).Reset();
            const std::string saved = WriteToText(Province(id));
            // Cleared before reading, so that what the second writing holds can only have come
            // from the text.
            Province(id).Reset();
            ReadFromText(Province(id), saved + "}");
            EXPECT_EQ(WriteToText(Province(id)), saved) << id << " " << reset;
        }
        EXPECT_EQ(WriteToText(Province(id)), "points=0\nweather={\n}\nintel_levels=\"0\"\n") << id;
    }
}

TEST_F(ProvinceTest, SaveBlocksOfProvincesBeyondTheMapAreLoggedAndPassedOver)
{
    CLogRecorder log;
    // The good block stands between the two bad ones, so it is read correctly only if the whole
    // block of 99 was passed over, braces included.
    ReadFromText(GetCurrentGameState(), "99 = { points = 3 } 1 = { points = 4 } -2 = { points = 5 } }");
    EXPECT_EQ(Province(1).GetVictoryPoints(), 4);
    const std::vector<std::string> errors = log.GetLines(LOG_ERROR);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("province 99,"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("province -2,"), std::string::npos) << errors[1];
}

TEST_F(ProvinceTest, ASavedNameRenamesTheProvince)
{
    EXPECT_EQ(Province(kWestmark).GetName(), "Westmark");
    ReadFromText(Province(kWestmark), "name = \"Marchland\" }");
    EXPECT_EQ(Province(kWestmark).GetName(), "Marchland");
    // The map keeps its name for the next game, and the save the given one.
    EXPECT_EQ(Province(kWestmark).GetTemplateName(), "Westmark");
    // The name is written as the first key, at position 0. A province that was not renamed writes
    // none.
    EXPECT_EQ(WriteToText(Province(kWestmark)).find("name=\"Marchland\"\n"), 0u);
    Province(kWestmark).Reset();
    EXPECT_EQ(Province(kWestmark).GetName(), "Westmark");
}

TEST_F(ProvinceTest, LastConvoyAttackIsWrittenFromYearTwo)
{
    // The limit is tested from both sides: the last hour of year 1 is left out and the first of
    // year 2 is written.
    Province(1).SetLastConvoyAttack(CKovDate(1, 12, 31, 23));
    EXPECT_EQ(WriteToText(Province(1)).find("last_convoy_attack"), std::string::npos);
    Province(1).SetLastConvoyAttack(CKovDate(2, 1, 1));
    EXPECT_NE(WriteToText(Province(1)).find("last_convoy_attack=\"2.1.1.0\""), std::string::npos);
}

TEST_F(ProvinceTest, ReadingPassesOverWhatNamesNothing)
{
    CLogRecorder log;
    // Each of these entries fails to name something known, and Roads does so by its capital letter
    // alone. The points at the end show that reading goes on after them.
    ReadFromText(Province(1), "owner = \"XYZ\" core = \"ABC\" unknown = { 1 2 } Roads = { 1 1 } "
                              "modifier = { modifier = \"gone\" date = \"1940.1.1\" } points = 2 }");
    EXPECT_EQ(WriteToText(Province(1)), "points=2\nweather={\n}\nintel_levels=\"0\"\n");
    const std::vector<std::string> errors = log.GetLines(LOG_ERROR);
    // Only the unknown modifier is logged. The unknown owner, core and key are dropped without a
    // word.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("'gone'"), std::string::npos) << errors[0];
}

TEST_F(ProvinceTest, ResetReturnsEveryValueToItsStart)
{
    Play(Province(1));
    // Play leaves the weather alone, so it is filled here to give the reset something to clear
    // there too.
    ReadFromText(Province(1), "weather = { pressure = 990 } }");
    Province(1).Reset();
    // Province 3 has not been touched in this test, so its text is that of a fresh province.
    EXPECT_EQ(WriteToText(Province(1)), WriteToText(Province(3)));
    EXPECT_EQ(Province(1).GetTimedModifiers().GetSize(), 0);
    EXPECT_EQ(Province(1).GetHistory().GetEntryCount(), 0);
    // The save text does not hold this value, so comparing the texts could not show a leftover.
    EXPECT_EQ(Province(1).GetInfrastructureBase(), 0);
}

TEST_F(ProvinceTest, SettersRecordTheStoredValueAtTheCurrentDate)
{
    GetCurrentGameState().SetDate(CKovDate(1939, 9, 1));
    // A negative amount is stored as zero, and the history must hold that stored zero and not the
    // -5 passed in.
    Province(1).SetManpower(CFixedPoint(-5), true);
    Province(1).SetLeadership(CFixedPoint(-1), false);
    EXPECT_EQ(Province(1).GetManpower(), CFixedPoint());
    EXPECT_EQ(Province(1).GetLeadership(), CFixedPoint());
    ASSERT_EQ(Province(1).GetHistory().GetEntryCount(), 1);
    // The cast checks nothing at run time. It holds because the only recorded change so far is the
    // manpower: the leadership was set without recording.
    const auto* entry = static_cast<const CManpowerChange*>(Province(1).GetHistory().GetEntries().GetHeadData());
    EXPECT_EQ(entry->GetNewValue(), CFixedPoint());
    EXPECT_EQ(entry->GetDate(), CKovDate(1939, 9, 1));

    Province(1).AddCore(Tag(kGer), true);
    // Neither a second core of the same country nor an empty tag adds a core or a history entry,
    // so the three calls raise the entry count by just one.
    Province(1).AddCore(Tag(kGer), true);
    Province(1).AddCore(CCountryTag(), true);
    EXPECT_EQ(Province(1).GetCores().GetSize(), 1);
    EXPECT_EQ(Province(1).GetHistory().GetEntryCount(), 2);
}

TEST_F(ProvinceTest, LastControlDateIsTheNewestControlChangeToTheCountry)
{
    // The dates are out of order on purpose: the change to FRA in 1938 comes before GER's in 1937.
    // Each country gets the latest of its own changes, so the later French date does not count for
    // GER, and a country without any gets the default date.
    ReadFromText(Province(1), "history = { controller = \"GER\" 1936.5.1 = { controller = \"GER\" } "
                              "1938.1.1 = { controller = \"FRA\" } 1937.2.1 = { controller = \"GER\" } } }");
    EXPECT_EQ(Province(1).GetLastControlDate(Tag(kGer)), CKovDate(1937, 2, 1));
    EXPECT_EQ(Province(1).GetLastControlDate(Tag(kFra)), CKovDate(1938, 1, 1));
    EXPECT_EQ(Province(1).GetLastControlDate(Tag(kIta)), CKovDate());
}

TEST_F(ProvinceTest, HistoryLogsUnknownCommandsAndTags)
{
    CLogRecorder log;
    ReadFromText(Province(kWestmark), "history = { foo = 1 controller = \"XYZ\" add_core = \"XXX\" } }");
    const std::vector<std::string> errors = log.GetLines(LOG_ERROR);
    // Three commands go in, but only two are logged: the unknown core tag raises no error, while
    // the unknown controller tag does.
    ASSERT_EQ(errors.size(), 2u);
    // Finding the text at position 0 means the message starts with it. What follows, the naming of
    // the province, is left open.
    EXPECT_EQ(errors[0].rfind("Unknown History Command ==>'foo'<==  for province: ", 0), 0u) << errors[0];
    EXPECT_EQ(errors[1], "Unknown countrytag XYZ for control-change in Westmark\n");
    EXPECT_EQ(Province(kWestmark).GetHistory().GetEntryCount(), 2);
}

TEST_F(ProvinceTest, IntelLevelsStayWithinTheirRange)
{
    Province(1).InitIntelLevels();
    EXPECT_EQ(Province(1).GetIntelLevel(Tag(kGer)), 0);
    Province(1).SetIntelLevel(Tag(kGer), 4);
    // Raising sets a lower bound and does not add: 4 raised to 3 stays 4, and does not become 7 or
    // drop to 3. Raising to 12 then stops at the top level, 9.
    Province(1).RaiseIntelLevel(Tag(kGer), 3);
    EXPECT_EQ(Province(1).GetIntelLevel(Tag(kGer)), 4);
    Province(1).RaiseIntelLevel(Tag(kGer), 12);
    EXPECT_EQ(Province(1).GetIntelLevel(Tag(kGer)), 9);
    EXPECT_EQ(Province(1).GetIntelLevel(CCountryTag("XYZ", 99)), 0);
    // Nothing is expected afterwards. The call is here to show that a tag with a negative number
    // is taken without trouble.
    Province(1).SetIntelLevel(CCountryTag("XYZ", -3), 5);

    GetCurrentGameState().SetPlayerCountry(Tag(kFra));
    EXPECT_TRUE(Province(1).IsHiddenByFogOfWar());
    GetCurrentGameState().SetFogOfWar(false);
    EXPECT_FALSE(Province(1).IsHiddenByFogOfWar());
    // With the fog of war off, a reset gives every country the top level, where under fog it gives
    // 0.
    Province(1).ResetIntelLevels();
    EXPECT_EQ(Province(1).GetIntelLevel(Tag(kFra)), 9);
}

// By country index, the province's levels.
std::vector<int> IntelLevelsOf(const CProvince& province)
{
    std::vector<int> levels;
    for (int index = 0; index < GetCountryDataBase().GetCount(); ++index)
        levels.push_back(province.GetIntelLevel(GetCountryDataBase().GetTagOfIndex(index)));
    return levels;
}

// Whatever set the levels since the last reset, raised, lowered or read
// from a save, and whether the fog of war was switched between, a reset
// leaves every country at the one level.
TEST_F(ProvinceTest, AResetLeavesEveryIntelLevelAtTheFogOfWarsLevel)
{
    const int count = GetCountryDataBase().GetCount();
    ASSERT_GE(count, 4);
    const std::vector<int> hidden(static_cast<size_t>(count), 0);
    const std::vector<int> seen(static_cast<size_t>(count), kMaxIntelLevel);
    CProvince& province = Province(1);
    province.InitIntelLevels();
    // The steps run in this order on one province, so each starts from the level the step before
    // it reset to. The last member refers to one of the two vectors above, which must outlive the
    // table.
    const struct {
        const char* what;
        bool fogOfWar;
        std::function<void()> change;
        const std::vector<int>& level;
    } steps[] = {
        {"raised", true, [&] { province.RaiseIntelLevel(Tag(kGer), 4); province.RaiseIntelLevel(Tag(kIta), 12); }, hidden},
        {"raised twice", true, [&] { province.SetIntelLevel(Tag(kFra), 3); province.SetIntelLevel(Tag(kFra), 0);
                                     // The level leaves zero, returns and leaves again, so the
                                     // reset has to cope with one country changed several times.
                                     province.SetIntelLevel(Tag(kFra), 5); }, hidden},
        {"read from a save", true, [&] { ReadFromText(province, "intel_levels = \"0357\" }"); }, hidden},
        {"switched off", false, [&] { province.SetIntelLevel(Tag(kGer), 4); }, seen},
        {"lowered", false, [&] { province.SetIntelLevel(Tag(kFra), 2); }, seen},
        {"switched on", true, [&] { province.RaiseIntelLevel(Tag(kIta), 6); }, hidden},
    };
    for (const auto& step : steps) {
        // Switched before the change, so that in the step that turns the fog off the countries
        // nobody touched are still at 0, and the reset must lift them as well.
        GetCurrentGameState().SetFogOfWar(step.fogOfWar);
        step.change();
        province.ResetIntelLevels();
        EXPECT_EQ(IntelLevelsOf(province), step.level) << step.what;
    }
}

TEST_F(ProvinceTest, BattlesKeepTheFirstAsTheShownOne)
{
    CRecordingIdler idler;
    SetCurrentIdler(&idler);
    CLandCombat land;
    CAirCombat air;
    EXPECT_FALSE(Province(1).OpenMainCombat());
    Province(1).AddCombat(&land);
    Province(1).AddCombat(&air);
    Province(1).SetMainCombat(&land);
    // The first battle keeps its place: setting another one while it is there changes nothing.
    Province(1).SetMainCombat(&air);
    EXPECT_EQ(Province(1).GetMainCombat(), &land);
    EXPECT_TRUE(Province(1).HasCombatOfKind(kCombatAir));
    EXPECT_FALSE(Province(1).HasCombatOfKind(kCombatNaval));
    EXPECT_TRUE(Province(1).OpenMainCombat());
    EXPECT_EQ(idler.shown, &land);
    // One clear belongs to the call that opened the battle. The earlier call, with no battle to
    // show, returned false and left the selection alone.
    EXPECT_EQ(idler.clears, 1);
    Province(1).RemoveCombat(&air);
    EXPECT_FALSE(Province(1).HasCombatOfKind(kCombatAir));
    SetCurrentIdler(nullptr);
}

TEST_F(ProvinceTest, AClickSelectsALandProvinceAndClearsForTheSea)
{
    CRecordingIdler screen;
    CRecordingIdler current;
    SetCurrentIdler(&current);
    CSelection selection;
    // No interface is set yet, so there is no screen to select on and the current idler's
    // selection is cleared instead.
    Province(kWestmark).OnSelect(selection);
    EXPECT_EQ(current.clears, 1);
    Province(kWestmark).SetInterface(&screen);
    Province(kWestmark).OnSelect(selection);
    EXPECT_EQ(screen.selected, &Province(kWestmark));
    Province(kOpenSea).SetInterface(&screen);
    Province(kOpenSea).OnSelect(selection);
    // The sea province clears through the current idler although it has an interface of its own.
    // The count of 2 also shows that the successful selection of Westmark cleared nothing.
    EXPECT_EQ(current.clears, 2);
    Province(kOpenSea).OnDeselect();
    EXPECT_EQ(screen.deselects, 1);
    EXPECT_EQ(current.GetPostedRefreshMask(), 0x200);
    // Each of the four calls posts one refresh to the current idler and none is merged: two
    // selections of Westmark, then the selection and the deselection of the Open Sea.
    const std::deque<int> refreshed = {kWestmark, kWestmark, kOpenSea, kOpenSea};
    EXPECT_EQ(current.GetPostedRefreshIds(), refreshed);
    SetCurrentIdler(nullptr);
}

TEST_F(ProvinceTest, VisibilityChangesAreRefreshedOnceAsFog)
{
    CRecordingIdler idler;
    Province(1).SetInterface(&idler);
    Province(1).SetVisible(true);
    // Setting the same visibility again posts nothing, so the two refreshes for province 1 come
    // from turning it on and turning it off.
    Province(1).SetVisible(true);
    Province(1).SetVisible(false);
    Province(0).SetInterface(&idler);
    // Province 0 takes the new visibility but posts no refresh, which is why its id is missing
    // from the list below.
    Province(0).SetVisible(true);
    EXPECT_EQ(idler.GetPostedRefreshMask(), 4);
    EXPECT_EQ(idler.GetPostedRefreshIds(), std::deque<int>({1, 1}));
    EXPECT_TRUE(Province(0).GetTemplate()->IsVisible());
    EXPECT_FALSE(Province(1).GetTemplate()->IsVisible());
}

} // namespace
