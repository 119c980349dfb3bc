/*
 * Runs the alert row of the main screen against a sample game, and the small calculations behind
 * the alerts without any game. In the game tests, Update evaluates the alerts once a period has
 * passed on the idler's clock, and each alert shown gets a window in its slot and plays a sound.
 * The tests therefore advance the idler first and then update the manager, and read the outcome
 * from the slots and from the names the idler has recorded. A slot without a shown alert has a
 * null window.
 */
#include "source/views/messages/alertmanager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "morvanelib/graphics/graphicalobject.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/icon.h"
#include "source/app/kovidler.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/economy/technology.h"
#include "source/game/kovdate.h"
#include "source/units/deployment.h"
#include "source/units/subunitdatabase.h"
#include "source/units/unit.h"
#include "tests/source/game/samplegame.h"
#include "tests/source/units/unitbuilder.h"
#include "tests/source/views/drawnpicture.h"
#include "tests/source/views/viewscreen.h"

namespace
{

// Stands in for the game's idler and records sounds and clicked alerts by name, so a test can
// count them. The GUI pointer is borrowed and has to outlive the idler.
class CAlertIdler : public CKovIdler
{
public:
    explicit CAlertIdler(CKovGui* gui) : m_gui(gui) {}
    CKovGui* GetGui() const override { return m_gui; }
    void PlaySound(const CString& name) override { sounds.push_back(name.GetString()); }
    void OnAlertClicked(const CString& name) override { clicked.push_back(name.GetString()); }

    std::vector<std::string> sounds;
    std::vector<std::string> clicked;

private:
    CKovGui* m_gui;
};

class AlertManagerTest : public CSampleGameTest
{
protected:
    // The order follows the dependencies: the sample game, then the screen with its graphic types
    // and layouts, then the idler on that screen, and last the manager, which refers to both. The
    // members are optionals so that they can be built here, after the base has set up the game.
    void SetUp() override
    {
        CSampleGameTest::SetUp();
        m_screen.emplace(true);
        m_screen->gui->GetGraphics()->ReadTypeFile("interface/messagepopups.gfx");
        m_screen->gui->GetGraphics()->LoadStartupTypes();
        CList<CString> layouts;
        layouts.AddTail(CString("interface/messagepopups.gui"));
        m_screen->gui->LoadLayouts(layouts);
        m_idler.emplace(m_screen->gui.get());
        m_alerts.emplace(*m_idler, *m_screen->gui);
    }

    // Takes everything down in reverse order. Without the explicit resets the members would live
    // until the fixture's destructor, which runs after the base's TearDown has already ended the
    // sample game.
    void TearDown() override
    {
        m_alerts.reset();
        m_idler.reset();
        m_screen.reset();
        CSampleGameTest::TearDown();
    }

    // The slot must be showing its alert, since a hidden one has no window to ask for a position.
    int X(int slot) const { return m_alerts->GetEntry(slot).window->GetPosition().x; }

    std::optional<CViewScreen> m_screen;
    std::optional<CAlertIdler> m_idler;
    std::optional<CAlertManager> m_alerts;
};

TEST_F(AlertManagerTest, ShownAlertsFormAGapFreeRowInTheOrderTheyAppeared)
{
    for (const int slot : {0, 1, 5})
        m_alerts->SetAlertActive(slot, true);
    // Places are 36 apart starting at 4, counted by place in the row and not by slot: slot 5 is
    // third, so it stands at 4 + 2 * 36 = 76.
    EXPECT_EQ(X(0), 4);
    EXPECT_EQ(X(1), 40);
    EXPECT_EQ(X(5), 76);
    EXPECT_EQ(m_idler->sounds, std::vector<std::string>(3, "message"));
    const CIcon* icon = m_alerts->GetEntry(5).window->GetIcon("alerticon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(GetDrawnPicture(icon), 5) << "each alert its own picture";

    m_alerts->SetAlertActive(1, false);
    EXPECT_EQ(m_alerts->GetEntry(1).window, nullptr);
    // Slot 5 closes the gap and moves from 76 to 40, which frees 76 for slot 7.
    EXPECT_EQ(X(5), 40);
    m_alerts->SetAlertActive(7, true);
    EXPECT_EQ(X(7), 76);
}

TEST_F(AlertManagerTest, TooltipsAndClicksGoByTheAlertsWidgets)
{
    m_alerts->SetAlertActive(7, true);
    CFixedWindow* window = m_alerts->GetEntry(7).window;
    CIcon* icon = window->GetIcon("alerticon");
    CIcon* banner = window->GetIcon("alerticon_banner");
    EXPECT_EQ(m_alerts->GetAlertTooltip(banner).text.GetString(), m_alerts->GetEntry(7).tooltip.text.GetString());
    EXPECT_TRUE(m_alerts->OwnsWidget(icon));
    // Tooltips belong to the icon and the banner. The window around them has none, and a null
    // widget is a legal question with an empty answer.
    EXPECT_TRUE(m_alerts->GetAlertTooltip(window).text.IsEmpty());
    EXPECT_TRUE(m_alerts->GetAlertTooltip(nullptr).second.IsEmpty());
    // The icon hands itself over as the clicked button, and the idler must then receive the name
    // of the alert in slot 7.
    icon->NotifyAll(&CButtonObserver::ButtonClicked, static_cast<CButton*>(icon));
    EXPECT_EQ(m_idler->clicked, std::vector<std::string>{"alert_free_tech_slots"});
}

TEST_F(AlertManagerTest, TheFirstFrameEvaluatesAndTheNextOnlyAfterThreeSeconds)
{
    GetCurrentGameState().SetPlayerCountry(LookupCountryTag("ITA"));
    EXPECT_TRUE(m_alerts->Update());
    const size_t afterFirst = m_idler->sounds.size();
    ASSERT_GT(afterFirst, 0u);
    // Hides whatever the first evaluation showed, so that the next one has to show it again and
    // play the sounds again. That makes the sound count reveal whether an evaluation took place.
    for (int slot = 0; slot < CAlertManager::kAlertCount; ++slot)
        m_alerts->SetAlertActive(slot, false);
    // One second is short of the three-second period, so nothing happens; with the next 2.5 the
    // clock stands at 3.5 and the same alerts return, which doubles the count.
    m_idler->Update(1.0f);
    m_alerts->Update();
    EXPECT_EQ(m_idler->sounds.size(), afterFirst);
    m_idler->Update(2.5f);
    m_alerts->Update();
    EXPECT_EQ(m_idler->sounds.size(), 2 * afterFirst);
}

TEST_F(AlertManagerTest, ItalyStartsAtWarWithAlbaniaAndTheListOutlivesASwappedEnemy)
{
    GetCurrentGameState().SetPlayerCountry(LookupCountryTag("ITA"));
    m_alerts->Update();
    ASSERT_NE(m_alerts->GetEntry(0).window, nullptr);
    const std::string delayed = m_alerts->GetEntry(0).tooltip.second.GetString();
    EXPECT_NE(delayed.find("Albania (@ALB)"), std::string::npos) << delayed;

    // The list is rebuilt only when the number of enemies changes.
    const CCountry& italy = *LookupCountryTag("ITA").GetCountry();
    CDiplomacyStatus* albania = italy.GetRelation(LookupCountryTag("ALB"));
    CDiplomacyStatus* greece = italy.GetRelation(LookupCountryTag("GRE"));
    ASSERT_TRUE(albania != nullptr && greece != nullptr && albania->HasWar() && !greece->HasWar());
    // Greece must receive the war before Albania loses it, because it is read from Albania's
    // status. Italy still has one enemy afterwards, so the old text naming Albania is expected to
    // remain.
    greece->SetWar(albania->GetWar());
    albania->SetWar(nullptr);
    m_idler->Update(CAlertManager::kEvaluationPeriod);
    m_alerts->Update();
    ASSERT_NE(m_alerts->GetEntry(0).window, nullptr);
    EXPECT_EQ(m_alerts->GetEntry(0).tooltip.second.GetString(), delayed);
}

TEST_F(AlertManagerTest, ItalysDivisionIsListedOnceItWaitsForDeployment)
{
    const CCountryTag italy = LookupCountryTag("ITA");
    GetCurrentGameState().SetPlayerCountry(italy);
    CCountry& country = *italy.GetCountry();
    m_alerts->Update();
    // Guards the later check: the alert has to come from the division added below, not from
    // something the sample game already had waiting.
    ASSERT_EQ(m_alerts->GetEntry(1).window, nullptr);

    auto division = std::make_unique<CArmy>(3);
    division->SetID(CID{41, 980000});
    division->SetOwner(italy);
    division->SetName(CString("Divisione Sabauda"));
    // Two brigades, so that a list with one entry per brigade would name the division twice.
    for (int brigade = 0; brigade < 2; ++brigade)
        AddSubUnitOf(*division, *GetSubUnitDataBase().GetSubUnit("infantry_brigade"));
    auto deployment = std::make_unique<CUnitDeployment>(italy);
    deployment->SetID(CID{41, 980010});
    // Ownership passes from the division's pointer to the deployment and from there to the
    // country's queue, so neither local pointer may be used afterwards.
    deployment->SetUnit(std::move(division));
    country.AddToDeploymentQueue(std::move(deployment));
    m_idler->Update(CAlertManager::kEvaluationPeriod);
    m_alerts->Update();
    ASSERT_NE(m_alerts->GetEntry(1).window, nullptr);
    const std::string delayed = m_alerts->GetEntry(1).tooltip.second.GetString();
    // Equal first and last positions mean one mention at most. They are also equal when the name
    // is absent, so the next check is needed to prove that it appears.
    EXPECT_EQ(delayed.find("Divisione Sabauda"), delayed.rfind("Divisione Sabauda")) << delayed;
    EXPECT_NE(delayed.find("Divisione Sabauda"), std::string::npos) << delayed;
}

// Research queued in 1900 is decades ahead of its time, until the player
// hands research to the AI.
TEST_F(AlertManagerTest, ResearchFarAheadIsListedUnlessTheAIRunsResearch)
{
    // No player country is set here, unlike in the tests above, so the alert relies on Germany
    // being the sample game's player.
    CCountry* germany = LookupCountryTag("GER").GetCountry();
    const CTechnology* technology = GetTechnologyDataBase().GetTechnology(1);
    ASSERT_NE(technology, nullptr);
    germany->GetResearchQueue().AddTail(technology);
    GetCurrentGameState().SetDate(CKovDate(1900, 1, 1));
    m_alerts->Update();
    ASSERT_NE(m_alerts->GetEntry(9).window, nullptr);
    const std::string delayed = m_alerts->GetEntry(9).tooltip.second.GetString();
    EXPECT_NE(delayed.find(technology->GetName().GetString()), std::string::npos) << delayed;

    // Handing research to the AI must silence both research alerts, the one for projects ahead of
    // time in slot 9 and the one for free slots in slot 7.
    GetCurrentGameState().GetLocalPlayer().automation[2] = 1;
    m_idler->Update(CAlertManager::kEvaluationPeriod);
    m_alerts->Update();
    EXPECT_EQ(m_alerts->GetEntry(9).window, nullptr);
    EXPECT_EQ(m_alerts->GetEntry(7).window, nullptr);
    GetCurrentGameState().GetLocalPlayer().automation[2] = 0;
}

TEST(AlertConditionsTest, WastedIcIsTheSurplusOverTheNeed)
{
    // The result is in thousandths: 10.25 - 5 leaves 5.25, raw 5250. A surplus of zero or less
    // gives no value, and neither does the case where the need and the last argument are both 0.
    EXPECT_EQ(WastedIc(5.0f, 10.25f, 20), CFixedPoint::FromRawSaturated(5250));
    EXPECT_EQ(WastedIc(5.0f, 5.0f, 20), std::nullopt);
    EXPECT_EQ(WastedIc(6.0f, 5.0f, 20), std::nullopt);
    EXPECT_EQ(WastedIc(0.0f, 5.0f, 0), std::nullopt);
    // Counts calendar years alone: 1939 - 1936 is 3, although the date is a day short of 1937.
    EXPECT_EQ(YearsAhead(1939, CKovDate(1936, 12, 31)), 3);
}

TEST(AlertConditionsTest, ResourcesRunOutWithinThirtyDays)
{
    struct Case
    {
        std::int64_t stock;
        std::int64_t balance;
        std::optional<int> days;
    };
    // The cases fit a whole-number quotient plus one: 100000 / 10000 gives 10, so day 11, and
    // -5000 / 10000 truncates to 0, so day 1. The limit of thirty applies to the quotient, since
    // 30 still yields 31 while 40 yields nothing. A balance of 0 never empties the stock, and a
    // stock two days in debt gives no value. The last stock exceeds 32 bits and needs 64-bit
    // arithmetic.
    const Case cases[] = {{100000, -10000, 11}, {400000, -10000, std::nullopt}, {-5000, -10000, 1},
                          {100000, 0, std::nullopt}, {-20000, -10000, std::nullopt},
                          {3000000000LL, -100000000LL, 31}};
    for (const Case& c : cases)
        EXPECT_EQ(DaysUntilRunOut(c.stock, c.balance), c.days) << c.stock << " " << c.balance;
}

TEST(AlertConditionsTest, ResearchSlotsAreFreeWhileLeadershipExceedsTheProjects)
{
    // Leadership is in thousandths, so 5000 carries five projects: a fourth leaves a slot free, a
    // fifth does not.
    EXPECT_TRUE(HasFreeResearchSlots(5000, 4));
    EXPECT_FALSE(HasFreeResearchSlots(5000, 5));
}

TEST(AlertConditionsTest, UnitListsStopAfterTwentyLines)
{
    CString list;
    int count = 0;
    for (int unit = 0; unit < 25; ++unit)
        AppendCappedLine(list, count, CString("u\n"));
    EXPECT_EQ(count, 25);
    std::string expected;
    for (int line = 0; line < 20; ++line)
        expected += "u\n";
    EXPECT_EQ(list.GetString(), expected + "& ...");
}

} // namespace
