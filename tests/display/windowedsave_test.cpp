// The game played in the window to a date writes the save that the game
// driver writes for the same seed and country: window and driver play one
// game.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "tests/display/programreplay.h"

namespace
{

// Thirty days on from the sample's first bookmark.
const char kRunTo[] = "1936.1.31";

class WindowedSaveTest : public ProgramReplayTest
{
protected:
    // The driver's save of the days as Germany with the switches, played on
    // a copy of the game of its own.
    void Drive(int days, const std::string& switches, const std::filesystem::path& save)
    {
        std::filesystem::remove_all(m_folder / "driven");
        std::filesystem::copy(m_folder / "game", m_folder / "driven", std::filesystem::copy_options::recursive);
        const std::string command = "'" MORVANE_GAMEDRIVER "' --country GER --days " + std::to_string(days) + " " +
                                    switches + " --save '" + save.string() + "' '" + (m_folder / "driven") +
                                    "' > '" + (m_folder / "driver.txt") + "' 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << Text("driver.txt");
    }

    std::string DriverSave(const std::string& switches)
    {
        Drive(30, switches, m_folder / "driver.brel");
        return Text("driver.brel");
    }

    // The window's save against the driver's; the first differing byte's
    // neighbourhood names the difference. Only a screen saves its player's
    // slider locks, as it saves its player, so they are left out.
    void ExpectTheDriversSave(const std::string& switches)
    {
        const std::string window =
            std::regex_replace(Text("window.brel"), std::regex(R"(\r?\n[ \t]*slider_locks=\{[^}]*\})"), "");
        const std::string driver = DriverSave(switches);
        ASSERT_FALSE(window.empty()) << Text("out.txt");
        std::size_t first = 0;
        while (first < window.size() && first < driver.size() && window[first] == driver[first])
            ++first;
        const std::size_t from = first > 200 ? first - 200 : 0;
        EXPECT_TRUE(window == driver) << "first difference at byte " << first << "\nwindow: "
                                      << window.substr(from, 400) << "\ndriver: " << driver.substr(from, 400);
    }
};

TEST_F(WindowedSaveTest, AQuickStartPlayedThirtyDaysSavesTheDriversGame)
{
    ASSERT_EQ(Play(std::string("10 runto ") + kRunTo + " window.brel\n", "-start GER -seed 7"), 0)
        << Text("out.txt");
    ExpectTheDriversSave("--seed 7");
}

// The driver's window quick-starts the driver's game past the menus and
// plays its days; the replay's shot of its first frame goes beside the save.
TEST_F(WindowedSaveTest, TheGameDriversWindowPlaysTheGameItPlaysWithoutScreens)
{
    std::ofstream(m_folder / "steps.txt") << "5 shot fifth.png\n";
    const std::string command = "XDG_RUNTIME_DIR='" + (m_folder / "runtime") + "' MORVANE_MESSAGE_BOXES=off '" +
                                MORVANE_GAMEDRIVER "' --window --country GER --days 30 --seed 7 --replay '" +
                                (m_folder / "steps.txt") + "' --save '" + (m_folder / "saved/window.brel") + "' '" +
                                (m_folder / "game") + "' > '" + (m_folder / "out.txt") + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << Text("out.txt");
    std::filesystem::rename(m_folder / "saved/window.brel", m_folder / "window.brel");
    ExpectTheDriversSave("--seed 7");
    CFrameImage frame;
    ASSERT_TRUE(ReadPng(m_folder / "saved/fifth.png", frame));
    EXPECT_EQ(frame.width, 1280);
    EXPECT_EQ(frame.height, 1024);
}

// Germany chosen in the front end, then Play; the script goes on in the
// game.
const std::string kPlayGermany = kChooseGermanyScript + R"(60 move 1160 983
62 press
63 release
70 move 640 300
)";

// The front end's bookmark rebuilt the relation lists before the game's
// start, so its starting spies counted neighbours where the driver's did not.
TEST_F(WindowedSaveTest, AGameStartedInTheFrontEndAndPlayedThirtyDaysSavesTheDriversGame)
{
    ASSERT_EQ(Play(kPlayGermany + "100 runto " + kRunTo + " window.brel\n", "-seed 7"), 0) << Text("out.txt");
    ExpectTheDriversSave("--seed 7");
}

// Single player from the main menu, the saved-game tab, the first save's
// box, then Play; the script goes on in the game.
const std::string kPlayTheFirstSave = R"(30 move 640 383
32 press
33 release
40 move 230 32
42 press
43 release
50 move 27 83
52 press
53 release
70 move 1160 983
72 press
73 release
80 move 640 300
)";

// The set-up's Play posts the save's own seed: the loaded game goes on as
// the driver's loaded game does, its AI's generator too.
TEST_F(WindowedSaveTest, ASaveLoadedFromTheSavedGamesTabAndPlayedThirtyDaysSavesTheDriversGame)
{
    Drive(5, "--seed 7", m_folder / "game/save games/begun.brel");
    ASSERT_EQ(Play(kPlayTheFirstSave + "100 runfor 30 window.brel\n"), 0) << Text("out.txt");
    ExpectTheDriversSave("--load begun");
}

} // namespace
