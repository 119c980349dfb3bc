/*
 * Checks what the province window shows and posts, from texts that depend on intelligence to level
 * icons, weather, flags and build buttons. The first fixture puts a view over an owner that
 * records selections and posted commands; ShowProvince sets the intelligence level and then shows
 * the province, and the row helpers find buildings in the two list boxes. The second fixture runs
 * a headless game, so a recorded command can be handed to its session and followed into the game
 * state and the saved file.
 */
#include "source/views/provinceview.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/graphics/graphicalobject.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/gui/instanttextbox.h"
#include "source/common/localisedtext.h"
#include "source/country/country.h"
#include "source/economy/goodspool.h"
#include "source/economy/technology.h"
#include "source/economy/technologystatus.h"
#include "source/economy/productioncommands.h"
#include "source/game/headlessgame.h"
#include "source/game/savegamefile.h"
#include "source/map/building.h"
#include "source/map/province.h"
#include "source/map/provincebuilding.h"
#include "source/map/weather.h"
#include "source/views/provincerows.h"
#include "tests/morvanelib/tokens/readertestsupport.h"
#include "tests/source/game/samplegame.h"
#include "tests/source/views/drawnpicture.h"
#include "tests/source/views/viewscreen.h"

namespace
{

constexpr int kBerlin = 89;
constexpr int kWarsaw = 203;

// The sample's technologies make none of these buildings available: a
// technology of the test's own does.
void EnableBuilding(const CCountryTag& country, const char* key)
{
    // The technology is read from a single line of script, such as activate_building = industry,
    // and then added to the country's status with the value 1. Call this before ShowProvince when
    // the row's button has to be enabled.
    CTechnology enabler(CString("building_enabler"), 0);
    const auto reader = MakeTextReader("activate_building = " + std::string(key));
    enabler.Read(*reader);
    country.GetCountry()->GetTechnologyStatus().AddTechnology(enabler, CFixedPoint(1));
}

// Takes thousandths, so Raw(2500) is 2.5 and Raw(-4000) is -4. It gives tests fractions that the
// whole numbers passed to CFixedPoint elsewhere here do not.
CFixedPoint Raw(int raw)
{
    CFixedPoint value;
    value.SetRaw(raw);
    return value;
}

class ProvinceViewTest : public CSampleGameTest
{
protected:
    void SetUp() override
    {
        CSampleGameTest::SetUp();
        m_screen.emplace(true);
        // A failed ASSERT ends SetUp early and GoogleTest then skips the test body, so no test
        // runs with a null view or window.
        ASSERT_TRUE(m_screen->AreTypesRead());
        m_view = std::make_unique<CProvinceView>(m_screen->owner);
        ASSERT_NE(m_view->GetWindow(), nullptr);
    }

    void TearDown() override
    {
        // The view was constructed with the screen's owner, so it goes before the screen. Both
        // resets also work on empty members, which matters because TearDown still runs after a
        // SetUp that stopped early.
        m_view.reset();
        m_screen.reset();
        CSampleGameTest::TearDown();
    }

    static CProvince& Province(int id) { return *GetCurrentGameState().GetProvince(id); }
    static CCountryTag Germany() { return LookupCountryTag("GER"); }
    static const CBuilding& Building(const char* key) { return *GetBuildingDataBase().GetBuildingByName(key); }

    // The level is stored in the province for Germany before the view is shown, so the texts are
    // filled according to it. Tests call this again with another level to compare the two
    // displays.
    void ShowProvince(int id, int intel)
    {
        Province(id).SetIntelLevel(Germany(), intel);
        m_view->SetProvince(&Province(id));
        m_view->Show();
    }

    std::string Text(const char* box) const
    {
        return m_view->GetWindow()->GetInstantTextBox(box)->GetText().GetString();
    }

    // The cast relies on these list boxes holding nothing but CBuildingMember rows. The pointers
    // are borrowed from the window, so look the rows up again after a reload, which replaces it.
    std::vector<CBuildingMember*> Rows(const char* list) const
    {
        std::vector<CBuildingMember*> rows;
        const CGuiListbox* listbox = m_view->GetWindow()->GetListbox(list);
        for (const auto* node = listbox->GetRows().GetHead(); node; node = node->next)
            rows.push_back(static_cast<CBuildingMember*>(node->value));
        return rows;
    }

    // A key in neither list throws with the key as its message, so a missing row fails the test by
    // name and callers need no null check.
    CBuildingMember& Row(const char* key) const
    {
        for (const char* list : {"buildings_left", "buildings_right"}) {
            for (CBuildingMember* row : Rows(list)) {
                if (row->GetBuilding().GetKey() == key)
                    return *row;
            }
        }
        throw std::runtime_error(key);
    }

    // Frame of each level icon, 0 for a hidden one.
    static std::vector<int> Levels(const CBuildingMember& row)
    {
        std::vector<int> frames;
        // The drawn picture counts from 0, so 1 is added to keep 0 free for hidden icons: the
        // first picture gives 1, the third gives 3.
        for (const CIcon* icon : row.GetLevelIcons())
            frames.push_back(icon->IsVisible() ? GetDrawnPicture(icon) + 1 : 0);
        return frames;
    }

    static std::string Localised(const char* key)
    {
        return GetLocalisedText(CSourceLocation("provinceview", 0), key).GetString();
    }

    std::optional<CViewScreen> m_screen;
    std::unique_ptr<CProvinceView> m_view;
};

TEST_F(ProvinceViewTest, NumbersShowOnlyWithFullIntelligence)
{
    CProvince& berlin = Province(kBerlin);
    // Metal gets 2.5 of a possible 5 and oil a maximum of zero, so that one good has a figure to
    // hide below full intelligence and the other has none.
    berlin.GetMaxProducing().Set(kGoodsMetal, CFixedPoint(5));
    berlin.GetCurrentProducing().Set(kGoodsMetal, Raw(2500));
    berlin.GetMaxProducing().Set(kGoodsCrudeOil, CFixedPoint());
    berlin.SetManpower(CFixedPoint(), false);

    // Level 8 is the last one that hides the figures. The metal becomes a question mark, while
    // oil, with nothing to produce, already shows its plain 0.
    ShowProvince(kBerlin, 8);
    EXPECT_EQ(Text("text_title"), "Berlin");
    EXPECT_EQ(Text("text_espionage"), "8");
    for (const char* box : {"text_partisans", "text_manpower", "text_leadership"})
        EXPECT_EQ(Text(box), "?") << box;
    EXPECT_EQ(Text("text_metal"), "\xA7Y?\xA7W");
    EXPECT_EQ(Text("text_oil"), "\xA7W" "0");

    ShowProvince(kBerlin, 9);
    // The expected figure is taken from GetResourceOutput and not from the 2.5 set above, so the
    // test compares the text with the output itself, whatever else goes into it. The raw value is
    // in thousandths, hence the division.
    const float metal = static_cast<float>(berlin.GetResourceOutput(kGoodsMetal).GetRaw()) / 1000.0f;
    EXPECT_EQ(Text("text_metal"), "\xA7R" + std::string(CString::FromFloatDecimals(metal, 1).GetString()));
    EXPECT_EQ(Text("text_oil"), "\xA7W" "0");
    EXPECT_EQ(Text("text_manpower"), "-");
    EXPECT_EQ(Text("text_leadership").substr(0, 1), "\xA7");
    EXPECT_EQ(Text("text_partisans"), FormatRevoltRisk(berlin.GetRevoltRisk()).GetString());
    // A risk of zero is written without a colour prefix, a positive one with it.
    EXPECT_EQ(FormatRevoltRisk(CFixedPoint()).GetString(), std::string("0.0%"));
    EXPECT_EQ(FormatRevoltRisk(Raw(2500)).GetString(), std::string("\xA7Y2.5%"));
}

TEST_F(ProvinceViewTest, TheBuildingTypesSplitIntoTwoHalves)
{
    ShowProvince(kBerlin, 9);
    // The lists expected below hold only for 11 types, so the count is asserted first. Index 0
    // appears in neither column.
    ASSERT_EQ(GetBuildingDataBase().GetBuildingCount(), 11);
    std::vector<int> left;
    std::vector<int> right;
    for (const CBuildingMember* row : Rows("buildings_left"))
        left.push_back(row->GetBuilding().GetIndex());
    for (const CBuildingMember* row : Rows("buildings_right"))
        right.push_back(row->GetBuilding().GetIndex());
    EXPECT_EQ(left, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(right, (std::vector<int>{6, 7, 8, 9, 10}));
    struct Case
    {
        int count;
        int lastLeft;
    };
    // Each case pairs a count with the last index still on the left, and the next index must fall
    // on the right. The three cases fit (count - 1) / 2: 11 gives 5, 10 gives 4 and 2 gives 0.
    for (const Case& c : {Case{11, 5}, Case{10, 4}, Case{2, 0}}) {
        EXPECT_TRUE(IsLeftBuildingColumn(c.lastLeft, c.count)) << c.count;
        EXPECT_FALSE(IsLeftBuildingColumn(c.lastLeft + 1, c.count)) << c.count;
    }
}

// Maximum 3, current 2.5 and 2 levels queued.
TEST_F(ProvinceViewTest, LevelIconsShowBuiltWorkingAndQueuedLevelsFromIntelligenceSix)
{
    CProvince& berlin = Province(kBerlin);
    CProvinceBuilding* industry = berlin.GetProvinceBuilding(&Building("industry"));
    ASSERT_NE(industry, nullptr);
    industry->SetSize(CFixedPoint(3));
    industry->SetLevel(Raw(2500));
    // The order is executed directly, without the owner or a session, so both levels are in the
    // queue as soon as Execute returns.
    CConstructBuildingCommand order(Germany(), Building("industry"), kBerlin, 2);
    order.Execute();
    ASSERT_EQ(GetQueuedLevels(Germany().GetCountry(), Building("industry"), berlin), 2);

    ShowProvince(kBerlin, 6);
    const CBuildingMember& row = Row("industry");
    ASSERT_EQ(row.GetLevelIcons().size(), 20u);
    // Read icon by icon: levels 1 and 2 are complete and show the first picture, level 3 is half
    // working and shows the second, and the two queued levels follow with the third. The other 15
    // of the 20 icons stay hidden.
    std::vector<int> expected = {1, 1, 2, 3, 3};
    expected.resize(20, 0);
    EXPECT_EQ(Levels(row), expected);
    EXPECT_EQ(GetDrawnPicture(row.GetWindow()->GetIcon("building_icon")), 0) << "the button's first picture";

    // One step below the threshold the row gives away neither the size nor the queue: a single
    // icon with the first picture is left, though nothing about the building has changed.
    ShowProvince(kBerlin, 5);
    expected.assign(20, 0);
    expected[0] = 1;
    EXPECT_EQ(Levels(Row("industry")), expected);
}

TEST_F(ProvinceViewTest, TheWeatherWidgetsFollowTheProvincesWeather)
{
    struct WindCase
    {
        int raw;
        int bar;
    };
    // The bar is full at a wind speed of 30 and stays at 100 beyond it. So 15 gives 15 * 100 / 30
    // = 50, 45 is held at 100, and 0.1 gives a third of a point, which is cut to 0.
    for (const WindCase& c : {WindCase{15000, 50}, WindCase{30000, 100}, WindCase{45000, 100}, WindCase{100, 0}})
        EXPECT_EQ(GetWindBarValue(Raw(c.raw)), c.bar) << c.raw;
    struct TemperatureCase
    {
        int raw;
        const char* text;
    };
    // A positive temperature gets an explicit plus, a negative one keeps its minus and zero has no
    // sign. Each of the three has its own colour letter.
    for (const TemperatureCase& c : {TemperatureCase{12300, "\xA7G+12.3C"}, TemperatureCase{0, "\xA7Y" "0.0C"},
                                     TemperatureCase{-4000, "\xA7R-4.0C"}})
        EXPECT_EQ(FormatTemperature(Raw(c.raw)).GetString(), std::string(c.text)) << c.raw;

    ShowProvince(kBerlin, 9);
    CWeather& weather = Province(kBerlin).GetWeather();
    weather.SetWindSpeed(Raw(15000));
    weather.SetTemperature(Raw(-4000));
    weather.SetFrozen(CFixedPoint(1));
    // The weather was changed after the province was shown, so the widgets need an Update to take
    // it over. Wind of 15 then stands at frame 50, as in the table above, and a frozen value of 1
    // selects the second ground picture.
    m_view->Update();
    EXPECT_EQ(m_view->GetWindow()->GetIcon("wind_status")->GetGraphicalObject()->GetFrame(), 50);
    EXPECT_EQ(GetDrawnPicture(m_view->GetWindow()->GetIcon("ground_status_icon")), 1);
    EXPECT_EQ(Text("temperature_txt"), "\xA7R-4.0C");
}

TEST_F(ProvinceViewTest, ThePortOnlyBuildingsButtonSaysWhyItIsDisabled)
{
    ShowProvince(kBerlin, 9);
    // Checked before the technology is added, because the missing technology is the reason given
    // while both conditions fail. Once it is there, the missing port remains as the reason.
    EXPECT_EQ(m_view->GetTooltip(Row("naval_base").GetWindow()->GetIcon("building_icon")).second.GetString(),
              Localised("PV_NB_TECH"));
    EnableBuilding(Germany(), "naval_base");
    // The port message depends on Berlin having no port, so this is asserted as a precondition.
    ASSERT_EQ(Province(kBerlin).GetPort(), nullptr);
    CBuildingMember& naval = Row("naval_base");
    const CGuiObject* button = naval.GetWindow()->GetIcon("building_icon");
    EXPECT_TRUE(naval.GetWindow()->GetIcon("building_icon")->IsDisabled());
    // No Update comes after the technology was added, so the tooltip has to find its reason at the
    // moment it is asked.
    const CTextLine line = m_view->GetTooltip(button);
    EXPECT_EQ(line.text, Building("naval_base").GetName());
    EXPECT_EQ(line.second.GetString(), Localised("PV_BUILD_ONLY_IN_PORT"));

    // Every level icon answers, however many the building has.
    const CTextLine level = m_view->GetTooltip(Row("industry").GetLevelIcons().back());
    EXPECT_FALSE(level.text.IsEmpty());
}

TEST_F(ProvinceViewTest, AnEnabledBuildButtonPostsOneLevelForThePlayer)
{
    // Added before the province is shown, so that the row is filled with the building already
    // available and its button is enabled.
    EnableBuilding(Germany(), "industry");
    ShowProvince(kBerlin, 9);
    CBuildingMember& industry = Row("industry");
    ASSERT_FALSE(industry.GetWindow()->GetIcon("building_icon")->IsDisabled());
    industry.OnBuild();
    // The owner only records the command and does not execute it, which lets the checks below
    // question it before it has any effect.
    ASSERT_EQ(m_screen->owner.posted.size(), 1u);
    auto* posted = dynamic_cast<CConstructBuildingCommand*>(m_screen->owner.posted.front().get());
    ASSERT_NE(posted, nullptr);
    EXPECT_EQ(posted->GetActingCountryIndex(), Germany().GetIndex());
    EXPECT_TRUE(posted->IsValid());
    // Permission depends on the sender and is separate from IsValid: the same valid command is
    // accepted from one sender and refused from the other.
    EXPECT_TRUE(posted->IsAllowedFrom(CCommandSender{1, true}));
    EXPECT_FALSE(posted->IsAllowedFrom(CCommandSender{2, false})) << "a client acting for another's country";

    // Warsaw is not the player's: its buttons are disabled and post nothing.
    ShowProvince(kWarsaw, 5);
    EXPECT_EQ(Text("text_manpower"), "?");
    CBuildingMember& foreign = Row("industry");
    EXPECT_TRUE(foreign.GetWindow()->GetIcon("building_icon")->IsDisabled());
    // Calling OnBuild directly passes by the disabled icon, so the method itself must refuse. The
    // count stays at the 1 posted for Berlin.
    foreign.OnBuild();
    EXPECT_EQ(m_screen->owner.posted.size(), 1u);
    const CTextLine line = m_view->GetTooltip(foreign.GetWindow()->GetIcon("building_icon"));
    EXPECT_EQ(line.text, Building("industry").GetName()) << "below intelligence 6 only the name";
}

TEST_F(ProvinceViewTest, TheOccupiersFlagSelectsItsCapitalAndBothOpenDiplomacy)
{
    ShowProvince(kBerlin, 9);
    EXPECT_FALSE(m_view->GetWindow()->GetIcon("occupier_flag")->IsVisible());
    EXPECT_TRUE(m_view->GetWindow()->GetIcon("owner_flag")->IsVisible());
    CRecordingViewOwner& owner = m_screen->owner;
    // The selection starts with one province to tell the flags apart: the owner's flag must leave
    // it alone, while the occupier's flag replaces it, so the size is 1 after both clicks.
    owner.selection.push_back(&Province(kBerlin));
    m_view->OnFlagClicked(m_view->GetWindow()->GetIcon("owner_flag"));
    EXPECT_EQ(owner.selection.size(), 1u);
    // The occupier's flag is hidden here, since Berlin is not occupied, but the handler is called
    // directly and does not need it visible.
    m_view->OnFlagClicked(m_view->GetWindow()->GetIcon("occupier_flag"));
    ASSERT_EQ(owner.selection.size(), 1u);
    EXPECT_EQ(owner.selection.front(), Germany().GetCountry()->GetCapitalLocation());
    // There is one entry for each click, so both flags reached the owner.
    EXPECT_EQ(owner.selected, (std::vector<int>{0, 0}));
    m_view->OnClose();
    EXPECT_TRUE(owner.selection.empty());
}

// A reload rebuilds the window bound as before and fills it again.
TEST_F(ProvinceViewTest, AReloadedWindowShowsTheProvinceAgain)
{
    ShowProvince(kBerlin, 9);
    // Kept only for comparing addresses. Do not read through it after the reload.
    const CFixedWindow* old = m_view->GetWindow();
    ASSERT_TRUE(m_view->Reload());
    EXPECT_NE(m_view->GetWindow(), old);
    EXPECT_TRUE(m_view->IsVisible());
    EXPECT_EQ(Text("text_title"), "Berlin");
    // Finding the rebuilt icon among the view's widgets and getting a tooltip for the flag show
    // that the new window is bound to the view and not merely filled.
    EXPECT_TRUE(m_view->OwnsWidget(Row("industry").GetLevelIcons().front()));
    EXPECT_FALSE(m_view->GetTooltip(m_view->GetWindow()->GetIcon("owner_flag")).text.IsEmpty());
}

} // namespace

namespace
{

// The sample game under way without the AI, seen by Germany's player.
class ProvinceViewGameTest : public CSampleGameTest
{
protected:
    void SetUp() override
    {
        CSampleGameTest::SetUp();
        m_game.emplace();
        m_game->StartNewGame();
        m_game->SetUp(7);
        m_screen.emplace(true);
    }

    void TearDown() override
    {
        // The screen was made after the game and goes before it. The view is a local of the test,
        // so it is already gone when its owner is destroyed here.
        m_screen.reset();
        m_game.reset();
        CSampleGameTest::TearDown();
    }

    std::optional<CHeadlessGame> m_game;
    std::optional<CViewScreen> m_screen;
};

// The click's command reaches the game through the session; a day later
// the saved game holds the new construction.
TEST_F(ProvinceViewGameTest, BerlinsIndustryClickedIsQueuedAndSavedADayLater)
{
    const CCountryTag germany = LookupCountryTag("GER");
    CProvince& berlin = *GetCurrentGameState().GetProvince(kBerlin);
    const CBuilding& industry = *GetBuildingDataBase().GetBuildingByName("industry");
    // The queue is counted first and compared with one more at the end, so levels already queued
    // at the start do not disturb the test.
    const int queued = GetQueuedLevels(germany.GetCountry(), industry, berlin);
    EnableBuilding(germany, "industry");
    CProvinceView view(m_screen->owner);
    view.SetProvince(&berlin);
    view.Show();
    CBuildingMember* row = nullptr;
    for (const char* list : {"buildings_left", "buildings_right"}) {
        for (const auto* node = view.GetWindow()->GetListbox(list)->GetRows().GetHead(); node; node = node->next) {
            auto* member = static_cast<CBuildingMember*>(node->value);
            // Compares addresses, which works because rows refer to the building objects held by
            // the database.
            if (&member->GetBuilding() == &industry)
                row = member;
        }
    }
    ASSERT_NE(row, nullptr);
    row->OnBuild();
    ASSERT_EQ(m_screen->owner.posted.size(), 1u);
    // The release gives up the recorder's ownership and passes the bare pointer to the session.
    // The entry in the posted list remains but is now null, so do not use it afterwards.
    m_game->GetGameSession().PostCommand(m_screen->owner.posted.front().release());

    CKovDate tomorrow = GetCurrentGameState().GetDate();
    tomorrow.AddHours(24);
    // Posting alone does not change the queue; the game has to run for the command to take effect,
    // and the date moved on by 24 hours gives it a day.
    ASSERT_TRUE(m_game->RunUntil(tomorrow));
    EXPECT_EQ(GetQueuedLevels(germany.GetCountry(), industry, berlin), queued + 1);
    WriteSaveGame(GetCurrentGameState(), CString("view.brel"));
    // Opened as binary so that CR LF pairs arrive unchanged. In text mode Windows would turn them
    // into LF and the searches below would find nothing.
    std::ifstream file("view.brel", std::ios::binary);
    // The extra parentheses around the first argument keep the line from being parsed as a
    // function declaration.
    const std::string save((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The text form's lines end in CR LF.
    const std::string place = "location=" + std::to_string(kBerlin) + "\r\n        country=\"GER\"\r\n        building=" +
                              std::to_string(industry.GetIndex()) + "\r\n";
    const std::size_t at = save.find(place);
    ASSERT_NE(at, std::string::npos);
    // Searching backwards from the location finds the start of the construction it belongs to. The
    // size is then looked for only between the two, so another construction's size cannot satisfy
    // the test. With nothing queued before, it must read size=1, and the line end keeps size=10
    // from matching.
    const std::size_t begin = save.rfind("building_construction={", at);
    ASSERT_NE(begin, std::string::npos);
    EXPECT_NE(save.substr(begin, at - begin).find("size=" + std::to_string(queued + 1) + "\r\n"), std::string::npos);
}

} // namespace
