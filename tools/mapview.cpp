// Flies a scripted camera over the world map of a game folder and writes
// each frame as a PNG file, with the time every frame took.
//
//   mapview <game folder> <output folder> [frames] [--mode N]
//
// --mode colours the provinces in map mode N, 0 to 13, or in the plain
// political colours for -1.

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "morvanelib/platform/system.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/common/datafile.h"
#include "source/config/directorysettings.h"
#include "source/map/building.h"
#include "source/map/map.h"
#include "source/modifiers/modifiertype.h"
#include "source/render/graphicalmap.h"
#include "tools/mapviewer.h"

namespace
{
constexpr int kWidth = 640;
constexpr int kHeight = 400;

// From high over the middle of the map down across the seam and up again.
CMapViewStop GetStop(int frame, int frames, int mapWidth, int mapHeight)
{
    const float t = frames > 1 ? static_cast<float>(frame) / static_cast<float>(frames - 1) : 0.0f;
    const float height = 50.0f + 550.0f * std::abs(1.0f - 2.0f * t);
    const float x = static_cast<float>(mapWidth) * (0.5f + t);
    return {x >= static_cast<float>(mapWidth) ? x - static_cast<float>(mapWidth) : x,
            static_cast<float>(mapHeight) / 2.0f, height};
}

// Takes "--mode N" out of the arguments; none when it is not given.
std::optional<int> TakeMapMode(std::vector<std::string>& arguments)
{
    const auto found = std::find(arguments.begin(), arguments.end(), "--mode");
    if (found == arguments.end() || std::next(found) == arguments.end())
        return std::nullopt;
    const int mode = std::atoi(std::next(found)->c_str());
    arguments.erase(found, found + 2);
    return mode;
}

void ShowMapMode(CGraphicalMap& map, int mode)
{
    if (mode < 0)
        map.SetPoliticalColors();
    else
        map.ShowMapMode(mode);
    map.ApplyMapModeColors();
}
} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    const std::optional<int> mapMode = TakeMapMode(arguments);
    if (arguments.size() < 2)
    {
        std::fprintf(stderr, "usage: mapview <game folder> <output folder> [frames] [--mode N]\n");
        return 2;
    }
    const std::filesystem::path output = std::filesystem::absolute(arguments[1]);
    const int frames = arguments.size() > 2 ? std::max(1, std::atoi(arguments[2].c_str())) : 30;
    std::filesystem::create_directories(output);
    std::filesystem::current_path(arguments[0]);
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
    {
        std::fprintf(stderr, "mapview: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("mapview", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window)
    {
        std::fprintf(stderr, "mapview: %s\n", SDL_GetError());
        return 1;
    }
    SetSystemInterface(new CSystem());
    CreateDirectorySettings();
    RegisterModifierTypes();
    GetBuildingDataBase().Load(OpenDataFile("common/buildings.txt"));
    int result = 0;
    {
        CMapViewer viewer(window, kWidth, kHeight);
        if (mapMode)
            ShowMapMode(viewer.GetGraphicalMap(), *mapMode);
        std::ofstream times(output / "frametimes.txt");
        const int mapWidth = viewer.GetGraphicalMap().GetMapWidth();
        const int mapHeight = viewer.GetGraphicalMap().GetMapHeight();
        for (int frame = 0; frame < frames && result == 0; ++frame)
        {
            const auto start = std::chrono::steady_clock::now();
            if (!viewer.DrawFrame(GetStop(frame, frames, mapWidth, mapHeight)))
                continue;
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
            times << frame << " " << took.count() << "\n";
            CFrameImage image;
            char name[32];
            std::snprintf(name, sizeof(name), "frame%04d.png", frame);
            if (!viewer.ReadFrame(image) || !WriteFramePng(image, (output / name).string()))
                result = 1;
        }
    }
    DestroyBuildingDataBase();
    DestroyModifierTypes();
    DestroyDirectorySettings();
    ReleaseSystemInterface();
    SDL_DestroyWindow(window);
    SDL_Quit();
    return result;
}
