/*
 * Exercises the game set-up screen in its three modes, given to OpenSetup as 0 for single player,
 * 1 for a host and 2 for a joined client. Clicks on the screen mostly post commands to the
 * application's session, and these change the game state only when the session is updated, so most
 * tests call RunFrame or UpdateSession before looking at the result. Other machines are imitated
 * by executing the commands they would send. Results are read from the widgets, the chat lines,
 * the list of session commands and the current game state. The first tests and the command checks
 * need no screen.
 */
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
#include "source/game/controlcommands.h"
#include "source/game/savegamefile.h"
#include "morvanelib/net/largefilecommands.h"
#include "source/game/playercommands.h"
#include "source/frontend/humanitem.h"
#include "source/frontend/startswitches.h"
#include "morvanelib/gui/editbox.h"
#include "morvanelib/lobby/lobbysessionkey.h"
#include "source/game/gamestate.h"
#include "source/game/setupcommands.h"
#include "source/map/province.h"
#include "tests/source/app/samplestartup.h"
#include "tests/source/frontend/gamesetuptest.h"
#include "tests/source/game/gamefolder.h"

namespace
{

using testing::ElementsAre;
using testing::HasSubstr;

TEST(ShortcutShieldsTest, TheRowIsCentredBelowTheMiddleAndStepsByTheOffset)
{
    struct Case
    {
        CPoint<int> position;
        CPoint<int> offset;
        int width;
        std::vector<CPoint<int>> places;
    };
    // The row starts at half the width plus the position, less half of count times offset: 640 -
    // 100 - 96 = 444. Its height is 1024 - 150 = 874. In the second row 1279 / 2 is cut to 639,
    // and the negative offset moves the start right, to 639 + 96 = 735, from where the shields run
    // left and down.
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

// Difficulty has five choices, so stepping back from 0 gives 4 and stepping on from 4 gives 0. The
// military levels aren't consecutive (7, 3, 2, 1, 0), which is why index and level are converted
// by functions; both answer -1 for a value with no counterpart.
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
    // Exactly one selection is posted on opening; a second would mean that the first bookmark was
    // applied twice.
    EXPECT_EQ(CountSessionCommands(CSelectBookmark::kType), 1);
    EXPECT_EQ(Setup().GetTitle(), bookmarks.GetHead()->value.GetName());
    EXPECT_EQ(Setup().GetShortcutButtons().GetSize(), bookmarks.GetHead()->value.GetCountries().GetSize());
    const auto [width, height] = m_application->GetKovGraphics()->GetScreenSize();
    // The same position and offset as in the first case of the placement test, now with the real
    // screen size and the number of nations in the bookmark.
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
    // Taken before the mode changes, so that whatever the fixture already posted isn't held
    // against the reset.
    const std::vector<int> before = SessionCommandTypes();
    SetGameMode(2);
    Setup().Reset();
    // The session is updated so that a command posted by mistake would show up in the list.
    m_application->UpdateSession();
    EXPECT_EQ(SessionCommandTypes(), before);
    CGuiListbox* list = List("bookmarks", "bookmarks_list");
    // Without a row the loop below would pass having checked nothing.
    ASSERT_GT(list->GetRowCount(), 0);
    for (const auto* node = list->GetRows().GetHead(); node; node = node->next)
        EXPECT_TRUE(node->value->GetWindow()->GetButton("bookmark")->IsDisabled());
}

TEST_F(GameSetupTest, ABookmarkBeforeTheStartGoesToTheStartAndTheLabelShowsTheDate)
{
    OpenSetup(0);
    RunFrame();
    const CKovDate start = GetDefines()->GetStartDate();
    // A default bookmark is dated before the start and has no countries, so it tests both the
    // clamped date and the empty row of shields.
    CBookmark early;
    ASSERT_TRUE(early.GetDate() < start);
    Setup().OnBookmarkSelected(early);
    RunFrame();
    EXPECT_EQ(GetCurrentGameState().GetDate(), start);
    EXPECT_EQ(Setup().GetShortcutButtons().GetSize(), 0);

    GetCurrentGameState().SetDate(CKovDate(1941, 12, 7, 1));
    // The date was set directly in the state, and the label follows it at the next frame.
    RunFrame();
    const std::string label = Text(Setup().GetWindow(), "year_label").GetCharPtr();
    EXPECT_THAT(label, HasSubstr("1941"));
    // The day is looked for with its separators, so that a 7 elsewhere in the label can't match.
    EXPECT_THAT(label, HasSubstr(": 7 "));
}

TEST_F(GameSetupTest, ClickingBerlinGivesGermanyToThePlayerAndTheSeaNothing)
{
    OpenSetup(0);
    RunFrame();
    // Counted before both clicks: the sea must add nothing and Berlin exactly one, which the total
    // after both shows.
    const int controllers = CountSessionCommands(850);
    Setup().OnProvinceClicked(FindProvince(false));
    RunFrame();
    EXPECT_TRUE(GetCurrentGameState().GetLocalPlayer().tag.IsNull());

    // Province 89 is Berlin in the sample; the ownership check guards the rest of the test against
    // changed map data.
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
    // At the start Germany has no war, so the label holds the peace text instead of a list.
    EXPECT_EQ(Text(panel, "wars_label"), "Is at peace");
}

TEST_F(GameSetupTest, ThePlayTooltipNamesTheFirstPlayerNotReady)
{
    OpenSetup(0);
    RunFrame();
    CCurrentGameState& state = GetCurrentGameState();
    CGuiObject* play = Setup().GetWindow()->GetButton("play_button");
    EXPECT_EQ(Setup().GetTooltip(play).text, "A player has chosen no nation");

    // Finds some country without provinces instead of naming one, so the test doesn't depend on
    // which nations of the sample lack land. Index 0 is left out.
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
    // The local player, who has no nation, comes before the added one, so his obstacle is the one
    // named although the other player has one too.
    EXPECT_EQ(Setup().GetTooltip(play).text, "A player has chosen no nation");
    state.GetLocalPlayer().tag = LookupCountryTag("GER");
    // With the local player settled, the next obstacle shows: the second player's nation has no
    // land.
    EXPECT_EQ(Setup().GetTooltip(play).text, landless->GetLocalisedName() + " owns no province");
    state.RemovePlayer(later);
    EXPECT_TRUE(Setup().GetTooltip(play).text.IsEmpty());
    // The same single player who was enough in mode 0 isn't enough for a hosted game.
    SetGameMode(1);
    EXPECT_EQ(Setup().GetTooltip(play).text, "Waiting for more players");
}

TEST_F(GameSetupTest, TheSavesAreListedNewestFirstWithoutChangingThem)
{
    const char kHead[] = "date = \"1939.9.1.0\"\nplayer = \"GER\"\n";
    // Names, contents and ages in seconds, listed out of age order so that the sorting is really
    // tested. y.BREL is the newest but its ending is in capitals, and broken.brel can't be parsed.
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
        // Each file gets its own age, because files written in one go would have nearly equal
        // times and no certain order.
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
    // The ages read 100, 200, 300 and 400, newest first. The capital ending isn't listed, xbrel is
    // listed without a dot, and a.brel.brel is shown as just a.
    EXPECT_THAT(titles, ElementsAre("autosave", "a", "xbrel", "broken"));
    const auto* autosave = dynamic_cast<const CSavegameItem*>(list->GetRows().GetHead()->value);
    ASSERT_NE(autosave, nullptr);
    EXPECT_EQ(CString(autosave->GetNation().GetLetters()), "GER");
    EXPECT_EQ(autosave->GetDate(), CKovDate(1939, 9, 1));
    const auto* broken = dynamic_cast<const CSavegameItem*>(list->GetRows().GetTail()->value);
    // An unreadable save keeps its row but has no nation to show.
    EXPECT_TRUE(broken->GetNation().IsNull());
    // The files were made read-only, and the list must not have changed their permissions while
    // reading the heads.
    for (const auto& file : files) {
        struct stat status{};
        ASSERT_EQ(::stat((std::string("save games/") + file.name).c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0444u) << file.name;
    }
    EXPECT_FALSE(SubWindow("bookmarks")->IsVisible());

    // With a mod loaded, the list is read from the mod's own save folder: one row remains and none
    // of the four from before.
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
    // The choice, the check box and the save's name follow the selection at once, before any
    // frame.
    EXPECT_TRUE(row->IsChosen());
    EXPECT_TRUE(row->GetCheckBox()->IsChecked());
    EXPECT_EQ(Setup().GetChosenSaveName(), "war.brel");
    row->Select();
    // The local player's nation is read only after a frame has passed, unlike the choice itself.
    RunFrame();
    EXPECT_EQ(CString(GetCurrentGameState().GetLocalPlayer().tag.GetLetters()), "GER");
}

TEST_F(GameSetupTest, OptionStepsWrapReportAndPostForEveryStep)
{
    OpenSetup(0);
    RunFrame();
    GetCurrentGameState().GetGamePlaySettings().SetDifficulty(0);
    Setup().OnGamePlayOptionsChanged();
    // Counted after the difficulty was prepared, so that only the clicks below add to it.
    const int posted = CountSessionCommands(CSetGamePlayOptions::kType);
    ClickOption("difficulty_prev");
    // One step back from 0 wraps to 4, the last of the five difficulties.
    EXPECT_EQ(Setup().GetDifficulty().GetIndex(), 4);
    RunFrame();
    EXPECT_EQ(GetCurrentGameState().GetGamePlaySettings().GetDifficulty(), 4);
    EXPECT_EQ(Text(Setup().GetOptionWindow(), "difficulty_box"), "Very hard");

    const std::size_t lines = ChatLines().size();
    // Production has two states, so two steps lead from the player to the AI and back to index 0.
    ClickOption("production_next");
    ClickOption("production_next");
    RunFrame();
    EXPECT_EQ(Setup().GetAreas()[1].option.GetIndex(), 0);
    EXPECT_EQ(GetCurrentGameState().GetLocalPlayer().GetAutomationFlag(1), 0);
    const std::vector<std::string> chat = ChatLines();
    // The value ends where it began, yet both steps are reported; comparing only the first and
    // last state would have hidden them.
    ASSERT_EQ(chat.size(), lines + 2);
    EXPECT_EQ(chat[lines], "Production changed to AI control");
    EXPECT_EQ(chat[lines + 1], "Production changed to Player");
    // One difficulty click and two production clicks, each posted separately.
    EXPECT_EQ(CountSessionCommands(CSetGamePlayOptions::kType), posted + 3);
}

TEST_F(GameSetupTest, TheMilitaryAreaKeepsItsIndexForALevelOfNoIndex)
{
    OpenSetup(0);
    RunFrame();
    CPlayer& player = GetCurrentGameState().GetLocalPlayer();
    // Level 2 sits at index 2 in the list 7, 3, 2, 1, 0. Level 5 isn't in it, so the second load
    // finds no index and the selector keeps 2 rather than taking -1.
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
    // Only the shared game options are closed to a client; how his own areas are controlled
    // remains his choice.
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
    // The expected place is computed from an empty line at the same widget, so only the placement
    // is compared, not the text.
    const CTextLine placed = PlaceAtAnchor(CTextLine{}, GetWidgetScreenPosition(*play), height);
    EXPECT_EQ(line.values[1], placed.values[1]);
    EXPECT_EQ(line.flag, placed.flag);
    auto* menu = dynamic_cast<CFixedWindow*>(m_frontEnd->GetRootWindow()->GetWindow("mainmenu_panel"));
    ASSERT_NE(menu, nullptr);
    // The exit button belongs to the main menu, so the set-up screen has no record for it and the
    // tooltip is empty.
    EXPECT_TRUE(m_frontEnd->GetTooltipText(menu->FindChild("exit_button")).text.IsEmpty());
}

TEST(SetupCommandsTest, ReceivedDatesDifficultiesAndAreasAreChecked)
{
    // A command with no options at all is refused before any value is looked at.
    CSetGamePlayOptions empty;
    EXPECT_FALSE(empty.IsValid());
    // The values stand on both sides of each limit: 0 and 4 are accepted, -1 and 5 refused.
    for (int difficulty : {-1, 0, 4, 5}) {
        CArray<int> options;
        options.Add(difficulty);
        EXPECT_EQ(CSetGamePlayOptions(options).IsValid(), difficulty >= 0 && difficulty <= 4) << difficulty;
    }
    // With no country given, the command belongs to machine 3: that sender is accepted, and sender
    // 4 is refused even though its flag is true.
    CSetAutomationCommand unchosen(CCountryTag(), 3, 2, 1);
    EXPECT_TRUE(unchosen.IsAllowedFrom(CCommandSender{3, false}));
    EXPECT_FALSE(unchosen.IsAllowedFrom(CCommandSender{4, true}));
}

// The players of other machines are played by executing their commands here,
// as the session would when they arrive.
class GameSetupPlayersTest : public GameSetupTest
{
protected:
    // Executes the command directly instead of posting it, so the row is there on return. The last
    // argument true adds the player; false takes him away.
    static void Arrive(const char* name, int machineId) { CAddPlayer(CString(name), machineId, true).Execute(); }

    int LocalMachine() const { return m_application->GetSession()->GetMachineId(); }
};

// Later commands override earlier ones, so the search runs to the end of the list. It gives null
// when no seed was posted, and the list keeps ownership of the result.
const CSetRandomSeed* LastSeed(const CList<CCommand*>& commands)
{
    const CSetRandomSeed* seed = nullptr;
    for (const auto* node = commands.GetHead(); node; node = node->next) {
        if (const auto* found = dynamic_cast<const CSetRandomSeed*>(node->value))
            seed = found;
    }
    return seed;
}

TEST_F(GameSetupTest, SinglePlayerPlayPostsOptionsSeedAndStartThenLaunchesOnAFreshOfflineSession)
{
    // A seed on the command line makes the posted seed predictable; it has to be there before Play
    // is clicked.
    SetStartCommandLine("morvane -seed 7");
    OpenSetup(0);
    RunFrame();
    TButton* play = Setup().GetWindow()->GetButton("play_button");
    EXPECT_TRUE(play->IsDisabled());
    Setup().OnProvinceClicked(GetCurrentGameState().GetProvince(89));
    RunFrame();
    ASSERT_TRUE(Setup().AllPlayersReady());
    EXPECT_FALSE(play->IsDisabled());

    // Only the commands added by the click matter, so the ones already in the session are skipped
    // by count.
    const std::size_t before = SessionCommandTypes().size();
    Click(Setup().GetWindow(), "play_button");
    m_application->UpdateSession();
    const std::vector<int> types = SessionCommandTypes();
    // The order matters: options and seed have to be in force on every machine before the start
    // command is carried out.
    EXPECT_EQ(std::vector<int>(types.begin() + static_cast<long>(before), types.end()),
              (std::vector<int>{CSetGamePlayOptions::kType, CSetRandomSeed::kType, CStartGame::kType}));
    const CSetRandomSeed* seed = LastSeed(m_application->GetSession()->GetSessionCommands());
    ASSERT_NE(seed, nullptr);
    EXPECT_EQ(seed->GetSeed(), 7);
    EXPECT_EQ(seed->GetCount(), 0);
    // Executing the start command only requests the start; the launch follows in the screen's next
    // update, which is why the two flags differ here.
    EXPECT_TRUE(m_frontEnd->IsStartRequested());
    EXPECT_FALSE(m_frontEnd->IsLaunchRequested());

    // Kept for comparing addresses only, as the update below gives the application another
    // session.
    CSession* offline = m_application->GetSession();
    Setup().Update();
    EXPECT_TRUE(m_frontEnd->IsLaunchRequested());
    EXPECT_NE(m_application->GetSession(), offline);
    EXPECT_EQ(m_application->GetSession()->GetNameString(), "Launch");
    // The front end keeps its own pointer to the session and has to be moved along with the
    // application.
    EXPECT_EQ(m_frontEnd->GetSession(), m_application->GetSession());
    EXPECT_FALSE(m_frontEnd->IsMultiplayer());
    EXPECT_FALSE(GetCurrentGameState().IsMultiplayer());
    // Clears the shared command line so that later tests don't inherit the seed.
    SetStartCommandLine(CString());
}

// A hosted game's session carries every machine into the game.
TEST_F(GameSetupTest, AMultiplayerLaunchKeepsTheSession)
{
    OpenSetup(1);
    RunFrame();
    CSession* session = m_application->GetSession();
    Setup().LaunchGame();
    // Unlike the single-player launch, which changes to a session named Launch, the pointer must
    // stay the same here.
    EXPECT_EQ(m_application->GetSession(), session);
    EXPECT_TRUE(m_frontEnd->IsLaunchRequested());
    EXPECT_TRUE(m_frontEnd->IsMultiplayer());
    EXPECT_TRUE(GetCurrentGameState().IsMultiplayer());
}

TEST_F(GameSetupTest, ALostServerIsReportedOnceAndAKickOpensItsNotice)
{
    OpenSetup(1);
    RunFrame();
    ASSERT_TRUE(Setup().IsConnected());
    const std::size_t lines = ChatLines().size();
    Setup().OnSessionEvent(kSessionEventHostLost);
    // The event is sent twice on purpose: the first one ends the connection, and the second must
    // not add another chat line.
    Setup().OnSessionEvent(kSessionEventHostLost);
    std::vector<std::string> chat = ChatLines();
    ASSERT_EQ(chat.size(), lines + 1);
    EXPECT_EQ(chat.back(), "The connection to the host is lost");
    EXPECT_FALSE(Setup().IsConnected());

    const int dialogs = m_frontEnd->GetUpdateableCount();
    Setup().OnSessionEvent(kSessionEventRemoved);
    EXPECT_EQ(ChatLines().back(), "You were removed from the game");
    // The notice is a dialog that the front end updates, so its opening shows as one more
    // updateable.
    EXPECT_EQ(m_frontEnd->GetUpdateableCount(), dialogs + 1);
}

TEST_F(GameSetupTest, TheLobbyIsKeptAliveOnlyMoreThanTenSecondsApartAndTakesThePlayClick)
{
    CSessionParameters parameters;
    parameters.name = "LobbyClient";
    parameters.mode = kSessionModeClient;
    CSession lobby(parameters);
    m_application->SetLobbySession(&lobby);
    CLobbySessionKey& key = m_application->GetLobbyKey();
    // Opening the screen at 100 seconds starts the interval that the steps below are measured
    // from.
    m_clock->m_seconds = 100.0;
    OpenSetup(0);
    const unsigned int start = key.GetRequestNumber();
    const struct
    {
        // Requests expected in total since opening, not per step. At 110.0 exactly ten seconds
        // have passed and nothing is sent; 110.5 sends and restarts the interval, so 120.5 is
        // again exactly ten and 120.6 sends the second.
        double seconds;
        unsigned int posts;
    } steps[] = {{105.0, 0}, {110.0, 0}, {110.5, 1}, {120.5, 1}, {120.6, 2}};
    for (const auto& step : steps) {
        m_clock->m_seconds = step.seconds;
        Setup().Update();
        EXPECT_EQ(key.GetRequestNumber() - start, step.posts) << step.seconds;
    }
    const int seeds = CountSessionCommands(CSetRandomSeed::kType);
    Setup().OnPlayClicked();
    // Frames are run on the session so that a start or seed posted there by mistake would be
    // counted.
    for (int frame = 0; frame < 2; ++frame)
        m_application->GetSession()->Update();
    EXPECT_EQ(CountSessionCommands(CStartGame::kType), 0);
    EXPECT_EQ(CountSessionCommands(CSetRandomSeed::kType), seeds);
    // The click went to the lobby as the third request, in place of the local start.
    EXPECT_EQ(key.GetRequestNumber() - start, 3u);
    // The lobby session is a local object, so the application must let go of it before it is
    // destroyed at the end of the test.
    m_application->SetLobbySession(nullptr);
}

TEST_F(GameSetupPlayersTest, OnlyTheHostsRowsOfOthersHaveKickButtonsAndAKickRemovesTheRowEverywhere)
{
    OpenSetup(1);
    RunFrame();
    Arrive("Anna", 5);
    ASSERT_NE(Row(LocalMachine()), nullptr);
    ASSERT_NE(Row(5), nullptr);
    // The host's own row is built without the button, not with a disabled one.
    EXPECT_EQ(Row(LocalMachine())->GetButton("button_kick"), nullptr);
    EXPECT_NE(Row(5)->GetButton("button_kick"), nullptr);
    EXPECT_NE(Row(5)->GetButton("button_ban"), nullptr);
    EXPECT_EQ(Text(SubWindow("multiplayer"), "num_players"), "Players: 2");

    Click(Row(5)->GetWindow(), "button_kick");
    // The click only posts the removal; the row goes when the session carries it out.
    m_application->UpdateSession();
    EXPECT_EQ(Row(5), nullptr);
    EXPECT_EQ(Text(SubWindow("multiplayer"), "num_players"), "Players: 1");
    const std::vector<std::string> chat = ChatLines();
    // The departure is reported first and the reason comes last, so the kick line is the one at
    // the end of the chat.
    EXPECT_THAT(chat, testing::Contains("Anna has left"));
    EXPECT_EQ(chat.back(), "Anna was kicked");

    // The host never removes itself.
    Setup().KickPlayer(Row(LocalMachine())->GetPlayer());
    // The session is updated as above, so a removal posted for the host would have taken effect by
    // now.
    m_application->UpdateSession();
    EXPECT_NE(Row(LocalMachine()), nullptr);
}

TEST_F(GameSetupPlayersTest, TheHostsBanButtonRemovesThePlayerAndSaysSoButTheHostNeverBansItself)
{
    OpenSetup(1);
    RunFrame();
    Arrive("Anna", 5);
    const std::size_t lines = ChatLines().size();
    // Tried on the host first, while the chat count is still untouched, so that neither a removal
    // nor a message can go unnoticed.
    Setup().BanPlayer(Row(LocalMachine())->GetPlayer());
    m_application->UpdateSession();
    EXPECT_NE(Row(LocalMachine()), nullptr);
    EXPECT_EQ(ChatLines().size(), lines);

    Click(Row(5)->GetWindow(), "button_ban");
    m_application->UpdateSession();
    EXPECT_EQ(Row(5), nullptr);
    EXPECT_EQ(ChatLines().back(), "Anna was banned");
    EXPECT_EQ(Text(SubWindow("multiplayer"), "num_players"), "Players: 1");
}

// Progress names a machine; one without a row shows nowhere.
TEST_F(GameSetupPlayersTest, ProgressOfAMachineWithoutARowChangesNoRow)
{
    OpenSetup(1);
    RunFrame();
    Arrive("Anna", 5);
    // Machine 9 has no row. Anna's row is checked to be still empty, which shows that the progress
    // wasn't given to the wrong player.
    CChunkReceived(9, 0.5f, false).Execute();
    EXPECT_EQ(Row(5)->GetText("save_progress"), "");
    CChunkReceived(5, 0.5f, false).Execute();
    // 0.5 becomes 50 percent, wrapped in the codes that switch to yellow and back.
    EXPECT_EQ(Row(5)->GetText("save_progress"), "\xA7YSave: 50%\xA7W");
}

TEST_F(GameSetupPlayersTest, TheHostRemovesAPlayerWhoseMachineLeftAndSaysSo)
{
    OpenSetup(1);
    RunFrame();
    Arrive("Anna", 5);
    CSession& session = *m_application->GetSession();
    // The machine must be added before it can leave; together the two calls leave a departure in
    // the session for the event to report.
    session.AddMachine(5);
    session.RemoveMachine(5);
    Setup().OnSessionEvent(kSessionEventPeersDeparted);
    // The screen answers the departure with a command, so the row disappears only after this
    // update.
    m_application->UpdateSession();
    EXPECT_EQ(Row(5), nullptr);
    EXPECT_EQ(ChatLines().back(), "The connection to Anna is lost");
}

TEST_F(GameSetupPlayersTest, AJoinedClientShowsNoKickButtons)
{
    OpenSetup(2);
    Arrive("Host", 3);
    Arrive("Anna", 5);
    // Neither the host's row nor the other client's row has the button, because a client may
    // remove nobody.
    for (int machine : {3, 5}) {
        ASSERT_NE(Row(machine), nullptr) << machine;
        EXPECT_EQ(Row(machine)->GetButton("button_kick"), nullptr) << machine;
    }
}

TEST_F(GameSetupPlayersTest, ANationChoiceNamesTheRowAndReadinessNeedsANationThatOwnsLand)
{
    OpenSetup(1);
    RunFrame();
    Arrive("Anna", 5);
    EXPECT_FALSE(Setup().AllPlayersReady());
    Setup().OnProvinceClicked(GetCurrentGameState().GetProvince(89));
    RunFrame();
    EXPECT_EQ(Row(LocalMachine())->GetText("name"), Row(LocalMachine())->GetPlayer().name + " (GER)");
    // The local choice alone isn't enough, since Anna still has no nation.
    EXPECT_FALSE(Setup().AllPlayersReady());
    // Executed directly, as a command arriving from machine 5. France owns land, so the last
    // obstacle is gone.
    CSetCountryControllerCommand(LookupCountryTag("FRA"), CCountryTag(), 5).Execute();
    EXPECT_EQ(Row(5)->GetText("name"), "Anna (FRA)");
    EXPECT_TRUE(Setup().AllPlayersReady());
}

// A refusal ends the player's transfer: the host stops waiting for him, and
// the game does not start until he is gone or the save is set aside.
TEST_F(GameSetupPlayersTest, ARefusingPlayerHoldsTheStartUntilHeLeavesOrTheSaveIsSetAside)
{
    OpenSetup(1);
    RunFrame();
    Setup().OnProvinceClicked(GetCurrentGameState().GetProvince(89));
    RunFrame();
    const struct
    {
        int machine;
        const char* name;
        const char* nation;
    } players[] = {{5, "Anna", "FRA"}, {6, "Bert", "POL"}};
    // Both players get nations with land, so that from here on only a refusal can hold the start.
    for (const auto& player : players) {
        Arrive(player.name, player.machine);
        CSetCountryControllerCommand(LookupCountryTag(player.nation), CCountryTag(), player.machine).Execute();
    }
    ASSERT_TRUE(Setup().AllPlayersReady());
    // The last argument marks a refusal. It replaces the percentage in the row, so the 0.4 isn't
    // shown.
    CChunkReceived(5, 0.4f, false, true).Execute();
    EXPECT_EQ(Row(5)->GetText("save_progress"), "\xA7RRefused the saved game\xA7W");
    EXPECT_TRUE(Row(5)->HasRefusedSave());
    EXPECT_FALSE(Setup().AllPlayersReady());
    // The first way out: Anna leaves, and her refusal goes with her row.
    CAddPlayer(CString("Anna"), 5, false).Execute();
    EXPECT_TRUE(Setup().AllPlayersReady());

    CChunkReceived(6, 0.0f, false, true).Execute();
    EXPECT_FALSE(Setup().AllPlayersReady());
    // The second way out: Bert stays, but the reset sets the save aside and clears the refusal and
    // text in his row.
    Setup().OnGameReset(false);
    EXPECT_FALSE(Row(6)->HasRefusedSave());
    EXPECT_EQ(Row(6)->GetText("save_progress"), "");
    EXPECT_TRUE(Setup().AllPlayersReady());
}

TEST_F(GameSetupPlayersTest, ChatIsPostedUnderTheOwnNameWithoutColourCodesAndBlankTextStays)
{
    OpenSetup(1);
    RunFrame();
    CEditBox* edit = Setup().GetWindow()->GetEditBox("lobby_chat_edit");
    ASSERT_NE(edit, nullptr);
    const std::size_t lines = ChatLines().size();
    // Spaces and tabs alone count as blank: nothing is posted, and the box keeps its text instead
    // of being cleared.
    edit->SetText(" \t ");
    Setup().OnChatEntered();
    m_application->UpdateSession();
    EXPECT_EQ(ChatLines().size(), lines);
    EXPECT_EQ(edit->GetText(), " \t ");

    // Only the mark \xA7 is taken out, so the letter R behind it stays as ordinary text. A player
    // thus can't colour his lines or imitate the game's messages.
    edit->SetText("hello \xA7Rworld");
    Setup().OnChatEntered();
    m_application->UpdateSession();
    // The box is emptied once the text has been sent.
    EXPECT_TRUE(edit->GetText().IsEmpty());
    const std::vector<std::string> chat = ChatLines();
    ASSERT_EQ(chat.size(), lines + 1);
    EXPECT_THAT(chat.back(), HasSubstr("hello Rworld"));
    EXPECT_THAT(chat.back(), HasSubstr(Setup().GetLocalPlayer().name.GetCharPtr()));
}

TEST_F(GameSetupPlayersTest, ALongChatLineTakesOneRowPerWrappedLineAndTheLogKeepsAHundred)
{
    OpenSetup(1);
    RunFrame();
    const std::size_t lines = ChatLines().size();
    CString words;
    // Eight times 15 characters make 120, which at the chat's width wrap into three rows.
    for (int index = 0; index < 8; ++index)
        words += "wrapping words ";
    Setup().AddChatLogText(words);
    EXPECT_EQ(ChatLines().size(), lines + 3);
    // 120 more lines exceed the limit of a hundred rows, so the oldest are dropped.
    for (int index = 0; index < 120; ++index)
        Setup().AddChatLogText("line");
    EXPECT_EQ(ChatLines().size(), 100u);
}

TEST_F(GameSetupTest, TheSaveProgressShowsTheWholePercentInYellowUntilDone)
{
    // The percentage is cut, not rounded: 33.9 shows as 33. When done, the colour code changes
    // from yellow to green.
    EXPECT_EQ(FormatSaveProgress(0.339f, false), "\xA7YSave: 33%\xA7W");
    EXPECT_EQ(FormatSaveProgress(1.0f, true), "\xA7GSave: 100%\xA7W");
}

TEST_F(GameSetupTest, BackInMultiplayerReturnsToTheInitialSessionAndKeepsOneAlreadyThere)
{
    OpenSetup(1);
    RunFrame();
    CSession* initial = m_application->GetSession();
    ASSERT_EQ(initial->GetNameString(), "InitialSession");
    Setup().ResetToInitialSession();
    // The session already is the initial one, so it must be kept; a replacement would have another
    // address.
    EXPECT_EQ(m_application->GetSession(), initial);

    CSessionParameters parameters;
    parameters.name = "Hosted";
    auto* hosted = new CSession(parameters);
    // Application and front end both point to the session, so both are set, as the screen would
    // leave them after hosting. The test doesn't delete the session itself.
    m_application->SetSession(hosted);
    m_frontEnd->SetSession(hosted);
    Setup().OnBackClicked();
    // Now the session has another name, so going back has to replace it, in the front end too.
    EXPECT_EQ(m_application->GetSession()->GetNameString(), "InitialSession");
    EXPECT_EQ(m_frontEnd->GetSession(), m_application->GetSession());
    EXPECT_EQ(m_frontEnd->GetCurrentView(), CFrontEnd::kMainMenuView);
    EXPECT_FALSE(Setup().IsConnected());
}

TEST_F(GameSetupTest, ASaveTickedInSinglePlayerLoadsAtTheNextFrameAndTakesItsNation)
{
    OpenSetup(0);
    RunFrame();
    // Germany is chosen before saving, so that the save names a nation to take over when it is
    // loaded.
    Setup().OnProvinceClicked(GetCurrentGameState().GetProvince(89));
    RunFrame();
    GetCurrentGameState().SetDate(CKovDate(1936, 3, 1));
    WriteSaveGame(GetCurrentGameState(), "save games/march.brel");
    // Moves the date back after saving, so the March date found later can only come from the
    // loaded file.
    GetCurrentGameState().SetDate(CKovDate(1936, 1, 1));
    Setup().ShowSavedGamesTab();
    auto* row = dynamic_cast<CSavegameItem*>(List("save_games", "save_games_list")->GetRows().GetHead()->value);
    ASSERT_NE(row, nullptr);
    row->Select();
    // Selecting only marks the load as pending; until a frame has done it, the players count as
    // not ready and the game can't start.
    EXPECT_TRUE(Setup().IsTransferPending());
    EXPECT_FALSE(Setup().AllPlayersReady());
    RunFrame();
    EXPECT_FALSE(Setup().IsTransferPending());
    EXPECT_TRUE(GetCurrentGameState().IsLoadedFromSave());
    EXPECT_EQ(GetCurrentGameState().GetDate(), CKovDate(1936, 3, 1));
    const std::vector<std::string> chat = ChatLines();
    ASSERT_GE(chat.size(), 2u);
    // Arrival and loading are reported separately and in this order, even when the save comes from
    // the same machine.
    EXPECT_EQ(chat[chat.size() - 2], "The saved game has arrived");
    EXPECT_EQ(chat.back(), "The saved game is loaded");
    // The nation is taken by a command that follows the load, so one more frame is needed before
    // the player has it.
    RunFrame();
    EXPECT_EQ(CString(GetCurrentGameState().GetLocalPlayer().tag.GetLetters()), "GER");
}

TEST_F(GameSetupTest, ASaveThatDoesNotLoadIsReportedAndLeavesNothingPending)
{
    WriteGameFile("save games/broken.brel", "{ { = =");
    OpenSetup(0);
    RunFrame();
    Setup().ShowSavedGamesTab();
    dynamic_cast<CSavegameItem*>(List("save_games", "save_games_list")->GetRows().GetHead()->value)->Select();
    RunFrame();
    // A failed load must clear the pending mark as well, because a pending transfer keeps the
    // players from being ready.
    EXPECT_FALSE(Setup().IsTransferPending());
    EXPECT_FALSE(GetCurrentGameState().IsLoadedFromSave());
    EXPECT_EQ(ChatLines().back(), "The saved game could not be read or packed");
}

} // namespace
