/*
 * Checks what defeat and exile do to a country: the surrender level, its survival through a save,
 * the goods and faction lead of an exiled government, liberation, and the return home. Other tests
 * cover ministers who become available by date and units that are shattered. Most of them shape
 * the map through victory points and SetController, refresh the derived figures with
 * UpdateRelationLists where these are read, and then compare state before and after a single call.
 * The save tests share BeatenCzechs, which brings a country to the point of surrender, and
 * SaveAndLoad, which puts the running game through a file.
 */
#include <gtest/gtest.h>

#include "morvanelib/net/command.h"
#include "source/app/kovidler.h"
#include "source/country/country.h"
#include "source/diplomacy/declarewaraction.h"
#include "source/economy/faction.h"
#include "source/economy/ideology.h"
#include "source/economy/minister.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/game/savegamefile.h"
#include "source/map/province.h"
#include "source/units/subunit.h"
#include "source/units/unit.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/units/unitbuilder.h"
#include "tests/source/game/samplegame.h"

namespace
{

CCountry& Country(const char* tag)
{
    return *LookupCountryTag(tag).GetCountry();
}

// Dereferences without a check, so the id must belong to a province of the map.
CProvince& Province(int id)
{
    return *GetCurrentGameState().GetProvince(id);
}

class CountryExileTest : public CSampleGameTest
{
protected:
    void SetUp() override
    {
        CSampleGameTest::SetUp();
        m_game.StartNewGame();
        m_game.SetUp(7);
    }

    CHeadlessGame m_game;
};

// Two provinces of 5 points each, one of them held by France.
TEST_F(CountryExileTest, TheSurrenderLevelIsTheLossOverUnity)
{
    CCountry& germany = Country("GER");
    // The second province is reached through the head's next node below, so there have to be two.
    ASSERT_GE(germany.GetOwnedProvinces().GetSize(), 2);
    // Every owned province is cleared first, so that the two set below make up the whole total of
    // 10 points.
    for (const auto* node = germany.GetOwnedProvinces().GetHead(); node; node = node->next)
        Province(node->value).SetVictoryPoints(0);
    const int kept = germany.GetOwnedProvinces().GetHeadData();
    const int lost = germany.GetOwnedProvinces().GetHead()->next->value;
    Province(kept).SetVictoryPoints(5);
    Province(lost).SetVictoryPoints(5);
    Province(lost).SetController(LookupCountryTag("FRA"), GetCurrentGameState().GetDate(), false, false);
    // The occupied share is read only after this refresh, which follows the changes to points and
    // control.
    germany.UpdateRelationLists();
    // 5 of 10 points are in French hands.
    EXPECT_EQ(germany.GetOccupiedShare(), CFixedPoint(0.5f));
    germany.SetNationalUnity(CFixedPoint(100));
    // The share is divided by unity taken as a percentage: 0.5 / 1.00 = 0.5, and at a unity of 50
    // it is 0.5 / 0.50 = 1.
    EXPECT_EQ(germany.GetSurrenderLevel(), CFixedPoint(0.5f));
    germany.SetNationalUnity(CFixedPoint(50));
    EXPECT_EQ(germany.GetSurrenderLevel(), CFixedPoint(1));
    germany.SetNationalUnity(CFixedPoint(25));
    // 0.5 / 0.25 would be 2, so the level is capped at 1.
    EXPECT_EQ(germany.GetSurrenderLevel(), CFixedPoint(1));
    germany.SetGovernmentInExile(true);
    // A government already in exile has no surrender level, however much is occupied.
    EXPECT_EQ(germany.GetSurrenderLevel(), CFixedPoint());
}

// Czechoslovakia at war with Hungary and at its surrender level.
class CountrySurrenderSaveTest : public CountryExileTest
{
protected:
    CCountry& BeatenCzechs()
    {
        CDeclareWarAction declaration(LookupCountryTag("HUN"), LookupCountryTag("CZE"),
                                      GetCurrentGameState().GetDate());
        // The war goes through the session as a command and is carried out by the frame run next.
        // The session is handed the raw pointer, so the unique_ptr gives it up.
        m_game.GetGameSession().PostCommand(declaration.CreateCommand().release());
        m_game.RunFrame();
        CCountry& czechs = Country("CZE");
        // EXPECT is used here because a fatal gtest assertion cannot stand in a function that
        // returns a value.
        EXPECT_TRUE(czechs.IsAtWar());
        CProvince& lost = Province(czechs.GetOwnedProvinces().GetHeadData());
        lost.SetVictoryPoints(5);
        lost.SetController(LookupCountryTag("HUN"), GetCurrentGameState().GetDate(), false, false);
        // At a unity of 1 the loss of a hundredth of all points already brings the level to 1, so
        // the one province is enough whatever the others are worth.
        czechs.SetNationalUnity(CFixedPoint(1));
        czechs.UpdateRelationLists();
        EXPECT_EQ(czechs.GetSurrenderLevel(), CFixedPoint(1));
        return czechs;
    }

    // Writes the game, loads it into the same state object and launches it again. A failed load
    // leaves only this helper, and the calling test carries on.
    void SaveAndLoad(const char* name)
    {
        WriteSaveGame(m_game.GetState(), name);
        ASSERT_TRUE(m_game.GetState().LoadSaveFile(name));
        m_game.Launch();
    }
};

TEST_F(CountrySurrenderSaveTest, TheSurrenderMarkSurvivesSaveLoadSaveByteForByte)
{
    CCountry& czechs = BeatenCzechs();
    // Runs the check by hand, as no midnight passes in this test.
    czechs.CheckSurrender();
    SaveAndLoad("save games/surrendered.brel");
    // The reference dates from before the load. The tests count on the country object staying in
    // place while its contents are read anew.
    EXPECT_TRUE(czechs.HasSurrendered());
    EXPECT_FALSE(Country("HUN").HasSurrendered());
    WriteSaveGame(m_game.GetState(), "save games/surrendered again.brel");
    // Comparing whole files also catches anything that a load drops, changes or puts in another
    // order, not just the mark.
    EXPECT_EQ(ReadFileBytes("save games/surrendered again.brel"), ReadFileBytes("save games/surrendered.brel"));
}

// The mark is set by the midnight check alone: a country that reached its
// level after it is still due to surrender once loaded, and its on-actions
// are still to run.
TEST_F(CountrySurrenderSaveTest, ASurrenderDueAtTheSaveIsStillDueOnceLoaded)
{
    CCountry& czechs = BeatenCzechs();
    // CheckSurrender is left out on purpose: the level stands at 1 but the mark is not set, and
    // the load must neither set it nor lose the war.
    SaveAndLoad("save games/due.brel");
    EXPECT_FALSE(czechs.HasSurrendered());
    EXPECT_TRUE(czechs.IsAtWar());
    EXPECT_EQ(czechs.GetSurrenderLevel(), CFixedPoint(1));
}

TEST_F(CountryExileTest, ProvincesWithoutPointsAreNoLoss)
{
    CCountry& swiss = Country("SWI");
    for (const auto* node = swiss.GetOwnedProvinces().GetHead(); node; node = node->next)
        Province(node->value).SetVictoryPoints(0);
    // The total is now 0, and the share must come out as 0 and not as a division by it.
    swiss.UpdateRelationLists();
    EXPECT_EQ(swiss.GetOccupiedShare(), CFixedPoint());
}

// The second entry changes nothing; the money goes home with the
// government.
TEST_F(CountryExileTest, ExileIsEnteredOnce)
{
    CCountry& poland = Country("POL");
    poland.SetManpower(CFixedPoint(100));
    // Refers to the pool that the country uses at home. Exile switches GetPool to another one, so
    // this reference and a later GetPool call no longer mean the same goods.
    CGoodsPool& stockpile = *poland.GetPool();
    stockpile.Set(2, CFixedPoint(40));
    poland.SetGovernmentInExile(true);
    poland.SetGovernmentInExile(true);
    EXPECT_TRUE(poland.IsGovernmentInExile());
    // Entering exile leaves a tenth: 100 becomes 10. Had the second call counted too, 1 would be
    // left.
    EXPECT_EQ(poland.GetManpower(), CFixedPoint(10));
    EXPECT_EQ(stockpile.Get(2), CFixedPoint());
    // The 40 moved from the home pool into the one now in use.
    EXPECT_EQ(poland.GetPool()->Get(2), CFixedPoint(40));
    poland.SetGovernmentInExile(false);
    EXPECT_FALSE(poland.IsGovernmentInExile());
    // Going home does not bring back the manpower lost on entry.
    EXPECT_EQ(poland.GetManpower(), CFixedPoint(10));
}

// The leader alone stays leader; with members, the strongest one at home
// takes the lead.
TEST_F(CountryExileTest, AFactionLeaderInExileHandsOverTheLead)
{
    CFaction& comintern = *GetIdeologyDataBase().GetFactionByName("comintern");
    Country("SOV").SetGovernmentInExile(true);
    EXPECT_EQ(comintern.GetFactionLeader(), LookupCountryTag("SOV"));
    CFaction& axis = *GetIdeologyDataBase().GetFactionByName("axis");
    // With Hungary the faction has three members, so two are left at home to choose between.
    Country("HUN").JoinFaction(&axis);
    // Industry decides the choice: 50 for Italy against 20 for Hungary.
    Country("ITA").SetIndustry(50, 50);
    Country("HUN").SetIndustry(20, 20);
    Country("GER").SetGovernmentInExile(true);
    EXPECT_EQ(axis.GetFactionLeader(), LookupCountryTag("ITA"));
    // The former leader loses the lead but remains a member.
    EXPECT_EQ(axis.GetMembers().GetSize(), 3);
}

TEST_F(CountryExileTest, AnExileSendsSuppliesAndFuelToItsHost)
{
    CCountry& poland = Country("POL");
    poland.SetGovernmentInExile(true);
    const int london = Country("ENG").GetTrueCapital();
    // The host is found through the acting capital: placing it in London makes England the one
    // that receives the goods.
    poland.SetActingCapitalId(london);
    const CFixedPoint hostSupplies = Province(london).GetPool().Get(0);
    // Taken after exile began, since the pool in use changes at that moment.
    CGoodsPool& own = *poland.GetPool();
    own.Set(0, CFixedPoint(50));
    own.Set(1, CFixedPoint(10));
    own.Set(2, CFixedPoint(7));
    poland.SendExileGoods();
    EXPECT_EQ(own.Get(0), CFixedPoint());
    EXPECT_EQ(own.Get(1), CFixedPoint());
    // Goods 0 and 1 are sent off whole, while good 2 is not part of the shipment.
    EXPECT_EQ(own.Get(2), CFixedPoint(7));
    EXPECT_EQ(Country("ENG").GetLedger(kLedgerFromExiles).Get(0), CFixedPoint(50));
    EXPECT_EQ(Country("ENG").GetLedger(kLedgerFromExiles).Get(1), CFixedPoint(10));
    // The supplies arrive in the province of the host's capital, on top of what lay there, and the
    // ledger above records the same 50.
    EXPECT_EQ(Province(london).GetPool().Get(0), hostSupplies + CFixedPoint(50));
}

// Poland in exile, its capital occupied by Germany: Germany may liberate
// it, France may not. Poland still owns its capital.
TEST_F(CountryExileTest, AnExileWhoseCapitalAnotherControlsMayBeLiberated)
{
    CCountry& poland = Country("POL");
    ASSERT_GE(poland.GetOwnedProvinces().GetSize(), 2);
    EXPECT_FALSE(Country("GER").MayLiberateCountries());
    poland.SetGovernmentInExile(true);
    EXPECT_FALSE(Country("GER").MayLiberateCountries()) << "Poland still controls its capital";
    // Control alone changes hands. The assertion below confirms that Poland still owns the
    // province, so occupation is enough.
    Province(poland.GetTrueCapital())
        .SetController(LookupCountryTag("GER"), GetCurrentGameState().GetDate(), false, false);
    ASSERT_EQ(Province(poland.GetTrueCapital()).GetOwner(), LookupCountryTag("POL"));
    EXPECT_TRUE(Country("GER").GetPossibleLiberations().Contains(LookupCountryTag("POL")));
    // France holds nothing of Poland's capital, so the same exile gives it no such right.
    EXPECT_FALSE(Country("FRA").MayLiberateCountries());
}

// A regiment that draws no supplies comes home as militia; the others stay
// what they are, and fleets are left alone.
TEST_F(CountryExileTest, LeavingExileTurnsUnsuppliedRegimentsIntoMilitia)
{
    CCountry& germany = Country("GER");
    CUnit* army = nullptr;
    // Looks for the first army that has sub-units, so there is a regular regiment to compare with
    // the added one.
    for (const auto* node = germany.GetUnits().GetHead(); node && !army; node = node->next) {
        if (node->value->IsArmy() && !node->value->GetSubUnitList().IsEmpty())
            army = node->value;
    }
    ASSERT_NE(army, nullptr);
    const CString kept = army->GetSubUnitList().GetHeadData()->GetDefinition().GetKey();
    const CSubUnitDefinition unsupplied = MakeSubUnitType({});
    CSubUnit& added = AddSubUnitOf(*army, unsupplied);
    // Germany is not in exile at this point, so leaving it must not touch the regiments.
    germany.SetGovernmentInExile(false);
    EXPECT_EQ(added.GetDefinition().GetKey(), "test_brigade") << "a country at home raises nothing";
    // Puts the flag in place by reading it as text, without a call to SetGovernmentInExile(true).
    // The next call then really does end an exile.
    ReadFromText(germany, "government_in_exile = yes");
    germany.SetGovernmentInExile(false);
    EXPECT_EQ(added.GetDefinition().GetKey(), "militia_brigade");
    // The regiment at the head of the list keeps its type, so the change picks out regiments one
    // by one and does not take the whole army.
    EXPECT_EQ(army->GetSubUnitList().GetHeadData()->GetDefinition().GetKey(), kept);
}

// A screen that shows no unit messages, as a multiplayer game's may.
class CQuietIdler : public CKovIdler
{
public:
    bool AreUnitMessagesShown() const override { return false; }
};

// Germany's chief of staff of 1936 enters the country's list on his first
// day, once, on every machine whatever its screen shows.
TEST_F(CountryExileTest, AMinisterBecomesAvailableOnHisFirstDay)
{
    CCountry& germany = Country("GER");
    CMinister* minister = FindMinister(906);
    ASSERT_NE(minister, nullptr);
    EXPECT_FALSE(germany.GetMinisters().Contains(minister));
    CQuietIdler quiet;
    CKovIdler* previous = GetCurrentIdler();
    // The idler is a local object, so the former one has to be put back before the test ends. The
    // checks in between are EXPECTs, which do not return early and skip that.
    SetCurrentIdler(&quiet);
    // One date before his first day, the day itself and the one after. The last would reveal a
    // second entry.
    for (const CKovDate& date : {CKovDate(1936, 2, 28), CKovDate(1936, 3, 1), CKovDate(1936, 3, 2)}) {
        GetCurrentGameState().SetDate(date);
        germany.DailyUpdate(GetCurrentGameState());
        EXPECT_EQ(germany.GetMinisters().Contains(minister), date == CKovDate(1936, 3, 1) || date > CKovDate(1936, 3, 1));
    }
    SetCurrentIdler(previous);
    // Contains cannot tell one entry from two, so the list is counted through.
    int listed = 0;
    for (const auto* node = germany.GetMinisters().GetHead(); node; node = node->next)
        listed += node->value == minister ? 1 : 0;
    EXPECT_EQ(listed, 1);
}

// A division away from any theatre falls back to the acting capital at a
// tenth of its strength; shattered again there, it dissolves.
TEST_F(CountryExileTest, AShatteredUnitFallsBackToTheCapitalOrDissolves)
{
    CCountry& germany = Country("GER");
    CProvince* capital = germany.GetActingCapitalLocation();
    ASSERT_NE(capital, nullptr);
    CUnit* division = nullptr;
    for (const auto* node = germany.GetUnits().GetHead(); node && !division; node = node->next) {
        if (node->value->IsArmy() && node->value->GetLevel() > 1 && !node->value->GetSubUnitList().IsEmpty())
            division = node->value;
    }
    ASSERT_NE(division, nullptr);
    // Taken out from under its parent, so that it is handled as a unit by itself.
    division->DetachFromParent();
    // 0 stands for none found yet, and the search ends at the first owned province other than the
    // capital.
    int away = 0;
    for (const auto* node = germany.GetOwnedProvinces().GetHead(); node && !away; node = node->next)
        away = node->value != capital->GetId() ? node->value : 0;
    division->SetLocation(&Province(away));
    CSubUnit& first = *division->GetSubUnitList().GetHeadData();
    first.SetStrength(CFixedPoint(3));
    germany.OnUnitShattered(*division);
    EXPECT_EQ(division->GetLocationProvince(), capital);
    // A tenth of 3.
    EXPECT_EQ(first.GetStrength(), CFixedPoint(0.3f));
    EXPECT_FALSE(GetCurrentGameState().IsQueuedForDeletion(*division));
    // The division now stands in the capital already, so the same call has no place left to send
    // it and queues it for deletion.
    germany.OnUnitShattered(*division);
    EXPECT_TRUE(GetCurrentGameState().IsQueuedForDeletion(*division)) << "nowhere else to go";
}

} // namespace
