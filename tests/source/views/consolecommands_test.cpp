/*
 * Checks the console from the typed line to its replies and its effect on the game, the graphics
 * and the running screen. Three fixtures set the scene: a headless sample game, bare graphics
 * without a map, and a full in-game frame. A Type helper in each splits a line into words, runs
 * them and returns the replies. In the headless game a cheat is posted as a command and takes
 * effect in the next frame, so that helper runs one before it reads the replies. Switches reached
 * through free functions belong to no fixture, so several tests put them back.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "morvanelib/core/array.h"
#include "morvanelib/graphics/3dobject.h"
#include "morvanelib/graphics/effecthandler.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/net/command.h"
#include "source/country/country.h"
#include "source/country/countrytag.h"
#include "source/economy/construction.h"
#include "source/economy/goodspool.h"
#include "source/game/consolecheatcommand.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/game/savegamefile.h"
#include "source/config/settings.h"
#include "source/map/province.h"
#include "source/render/graphicalmap.h"
#include "source/render/provincegraphics.h"
#include "source/render/provinceobjects.h"
#include "source/views/consolecommands.h"
#include "tests/morvanelib/graphics/nullgraphics.h"
#include "tests/morvanelib/io/tempdirectory.h"
#include "tests/source/app/ingameframetest.h"
#include "tests/source/game/samplegame.h"

namespace
{

// The sample world's Berlin (game/history/provinces).
constexpr int kBerlin = 89;
constexpr int kFirstEvent = 1001;

// A game whose console lines, the replies of cheats run by the game among
// them, are kept.
class CConsoleGame : public CHeadlessGame
{
public:
    void AddConsoleLine(const CString& text) override { lines.push_back(text.GetString()); }
    void SetMultiplayer(bool multiplayer) { SetMultiplayerFlag(multiplayer); }

    std::vector<std::string> lines;
};

// Plays Germany in the sample world, so cheats that act on the player's country, such as money,
// are looked for there.
class ConsoleCommandsTest : public CSampleGameTest
{
protected:
    void SetUp() override
    {
        CSampleGameTest::SetUp();
        m_game.StartNewGame();
        m_game.SetUp(5);
        m_game.GetState().SetPlayerCountry(LookupCountryTag("GER"));
    }

    // Passes the options 2 and 1 when cheats are allowed and 2 alone when they are not. The two
    // cases thus differ just by option 1, which decides whether a multiplayer game takes cheats.
    void AllowCheats(bool allow)
    {
        CArray<int> options;
        options.Add(2);
        if (allow)
            options.Add(1);
        m_game.GetState().GetGamePlaySettings().SetOptions(options);
    }

    // The replies of the typed line, those given at once and those of the
    // cheat it posted once the game has run it.
    std::vector<std::string> Type(const char* line)
    {
        // Without this the replies of earlier lines would be returned again with those of this
        // one.
        m_game.lines.clear();
        // The trim takes blanks off both ends, which is why "  help\t" is answered like "help".
        // Blanks between words stay as they are.
        RunConsoleWords(SplitConsoleLine(CString(line).Trim()),
                        [this](const CString& reply) { m_game.AddConsoleLine(reply); });
        // A posted cheat runs in this frame and adds its replies to the same list. Without it the
        // list would hold the immediate replies alone, and the state the tests look at would be
        // unchanged.
        m_game.RunFrame();
        return m_game.lines;
    }

    CConsoleGame m_game;
};

using Lines = std::vector<std::string>;

// The argument counts include the command's own words: "debug color GER 1 2" has five and "debug
// color GER 1 2 3 4" seven, so both are refused, while "debug color XYZ 1 2 3" has the six needed
// and gets as far as the tag check. Commands are case sensitive, as "Help" shows. The double blank
// in "event  1001" is not skipped, so the reply names ID #0 instead of 1001.
TEST_F(ConsoleCommandsTest, RepliesFollowTheTablesWordForWord)
{
    const struct
    {
        const char* line;
        // An empty list means that the command must stay silent, as "money more words" does.
        Lines replies;
    } cases[] = {
        {"help", {"No help for you!"}},
        {"  help\t", {"No help for you!"}},
        {"Help", {"Unknown command 'Help'."}},
        {"", {"Unknown command ''."}},
        {"debug color GER 1 2", {"6 arguments needed"}},
        {"debug color GER 1 2 3 4", {"6 arguments needed"}},
        {"debug color XYZ 1 2 3", {"Invalid Tag"}},
        {"debug save", {"Wrong number of arguments"}},
        {"changeowner", {"No province specified"}},
        {"changeowner GER", {"Nor owner selected"}},
        {"changeowner GER 0", {"Invalid province specified"}},
        {"changeowner GER 100000", {"Invalid province specified"}},
        {"changeowner XYZ 5", {"Invalid owner"}},
        {"changecontroller GER", {"Nor controller selected"}},
        {"changecontroller XYZ 5", {"Invalid controller"}},
        {"revolt 0", {"Invalid province specified"}},
        {"event 99", {"There is no event with ID #99"}},
        {"event  1001", {"There is no event with ID #0"}},
        {"event 1001 5ab", {"Target tag is invalid."}},
        {"window", {"Valid commands are: open  close"}},
        {"window open", {"Valid commands are: open <windowName> close"}},
        {"reload", {"Valid arguments are: file"}},
        {"reloadfx", {"Valid arguments are: effect_name"}},
        {"reloadfx map", {"Reload failed"}},
        {"reloadfx TerrainShader", {"Reload failed"}},
        {"reloadtexture", {"Valid arguments are: texture_name"}},
        {"reloadtexture gfx/none.dds", {"Reload failed"}},
        {"spawnactor tank", {"Syntax is spawnactor <actorname> <provinceid> [animation] [gun] [hat]"}},
        {"weather 0", {"Weather test run."}},
        {"nukes", {"nukes added"}},
        {"money more words", {}},
        {"debug minzoom", {"To few arguments. Add zoomlevel to."}},
    };
    // The rows share one game and run in order, so what a cheat such as nukes changes is still
    // there for the rows below it.
    for (const auto& c : cases)
        EXPECT_EQ(Type(c.line), c.replies) << c.line;
}

// The order of the lines matters, since each answer depends on the state the line before it left.
// "inc" turns off what "instantconstruction" turned on, and "instantproduction" then answers on,
// in the words of instant construction.
TEST_F(ConsoleCommandsTest, SwitchesToggleAndAnswerWithTheirNewState)
{
    EXPECT_EQ(Type("instantconstruction"), Lines{"instant construction on"});
    EXPECT_EQ(Type("inc"), Lines{"instant construction off"});
    EXPECT_EQ(Type("instantproduction"), Lines{"instant construction on"});
    EXPECT_EQ(Type("inr"), Lines{"instant research on"});
    EXPECT_EQ(Type("debug fow"), Lines{"Fog of war turned off."});
    EXPECT_FALSE(m_game.GetState().IsFogOfWar());
    EXPECT_EQ(Type("debug fow"), Lines{"Fog of war turned on."});
    EXPECT_EQ(Type("debug yesmen"), Lines{"AI now always responds favorably"});
    EXPECT_EQ(Type("debug yesmen"), Lines{"AI now uses normal responses."});
    EXPECT_EQ(Type("debug spy"), Lines{"superior espionage turned on."});
    EXPECT_EQ(Type("debug spy"), Lines{"superior espionage turned off."});
}

TEST_F(ConsoleCommandsTest, CheatsChangeThePlayersCountryAndTheWorld)
{
    CCountry& germany = *LookupCountryTag("GER").GetCountry();
    // A copy, not a reference, so it keeps the amount from before the cheat while the pool
    // changes.
    const CFixedPoint money = germany.GetPool()->Get(kGoodsMoney);
    Type("money");
    // Money is checked as a gain over the earlier amount, in raw units, which compare exactly
    // without rounding.
    EXPECT_EQ(germany.GetPool()->Get(kGoodsMoney).GetRaw(), money.GetRaw() + 1000);
    Type("nukes");
    EXPECT_EQ(germany.GetNukes().GetRaw(), 10000);
    Type("changeowner FRA 89");
    EXPECT_EQ(m_game.GetState().GetProvince(kBerlin)->GetOwner(), LookupCountryTag("FRA"));
    EXPECT_EQ(Type("date 1937.3.4"), Lines{"Date changed."});
    // The frame that ran the cheat goes on by its hour.
    EXPECT_EQ(m_game.GetState().GetDate().ToString().Mid(0, 9), CString("1937.3.4."));
    const Lines replies = Type("event 1001 GER");
    // Calling back() on an empty vector is undefined, so the test has to stop here if there was no
    // reply.
    ASSERT_FALSE(replies.empty());
    // Just the last reply is compared, so lines that come before it while the event runs do no
    // harm.
    EXPECT_EQ(replies.back(), "Executed #1001");
}

// The refusal comes before the command is looked up, so an unknown word gets the same answer as a
// known one. Option 1 lifts it for help and inc, but lua stays refused.
TEST_F(ConsoleCommandsTest, MultiplayerRefusesEveryLineButMoreHumansUnlessTheHostAllowsCheats)
{
    m_game.SetMultiplayer(true);
    EXPECT_EQ(Type("help"), Lines{"No cheats in MP"});
    EXPECT_EQ(Type("nosuchcommand"), Lines{"No cheats in MP"});
    // Kept as a number before the command runs, because the player list itself grows by three.
    const int players = m_game.GetState().GetPlayers().GetSize();
    EXPECT_EQ(Type("morehumans 3"), Lines{});
    const auto& list = m_game.GetState().GetPlayers();
    ASSERT_EQ(list.GetSize(), players + 3);
    int index = 0;
    for (const auto* node = list.GetHead(); node; node = node->next) {
        // Machine ids below 10 belong to players who were there before and are skipped. The three
        // new ones are named "0", "1" and "2", have the machine ids 10, 11 and 12 and lead no
        // country yet.
        if (node->value.machineId < 10)
            continue;
        EXPECT_EQ(node->value.name, CString::FromInt(index));
        EXPECT_EQ(node->value.machineId, 10 + index);
        EXPECT_TRUE(node->value.tag.IsNull());
        ++index;
    }
    AllowCheats(true);
    EXPECT_EQ(Type("help"), Lines{"No help for you!"});
    EXPECT_EQ(Type("inc"), Lines{"instant construction on"});
    EXPECT_EQ(Type("lua x = 1"), Lines{"No cheats in MP"});
}

// A command carries the machine it was made for, the third argument of Create, and is checked
// against the machine it comes from and whether that one is the host.
TEST_F(ConsoleCommandsTest, OnlyTheMachineLeadingTheCountrySendsItsCheat)
{
    CString reply;
    const auto command = CConsoleCheatCommand::Create({"money"}, LookupCountryTag("GER"), 2, reply);
    ASSERT_NE(command, nullptr);
    // The AI leads Germany, and the host runs the AI.
    EXPECT_FALSE(command->IsAllowedFrom({2, false}));
    // Being the host is not enough: the command was made for machine 2 but comes from machine 1.
    EXPECT_FALSE(command->IsAllowedFrom({1, true}));
    // Differs from the first command just in its machine, 1 instead of 2, and that is what lets
    // the host send it.
    const auto host = CConsoleCheatCommand::Create({"money"}, LookupCountryTag("GER"), 1, reply);
    EXPECT_TRUE(host->IsAllowedFrom({1, true}));
    const auto humans = CConsoleCheatCommand::Create({"morehumans", "2"}, kNullCountryTag, 2, reply);
    EXPECT_FALSE(humans->IsAllowedFrom({2, false}));
    // Cheats have not been allowed by option 1 in this test, so the same command that passed a
    // moment ago is now refused.
    m_game.SetMultiplayer(true);
    EXPECT_FALSE(host->IsAllowedFrom({1, true}));
}

// Both switches are moved away from their defaults, construction to on and fog of war to off. The
// new game in between puts them back, which proves that the later values come from the save file
// and are not left over.
TEST_F(ConsoleCommandsTest, CheatSwitchesAreSavedWhileChangedAndResetByANewGame)
{
    Type("inc");
    Type("debug fow");
    WriteSaveGame(m_game.GetState(), "save games/cheats.brel");
    m_game.StartNewGame();
    EXPECT_FALSE(IsInstantConstructionOn());
    EXPECT_TRUE(m_game.GetState().IsFogOfWar());
    ASSERT_TRUE(m_game.GetState().LoadSaveFile("save games/cheats.brel"));
    EXPECT_TRUE(IsInstantConstructionOn());
    EXPECT_FALSE(m_game.GetState().IsFogOfWar());
    // A loaded switch must give way to a new game too. This also leaves instant construction off
    // for the tests that follow.
    m_game.StartNewGame();
    EXPECT_FALSE(IsInstantConstructionOn());
}

// An edited effect or texture file shows once the console reloads it by
// name; the effects' folder is tried for a bare name.
class ConsoleReloadTest : public NullGraphicsTest
{
protected:
    ConsoleReloadTest() { Make(); }

    // Writes an effect file into the temporary folder and returns its full path, ready for
    // LoadEffect.
    CString Write(const std::string& name, const std::string& text)
    {
        // The stream is a temporary, destroyed at the end of this statement, so the file is
        // flushed and closed before its path is handed out.
        std::ofstream(m_folder / name) << text;
        return CString((m_folder / name).c_str());
    }

    // There is no game here to run a posted command, so these are the replies given at once. The
    // line is not trimmed either.
    Lines Type(const char* line)
    {
        Lines replies;
        RunConsoleWords(SplitConsoleLine(line), [&](const CString& reply) { replies.push_back(reply.GetString()); });
        return replies;
    }

    CTempDirectory m_folder;
};

TEST_F(ConsoleReloadTest, EffectsAndTexturesReloadByTheirNames)
{
    const char* const effect = "@technique Default\n@vertex\nvoid main() {}\n@fragment\nvoid main() {}\n";
    CEffectHandler& effects = m_graphics->GetEffectHandler();
    effects.LoadEffect(Write("probe.fx", effect), "Probe", m_graphics->GetDevice());
    // Registered under its folder, yet reloaded below as plain "water". The reply repeats the name
    // as typed, not the registered one.
    effects.LoadEffect(Write("water.fx", effect), "gfx\\FX\\water", m_graphics->GetDevice());
    EXPECT_EQ(Type("reloadfx Probe"), Lines{"Probe reloaded!"});
    EXPECT_EQ(Type("reloadfx water"), Lines{"water reloaded!"});
    EXPECT_EQ(Type("reloadfx Other"), Lines{"Reload failed"});
    EXPECT_EQ(Type("reloadtexture gfx/none.dds"), Lines{"Reload failed"});
}

// The settings outlive the test, so the command is typed twice: the first switches the mode and
// resets the device, the second restores the mode found at the start.
TEST_F(ConsoleReloadTest, FullScreenSwitchesTheDeviceAndTheSettingsKeepIt)
{
    CGraphicsSettings& settings = GetSettings()->m_graphics;
    const bool before = settings.IsFullScreen();
    EXPECT_EQ(Type("fullscreen"), Lines{});
    EXPECT_NE(settings.IsFullScreen(), before);
    EXPECT_TRUE(Logged(LOG_KERNEL_RELEASE, "Reset occurred."));
    Type("fullscreen");
    EXPECT_EQ(settings.IsFullScreen(), before);
}

TEST_F(ConsoleReloadTest, WithoutAMapNoActorIsSpawned)
{
    EXPECT_EQ(Type("spawnactor crate 5"), Lines{"No map to place an actor on."});
}

TEST_F(ConsoleReloadTest, WireframeReachesTheGraphicsAndTexturesAreLogged)
{
    // The expected values are taken relative to this one, so the test holds whichever way the
    // switch stood, and the second "debug wireframe" puts it back.
    const bool before = GetConsoleSwitches().wireframe;
    EXPECT_EQ(Type("debug wireframe"), Lines{});
    EXPECT_NE(GetConsoleSwitches().wireframe, before);
    EXPECT_EQ(Type("debug wireframe"), Lines{});
    EXPECT_EQ(GetConsoleSwitches().wireframe, before);
    EXPECT_EQ(Type("debug textures"), Lines{"Texture info has been written to the debug log."});
    EXPECT_TRUE(Logged(LOG_APPLICATION_DEBUG, "Textures loaded: "));
}

// The commands that act on the running screen: its views and its map.
class ConsoleInGameTest : public InGameFrameTest
{
protected:
    Lines Type(const char* line)
    {
        Lines replies;
        RunConsoleWords(SplitConsoleLine(line), [&](const CString& reply) { replies.push_back(reply.GetString()); });
        return replies;
    }

    // Counts the members of the map's layer 0, where spawned actors are placed. The layer may hold
    // others, so callers compare the count before and after.
    std::size_t ActorCount() const { return m_application->GetGraphicalMap()->GetLayer(0).GetMembersInOrder().size(); }
};

// Panel 1 is opened first so that there is something to close. A frame runs after each step before
// the views are looked at, and opening the panel again shows that the new views work.
TEST_F(ConsoleInGameTest, ReloadInterfaceMakesTheViewsAgainAllClosed)
{
    m_idler->Enter();
    m_idler->SelectPanel(1);
    Frames(1);
    ASSERT_TRUE(m_idler->IsPanelVisible(1));

    EXPECT_EQ(Type("reloadinterface"), Lines{});
    Frames(1);
    EXPECT_FALSE(m_idler->IsAnyPanelOpen());
    m_idler->SelectPanel(1);
    Frames(1);
    EXPECT_TRUE(m_idler->IsPanelVisible(1));
}

TEST_F(ConsoleInGameTest, ViewAiSetsItsSwitchAndViewChangesNothing)
{
    m_idler->Enter();
    EXPECT_EQ(Type("view"), Lines{});
    EXPECT_FALSE(GetConsoleSwitches().viewAi);
    EXPECT_EQ(Type("view_ai"), Lines{});
    EXPECT_TRUE(GetConsoleSwitches().viewAi);
    // The switch is shared beyond this test and would otherwise stay on for later ones.
    GetConsoleSwitches().viewAi = false;
}

// A bad word places nothing, not even the actor before it.
TEST_F(ConsoleInGameTest, SpawnActorPlacesKnownTypesInAProvinceOfTheTable)
{
    m_idler->Enter();
    const struct
    {
        const char* line;
        Lines replies;
        // How many objects the line adds to the layer. "crate 89 walk crate crate" adds three, the
        // actor and the two further words, because an unknown animation is reported but does not
        // stop the placing.
        std::size_t placed;
    } cases[] = {
        {"spawnactor crate 89", {}, 1},
        {"spawnactor crate 89 walk crate crate", {"No animation walk: actors here have none."}, 3},
        {"spawnactor nosuch 89", {"No such actor type"}, 0},
        {"spawnactor crate 89 walk nosuch", {"No such actor type"}, 0},
        {"spawnactor crate 0", {"Invalid province specified"}, 0},
        {"spawnactor crate 100000", {"Invalid province specified"}, 0},
    };
    for (const auto& c : cases) {
        const std::size_t before = ActorCount();
        EXPECT_EQ(Type(c.line), c.replies) << c.line;
        EXPECT_EQ(ActorCount() - before, c.placed) << c.line;
    }
    // The rows after the second place nothing, so the last member is still one that the second row
    // put into Berlin.
    const C3dObject* actor = m_application->GetGraphicalMap()->GetLayer(0).GetMembersInOrder().back();
    const CProvinceGraphics* berlin = m_application->GetGraphicalMap()->GetProvinceObject(kBerlin);
    ASSERT_NE(berlin, nullptr);
    EXPECT_EQ(actor->FindParent(), static_cast<const CGraphicalObject*>(berlin->GetMeshObject()));
    EXPECT_TRUE(actor->IsShown());
}

} // namespace
