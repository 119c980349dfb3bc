#include "source/frontend/gamesetup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/instanttextbox.h"
#include "morvanelib/net/command.h"
#include "morvanelib/net/session.h"
#include "source/app/bookmarklist.h"
#include "source/app/kovapplication.h"
#include "source/app/kovgraphics.h"
#include "source/app/kovgui.h"
#include "source/app/kovplatform.h"
#include "source/app/tooltips.h"
#include "source/config/defines.h"
#include "source/config/directorysettings.h"
#include "source/config/settings.h"
#include "source/country/country.h"
#include "source/economy/government.h"
#include "source/frontend/frontend.h"
#include "source/frontend/frontendview.h"
#include "source/frontend/gamesetuplists.h"
#include "source/frontend/setupoption.h"
#include "source/frontend/shortcutshields.h"
#include "source/game/automationcommand.h"
#include "source/game/gamestate.h"
#include "source/game/setupcommands.h"
#include "source/map/province.h"
#include "tests/source/app/samplestartup.h"
#include "tests/source/game/gamefolder.h"

namespace
{

using testing::ElementsAre;
using testing::HasSubstr;

// The sample application on the null platform, its front end entered; the
// offline session keeps the set-up commands it executed, in order.
class GameSetupTest : public CGameFolderTest
{
protected:
    void SetUp() override
    {
        CGameFolderTest::SetUp();
        m_startUp = std::make_unique<CSampleStartUp>();
        SetGameMode(0);
        m_application =
            std::make_unique<CKovApplication>(GetSystemInterface(), &m_settings, std::make_unique<CNullPlatform>());
        m_application->Init();
        m_frontEnd = std::make_unique<CFrontEnd>(*m_application);
        m_frontEnd->Enter();
    }

    void TearDown() override
    {
        SetGameMode(0);
        m_frontEnd->Leave();
        m_frontEnd.reset();
        m_application.reset();
        DestroySettings();
        m_startUp.reset();
        CGameFolderTest::TearDown();
    }

    CGameSetup& Setup() const { return *dynamic_cast<CGameSetup*>(m_frontEnd->GetView(CFrontEnd::kGameSetupView)); }

    // As the main menu's single-player button does.
    void OpenSetup(int mode)
    {
        SetGameMode(mode);
        m_frontEnd->HideView(CFrontEnd::kGameSetupView);
        m_frontEnd->ShowView(CFrontEnd::kGameSetupView);
    }

    // The session runs what was posted; the screen then takes its frame.
    void RunFrame()
    {
        m_application->UpdateSession();
        Setup().Update();
    }

    std::vector<int> SessionCommandTypes() const
    {
        std::vector<int> types;
        for (const auto* node = m_application->GetSession()->GetSessionCommands().GetHead(); node; node = node->next)
            types.push_back(node->value->GetType());
        return types;
    }

    int CountSessionCommands(int type) const
    {
        const std::vector<int> types = SessionCommandTypes();
        return static_cast<int>(std::count(types.begin(), types.end(), type));
    }

    CFixedWindow* SubWindow(const char* name) const
    {
        return dynamic_cast<CFixedWindow*>(Setup().GetWindow()->GetWindow(name));
    }

    static CString Text(CFixedWindow* window, const char* name)
    {
        CInstantTextBox* box = window ? window->GetInstantTextBox(name) : nullptr;
        return box ? box->GetText() : CString("<none>");
    }

    CGuiListbox* List(const char* window, const char* name) const
    {
        CFixedWindow* holder = window ? SubWindow(window) : Setup().GetWindow();
        return holder->GetListbox(name);
    }

    std::vector<std::string> ChatLines() const
    {
        std::vector<std::string> lines;
        for (const auto* node = List(nullptr, "chatlog")->GetRows().GetHead(); node; node = node->next)
            lines.push_back(node->value->GetWindow()->GetInstantTextBox("messagelogtext")->GetText().GetCharPtr());
        return lines;
    }

    void ClickOption(const char* name) const
    {
        auto* button = dynamic_cast<CButton*>(Setup().GetOptionWindow()->GetButton(name));
        ASSERT_NE(button, nullptr) << name;
        button->NotifyAll(&CButtonObserver::Clicked);
        button->NotifyAll(&CButtonObserver::ButtonClicked, button);
    }

    static CProvince* FindProvince(bool owned)
    {
        CCurrentGameState& state = GetCurrentGameState();
        for (int id = 1; id < state.GetNumProvinces(); ++id) {
            CProvince* province = state.GetProvince(id);
            if (province != nullptr && province->GetOwner().IsNull() != owned)
                return province;
        }
        return nullptr;
    }

    std::unique_ptr<CSampleStartUp> m_startUp;
    CSettings m_settings;
    std::unique_ptr<CKovApplication> m_application;
    std::unique_ptr<CFrontEnd> m_frontEnd;
};

TEST(ShortcutShieldsTest, TheRowIsCentredBelowTheMiddleAndStepsByTheOffset)
{
    struct Case
    {
        CPoint<int> position;
        CPoint<int> offset;
        int width;
        std::vector<CPoint<int>> places;
    };
    const Case cases[] = {
        {{-100, -150}, {64, 0}, 1280, {{444, 874}, {508, 874}, {572, 874}}},
        {{0, -150}, {-64, 10}, 1279, {{735, 874}, {671, 884}, {607, 894}}},
    };
    for (const Case& c : cases) {
        const std::vector<CPoint<int>> places = PlaceShortcutShields(3, c.position, c.offset, c.width, 1024);
        ASSERT_EQ(places.size(), 3u);
        for (std::size_t index = 0; index < places.size(); ++index) {
            EXPECT_EQ(places[index].x, c.places[index].x) << c.width << " " << index;
            EXPECT_EQ(places[index].y, c.places[index].y) << c.width << " " << index;
        }
    }
}

TEST(SetupOptionTest, SelectorsWrapAtBothEndsAndTheMilitaryLevelsMapBothWays)
{
    CSetupOption difficulty = MakeDifficultyOption();
    difficulty.SetIndex(0);
    difficulty.StepBackward();
    EXPECT_EQ(difficulty.GetIndex(), 4);
    difficulty.StepForward();
    EXPECT_EQ(difficulty.GetIndex(), 0);
    const int levels[] = {7, 3, 2, 1, 0};
    for (int index = 0; index < 5; ++index) {
        EXPECT_EQ(MilitaryLevelOfIndex(index), levels[index]);
        EXPECT_EQ(IndexOfMilitaryLevel(levels[index]), index);
    }
    EXPECT_EQ(IndexOfMilitaryLevel(5), -1);
    EXPECT_EQ(MilitaryLevelOfIndex(5), -1);
}

TEST_F(GameSetupTest, SinglePlayerListsTheBookmarksAndSelectsTheFirst)
{
    OpenSetup(0);
    RunFrame();
    const CList<CBookmark>& bookmarks = CBookmarkList::GetInstance().GetBookmarks();
    CGuiListbox* list = List("bookmarks", "bookmarks_list");
    ASSERT_EQ(list->GetRowCount(), bookmarks.GetSize());
    EXPECT_EQ(CountSessionCommands(CSelectBookmark::kType), 1);
    EXPECT_EQ(Setup().GetTitle(), bookmarks.GetHead()->value.GetName());
    EXPECT_EQ(Setup().GetShortcutButtons().GetSize(), bookmarks.GetHead()->value.GetCountries().GetSize());
    const auto [width, height] = m_application->GetKovGraphics()->GetScreenSize();
    const std::vector<CPoint<int>> places =
        PlaceShortcutShields(Setup().GetShortcutButtons().GetSize(), {-100, -150}, {64, 0}, width, height);
    int index = 0;
    for (const auto* node = Setup().GetShortcutButtons().GetHead(); node; node = node->next, ++index) {
        EXPECT_EQ(node->value->GetPosition().x, places[index].x) << index;
        EXPECT_EQ(node->value->GetPosition().y, places[index].y) << index;
    }
    for (const auto* node = list->GetRows().GetHead(); node; node = node->next)
        EXPECT_FALSE(node->value->GetWindow()->GetButton("bookmark")->IsDisabled());
}

TEST_F(GameSetupTest, AJoinedClientListsTheBookmarksDisabledAndPostsNothing)
{
    const std::vector<int> before = SessionCommandTypes();
    SetGameMode(2);
    Setup().Reset();
    m_application->UpdateSession();
    EXPECT_EQ(SessionCommandTypes(), before);
    CGuiListbox* list = List("bookmarks", "bookmarks_list");
    ASSERT_GT(list->GetRowCount(), 0);
    for (const auto* node = list->GetRows().GetHead(); node; node = node->next)
        EXPECT_TRUE(node->value->GetWindow()->GetButton("bookmark")->IsDisabled());
}

TEST_F(GameSetupTest, ABookmarkBeforeTheStartGoesToTheStartAndTheLabelShowsTheDate)
{
    OpenSetup(0);
    RunFrame();
    const CKovDate start = GetDefines()->GetStartDate();
    CBookmark early;
    ASSERT_TRUE(early.GetDate() < start);
    Setup().OnBookmarkSelected(early);
    RunFrame();
    EXPECT_EQ(GetCurrentGameState().GetDate(), start);
    EXPECT_EQ(Setup().GetShortcutButtons().GetSize(), 0);

    GetCurrentGameState().SetDate(CKovDate(1941, 12, 7, 1));
    RunFrame();
    const std::string label = Text(Setup().GetWindow(), "year_label").GetCharPtr();
    EXPECT_THAT(label, HasSubstr("1941"));
    EXPECT_THAT(label, HasSubstr(": 7 "));
}

TEST_F(GameSetupTest, ClickingBerlinGivesGermanyToThePlayerAndTheSeaNothing)
{
    OpenSetup(0);
    RunFrame();
    const int controllers = CountSessionCommands(850);
    Setup().OnProvinceClicked(FindProvince(false));
    RunFrame();
    EXPECT_TRUE(GetCurrentGameState().GetLocalPlayer().tag.IsNull());

    CProvince* berlin = GetCurrentGameState().GetProvince(89);
    ASSERT_EQ(CString(berlin->GetOwner().GetLetters()), "GER");
    Setup().OnProvinceClicked(berlin);
    RunFrame();
    EXPECT_EQ(CountSessionCommands(850), controllers + 1);
    EXPECT_EQ(CString(GetCurrentGameState().GetLocalPlayer().tag.GetLetters()), "GER");
    CFixedWindow* panel = SubWindow("singleplayer");
    EXPECT_TRUE(panel->IsVisible());
    const CCountry& germany = *berlin->GetOwner().GetCountry();
    EXPECT_EQ(Text(panel, "selected_nation_label"), germany.GetLocalisedName());
    EXPECT_EQ(Text(panel, "selected_fog"), germany.GetGovernment()->GetName());
    EXPECT_FALSE(Text(panel, "head_of_state").IsEmpty());
    EXPECT_EQ(Text(panel, "wars_label"), "Is at peace");
}

TEST_F(GameSetupTest, ThePlayTooltipNamesTheFirstPlayerNotReady)
{
    OpenSetup(0);
    RunFrame();
    CCurrentGameState& state = GetCurrentGameState();
    CGuiObject* play = Setup().GetWindow()->GetButton("play_button");
    EXPECT_EQ(Setup().GetTooltip(play).text, "A player has chosen no nation");

    const CCountry* landless = nullptr;
    for (int index = 1; index < state.GetNumCountries() && landless == nullptr; ++index) {
        const CCountry* country = state.GetCountryByIndex(index);
        if (country != nullptr && country->GetNumberOfOwnedProvinces() == 0)
            landless = country;
    }
    ASSERT_NE(landless, nullptr);
    CPlayer later(CString("Later"), 7);
    later.tag = landless->GetCountryTag();
    state.AddPlayer(later);
    EXPECT_EQ(Setup().GetTooltip(play).text, "A player has chosen no nation");
    state.GetLocalPlayer().tag = LookupCountryTag("GER");
    EXPECT_EQ(Setup().GetTooltip(play).text, landless->GetLocalisedName() + " owns no province");
    state.RemovePlayer(later);
    EXPECT_TRUE(Setup().GetTooltip(play).text.IsEmpty());
    SetGameMode(1);
    EXPECT_EQ(Setup().GetTooltip(play).text, "Waiting for more players");
}

TEST_F(GameSetupTest, TheSavesAreListedNewestFirstWithoutChangingThem)
{
    const char kHead[] = "date = \"1939.9.1.0\"\nplayer = \"GER\"\n";
    const struct
    {
        const char* name;
        const char* bytes;
        int age;
    } files[] = {{"xbrel", kHead, 300}, {"a.brel.brel", "date = \"1936.1.1\"\n", 200},
                 {"autosave.brel", kHead, 100}, {"y.BREL", kHead, 50}, {"broken.brel", "{ { = =", 400}};
    std::filesystem::create_directories("save games");
    const auto now = std::filesystem::file_time_type::clock::now();
    for (const auto& file : files) {
        WriteGameFile(std::string("save games/") + file.name, file.bytes);
        std::filesystem::last_write_time(std::string("save games/") + file.name, now - std::chrono::seconds(file.age));
        ::chmod((std::string("save games/") + file.name).c_str(), 0444);
    }
    OpenSetup(0);
    RunFrame();
    Setup().ShowSavedGamesTab();
    CGuiListbox* list = List("save_games", "save_games_list");
    std::vector<std::string> titles;
    for (const auto* node = list->GetRows().GetHead(); node; node = node->next)
        titles.push_back(node->value->GetWindow()->GetInstantTextBox("title")->GetText().GetCharPtr());
    EXPECT_THAT(titles, ElementsAre("autosave", "a", "xbrel", "broken"));
    const auto* autosave = dynamic_cast<const CSavegameItem*>(list->GetRows().GetHead()->value);
    ASSERT_NE(autosave, nullptr);
    EXPECT_EQ(CString(autosave->GetNation().GetLetters()), "GER");
    EXPECT_EQ(autosave->GetDate(), CKovDate(1939, 9, 1));
    const auto* broken = dynamic_cast<const CSavegameItem*>(list->GetRows().GetTail()->value);
    EXPECT_TRUE(broken->GetNation().IsNull());
    for (const auto& file : files) {
        struct stat status{};
        ASSERT_EQ(::stat((std::string("save games/") + file.name).c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0444u) << file.name;
    }
    EXPECT_FALSE(SubWindow("bookmarks")->IsVisible());

    WriteGameFile("mod/m.mod", "name = \"M\"\n");
    ASSERT_TRUE(GetDirectorySettings()->LoadMod("m"));
    WriteGameFile("mod/m/save games/modded.brel", kHead);
    Setup().ShowSavedGamesTab();
    ASSERT_EQ(list->GetRowCount(), 1);
    EXPECT_EQ(dynamic_cast<const CSavegameItem*>(list->GetRows().GetHead()->value)->GetFileName(), "modded.brel");
}

TEST_F(GameSetupTest, ChoosingASaveAndItsShieldTakesItsNation)
{
    WriteGameFile("save games/war.brel", "date = \"1939.9.1.0\"\nplayer = \"GER\"\n");
    OpenSetup(0);
    RunFrame();
    Setup().ShowSavedGamesTab();
    auto* row = dynamic_cast<CSavegameItem*>(List("save_games", "save_games_list")->GetRows().GetHead()->value);
    ASSERT_NE(row, nullptr);
    row->Select();
    EXPECT_TRUE(row->IsChosen());
    EXPECT_TRUE(row->GetCheckBox()->IsChecked());
    EXPECT_EQ(Setup().GetChosenSaveName(), "war.brel");
    row->Select();
    RunFrame();
    EXPECT_EQ(CString(GetCurrentGameState().GetLocalPlayer().tag.GetLetters()), "GER");
}

TEST_F(GameSetupTest, OptionStepsWrapReportAndPostForEveryStep)
{
    OpenSetup(0);
    RunFrame();
    GetCurrentGameState().GetGamePlaySettings().SetDifficulty(0);
    Setup().OnGamePlayOptionsChanged();
    const int posted = CountSessionCommands(CSetGamePlayOptions::kType);
    ClickOption("difficulty_prev");
    EXPECT_EQ(Setup().GetDifficulty().GetIndex(), 4);
    RunFrame();
    EXPECT_EQ(GetCurrentGameState().GetGamePlaySettings().GetDifficulty(), 4);
    EXPECT_EQ(Text(Setup().GetOptionWindow(), "difficulty_box"), "Very hard");

    const std::size_t lines = ChatLines().size();
    ClickOption("production_next");
    ClickOption("production_next");
    RunFrame();
    EXPECT_EQ(Setup().GetAreas()[1].option.GetIndex(), 0);
    EXPECT_EQ(GetCurrentGameState().GetLocalPlayer().GetAutomationFlag(1), 0);
    const std::vector<std::string> chat = ChatLines();
    ASSERT_EQ(chat.size(), lines + 2);
    EXPECT_EQ(chat[lines], "Production changed to AI control");
    EXPECT_EQ(chat[lines + 1], "Production changed to Player");
    EXPECT_EQ(CountSessionCommands(CSetGamePlayOptions::kType), posted + 3);
}

TEST_F(GameSetupTest, TheMilitaryAreaKeepsItsIndexForALevelOfNoIndex)
{
    OpenSetup(0);
    RunFrame();
    CPlayer& player = GetCurrentGameState().GetLocalPlayer();
    player.delegationLevel = 2;
    Setup().LoadOptionsFromPlayer();
    EXPECT_EQ(Setup().GetAreas()[CGameSetup::kMilitaryArea].option.GetIndex(), 2);
    player.delegationLevel = 5;
    Setup().LoadOptionsFromPlayer();
    EXPECT_EQ(Setup().GetAreas()[CGameSetup::kMilitaryArea].option.GetIndex(), 2);
}

TEST_F(GameSetupTest, AJoinedClientsDifficultyButtonsAreDisabled)
{
    OpenSetup(2);
    for (const char* name : {"difficulty_prev", "difficulty_next"})
        EXPECT_TRUE(Setup().GetOptionWindow()->GetButton(name)->IsDisabled()) << name;
    EXPECT_FALSE(Setup().GetOptionWindow()->GetButton("diplomacy_next")->IsDisabled());
}

// The front end's tooltip takes the set-up screen's record and places it at
// the widget; a widget of another screen shows none.
TEST_F(GameSetupTest, TheFrontEndShowsTheSetupScreensTooltipAtItsWidget)
{
    OpenSetup(0);
    RunFrame();
    CGuiObject* play = Setup().GetWindow()->GetButton("play_button");
    const CTextLine line = m_frontEnd->GetTooltipText(play);
    EXPECT_EQ(line.text, Setup().GetTooltip(play).text);
    EXPECT_FALSE(line.text.IsEmpty());
    const int height = m_application->GetKovGraphics()->GetScreenSize().second;
    const CTextLine placed = PlaceAtAnchor(CTextLine{}, GetWidgetScreenPosition(*play), height);
    EXPECT_EQ(line.values[1], placed.values[1]);
    EXPECT_EQ(line.flag, placed.flag);
    auto* menu = dynamic_cast<CFixedWindow*>(m_frontEnd->GetRootWindow()->GetWindow("mainmenu_panel"));
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(m_frontEnd->GetTooltipText(menu->FindChild("exit_button")).text.IsEmpty());
}

TEST(SetupCommandsTest, ReceivedDatesDifficultiesAndAreasAreChecked)
{
    CSetGamePlayOptions empty;
    EXPECT_FALSE(empty.IsValid());
    for (int difficulty : {-1, 0, 4, 5}) {
        CArray<int> options;
        options.Add(difficulty);
        EXPECT_EQ(CSetGamePlayOptions(options).IsValid(), difficulty >= 0 && difficulty <= 4) << difficulty;
    }
    CSetAutomationCommand unchosen(CCountryTag(), 3, 2, 1);
    EXPECT_TRUE(unchosen.IsAllowedFrom(CCommandSender{3, false}));
    EXPECT_FALSE(unchosen.IsAllowedFrom(CCommandSender{4, true}));
}

} // namespace
