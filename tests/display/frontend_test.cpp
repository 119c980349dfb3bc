/*
 * Runs the game program on scripted pointer and key input and checks what the run leaves behind.
 * Play takes a script and has to come first, because Shot and Text read the pictures, dumps, logs
 * and settings of that run. Pictures are compared shrunk against stored references, while widget
 * dumps are searched for exact pieces of text. The pointer positions in the scripts are fixed
 * screen pixels, so a change of layout affects scripts, dump strings and references together.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "morvanelib/graphics/frameimage.h"
#include "tests/display/programreplay.h"
#include "tests/morvanelib/graphics/framecompare.h"
#include "tests/support/fixturepath.h"

namespace
{

// Adds nothing to ProgramReplayTest; it gives these tests a suite name of their own.
class FrontEndProgramTest : public ProgramReplayTest
{
};

// For the shrunk pictures only; the screenshot check in the first test uses zeros instead.
const CFrameTolerance kScreenTolerance{24, 0.02};

// Main menu over the map, then "toggle_quick_normal" to the easy-mode
// panel, F11, and the panel's exit once the screenshot's note is gone; the
// pointer rests away from the buttons and the screen's edges between.
const char kMenuScript[] = R"(30 move 200 200
40 shot mainmenu.png
40 dump mainmenu.txt
41 move 640 613
44 press
45 release
50 move 200 200
57 key F11
58 shot easymode.png
58 dump easymode.txt
85 move 640 649
90 press
91 release
120 quit
)";

// Both presses aim at the panels' middle column, x = 640: 490 + 300 / 2 for the main menu and 410
// + 460 / 2 for the easy panel.
TEST_F(FrontEndProgramTest, TheMainMenuLeadsToTheEasyPanelWhoseExitQuits)
{
    ASSERT_EQ(Play(kMenuScript), 0) << Text("out.txt");
    // The reference has to hold the picture as Shrink returns it with 8, not the full screen.
    EXPECT_TRUE(MatchesReference(Shrink(Shot("mainmenu.png"), 8), FixturePath("/graphics/frontend_mainmenu.png"),
                                 kScreenTolerance));
    EXPECT_TRUE(MatchesReference(Shrink(Shot("easymode.png"), 8), FixturePath("/graphics/frontend_easymode.png"),
                                 kScreenTolerance));
    const std::string menu = Text("mainmenu.txt");
    EXPECT_NE(menu.find("  window \"mainmenu_panel\" position 490 302 size 300 420 visible yes"), std::string::npos)
        << menu;
    EXPECT_NE(menu.find("    button \"nudge_button\" position 40 340 size 220 34 visible no"), std::string::npos);
    // A hidden window keeps its line in the dump, so the test looks for "visible no" and not for a
    // missing line.
    EXPECT_NE(menu.find("  window \"easymode_panel\" position 410 332 size 460 360 visible no"), std::string::npos);
    EXPECT_NE(menu.find("text \"Single Player\""), std::string::npos);
    const std::string easy = Text("easymode.txt");
    EXPECT_NE(easy.find("  window \"mainmenu_panel\" position 490 302 size 300 420 visible no"), std::string::npos);
    EXPECT_NE(easy.find("  window \"easymode_panel\" position 410 332 size 460 360 visible yes"), std::string::npos);
    CFrameImage screenshot;
    ASSERT_TRUE(ReadPng(m_folder / "game/Screenshots/Brel_1.png", screenshot));
    // F11 comes at 57 and the shot at 58, with the pointer at rest, so the program's own
    // screenshot has to equal the shot pixel for pixel, at full size.
    EXPECT_TRUE(CompareFrames(screenshot, Shot("easymode.png"), {0, 0.0}).IsWithin({0, 0.0}));
    EXPECT_NE(Text("game/settings.txt").find("simple=yes"), std::string::npos) << Text("game/settings.txt");
}

// Germany chosen, the difficulty goes one up.
const std::string kGameSetupScript = kChooseGermanyScript + R"(70 move 1248 482
72 press
73 release
80 move 700 650
90 shot gamesetup.png
90 dump gamesetup.txt
91 quit
)";

// The script is joined straight onto kChooseGermanyScript, which therefore has to end with a line
// break and be done before step 70; kPlayScript goes on from 60 already.
TEST_F(FrontEndProgramTest, TheGameSetupTakesTheBookmarkNationAndDifficulty)
{
    ASSERT_EQ(Play(kGameSetupScript), 0) << Text("out.txt");
    EXPECT_TRUE(MatchesReference(Shrink(Shot("gamesetup.png"), 8), FixturePath("/graphics/frontend_gamesetup.png"),
                                 kScreenTolerance));
    const std::string dump = Text("gamesetup.txt");
    // These texts are searched for anywhere in the dump, without a position; the picture above
    // covers where they stand.
    EXPECT_NE(dump.find("window \"singleplayer\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("text \"Germany\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("text \"Hard\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("text \"Is at peace\""), std::string::npos) << dump;
}

// Germany chosen, then Play: the script goes on in the game, which opens
// paused on the map over Berlin.
const std::string kPlayScript = kChooseGermanyScript + R"(60 move 1160 983
62 press
63 release
70 move 640 300
130 shot map.png
131 quit
)";

TEST_F(FrontEndProgramTest, PlayLaunchesTheChosenNationsGameOnTheMap)
{
    // The seed is fixed because the map is compared with a stored picture.
    ASSERT_EQ(Play(kPlayScript, "-seed 7"), 0) << Text("out.txt");
    const std::string log = Text("game/logs/game.log");
    EXPECT_NE(log.find("[[ Launching SINGLEPLAYER-game ]]"), std::string::npos) << log;
    EXPECT_NE(log.find("Start-date: 1936.1.1.0"), std::string::npos) << log;
    EXPECT_NE(log.find("Country: Germany"), std::string::npos) << log;
    // The shot is taken at 130, 67 steps after Play is released at 63, which leaves room for the
    // game to load.
    EXPECT_TRUE(MatchesReference(Shrink(Shot("map.png"), 8), FixturePath("/graphics/frontend_play.png"),
                                 kScreenTolerance));
}

// Multiplayer from the main menu: the menu with its placeholder row, "host"
// opens the naming window over it, the naming window's back returns to the
// menu and the menu's back to the main menu.
const char kMultiplayerScript[] = R"(30 move 640 429
32 press
33 release
40 move 200 200
48 shot multiplayer.png
48 dump multiplayer.txt
50 move 530 599
52 press
53 release
60 move 200 200
68 shot naming.png
68 dump naming.txt
70 move 530 559
72 press
73 release
80 move 750 687
82 press
83 release
90 move 200 200
95 dump back.txt
100 quit
)";

// The windows are centred on 640, 512: the menu at 400 + 480 / 2 and 292 + 440 / 2, the naming
// window at 422 + 180 / 2 down. The press at 530 559 is 130 137 inside the naming window, left of
// the host button, which starts at 240.
TEST_F(FrontEndProgramTest, TheMultiplayerMenuOpensTheNamingWindowAndLeadsBack)
{
    ASSERT_EQ(Play(kMultiplayerScript), 0) << Text("out.txt");
    EXPECT_TRUE(MatchesReference(Shrink(Shot("multiplayer.png"), 8),
                                 FixturePath("/graphics/frontend_multiplayer.png"), kScreenTolerance));
    EXPECT_TRUE(MatchesReference(Shrink(Shot("naming.png"), 8), FixturePath("/graphics/frontend_naming.png"),
                                 kScreenTolerance));
    const std::string menu = Text("multiplayer.txt");
    EXPECT_NE(menu.find("  window \"multiplayer_menu\" position 400 292 size 480 440 visible yes"), std::string::npos)
        << menu;
    EXPECT_NE(menu.find("    listbox \"games\" position 24 88 size 432 186 visible yes"), std::string::npos);
    EXPECT_NE(menu.find("      row 0 shown yes position 0 0"), std::string::npos);
    EXPECT_NE(menu.find("text \"Scan\""), std::string::npos) << menu;
    const std::string naming = Text("naming.txt");
    EXPECT_NE(naming.find("window \"naming_window\" position 400 422 size 480 180 visible yes"), std::string::npos)
        << naming;
    // The two literals join into one search text, so the caption has to belong to this very
    // button.
    EXPECT_NE(naming.find("button \"ok_host_button\" position 240 120 size 220 34 visible yes focus no frame -1 "
                          "text \"Host\""),
              std::string::npos);
    EXPECT_NE(naming.find("text \"Name of the game\""), std::string::npos) << naming;
    // While a game is being named the menu is hidden, not just covered.
    EXPECT_NE(naming.find("  window \"multiplayer_menu\" position 400 292 size 480 440 visible no"),
              std::string::npos);
    // The way back is checked by its dump alone: the main menu has to be shown again at its old
    // place.
    const std::string back = Text("back.txt");
    EXPECT_NE(back.find("  window \"mainmenu_panel\" position 490 302 size 300 420 visible yes"), std::string::npos)
        << back;
    EXPECT_NE(back.find("  window \"multiplayer_menu\" position 400 292 size 480 440 visible no"), std::string::npos);
}

} // namespace
