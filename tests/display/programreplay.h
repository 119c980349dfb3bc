#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "morvanelib/graphics/frameimage.h"
#include "tests/morvanelib/graphics/framecompare.h"
#include "tests/morvanelib/io/tempdirectory.h"
#include "tests/support/fixturepath.h"

// The frame averaged over blocks of the factor's side: references stay
// small and the water's movement and a driver's rounding blur away.
inline CFrameImage Shrink(const CFrameImage& frame, int factor)
{
    CFrameImage small;
    small.width = frame.width / factor;
    small.height = frame.height / factor;
    small.pixels.resize(static_cast<std::size_t>(small.width) * small.height * 4);
    for (int y = 0; y < small.height; ++y) {
        for (int x = 0; x < small.width; ++x) {
            for (int channel = 0; channel < 4; ++channel) {
                int sum = 0;
                for (int dy = 0; dy < factor; ++dy) {
                    for (int dx = 0; dx < factor; ++dx)
                        sum += frame.GetPixel(x * factor + dx, y * factor + dy)[channel];
                }
                small.pixels[(static_cast<std::size_t>(y) * small.width + x) * 4 + channel] =
                    static_cast<std::uint8_t>(sum / (factor * factor));
            }
        }
    }
    return small;
}

// Single player from the main menu: the first bookmark (1936) is chosen,
// and Germany's shield takes Germany and turns the camera to Berlin.
inline const std::string kChooseGermanyScript = R"(30 move 640 383
32 press
33 release
40 move 150 84
42 press
43 release
50 move 408 894
52 press
53 release
)";

// The program in a copy of the sample game, on a 1280 x 1024 window, with
// the settings' simple flag clear, playing the script.
class ProgramReplayTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::filesystem::copy(SampleGameDir(), m_folder / "game", std::filesystem::copy_options::recursive);
        std::filesystem::remove(m_folder / "game/settings.txt");
        std::ofstream(m_folder / "game/settings.txt", std::ios::binary)
            << "simple = no\r\ngraphics = {\r\n\tfullScreen = no\r\n\tsize = { x = 1280 y = 1024 }\r\n}\r\n";
        std::filesystem::create_directory(m_folder / "runtime");
    }

    // The exit status; the switches come before the script's.
    int Play(const std::string& script, const std::string& switches = "")
    {
        std::ofstream(m_folder / "script.txt") << script;
        const std::string command = "cd '" + (m_folder / "game") + "' && XDG_RUNTIME_DIR='" + (m_folder / "runtime") +
                                    "' MORVANE_MESSAGE_BOXES=off '" MORVANE_PROGRAM "' " + switches + " -replay '" +
                                    (m_folder / "script.txt") + "' > '" + (m_folder / "out.txt") + "' 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    CFrameImage Shot(const std::string& name) const
    {
        CFrameImage frame;
        EXPECT_TRUE(ReadPng(m_folder / name, frame)) << name;
        return frame;
    }

    std::string Text(const std::string& name) const { return ReadFileBytes(m_folder / name); }

    CTempDirectory m_folder;
};
