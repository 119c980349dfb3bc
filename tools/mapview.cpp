// Flies a scripted camera over the world map of a game folder and writes
// each frame as a PNG file, with the time every frame took.
//
//   mapview <game folder> <output folder> [frames] [options]
//
// Options: --mode N (the provinces coloured in map mode N, 0 to 13, or in
// the plain political colours for -1), --style N (the terrain style),
// --simple-water, --clock S (the water's and surf's clock stopped at S
// seconds), --bench (1280 x 720, no frames written: panning speed at three
// heights and the quad textures' build and load times, printed), --quad N
// (instead of the flight, the province and shore meshes of quad N in their
// id colours, 8 pixels a map pixel, as quad<N>.png).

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
#include "source/render/provincemanager.h"
#include "tools/mapviewer.h"

namespace
{
constexpr int kWidth = 640;
constexpr int kHeight = 400;
constexpr int kBenchWidth = 1280;
constexpr int kBenchHeight = 720;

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

struct CGroundOptions
{
    int style = 0;
    bool simpleWater = false;
    double clock = 0.0;
    bool bench = false;
    int quad = -1;
};

CGroundOptions ReadGroundOptions(const std::vector<std::string>& arguments)
{
    CGroundOptions options;
    for (size_t index = 2; index < arguments.size(); ++index)
    {
        const std::string& option = arguments[index];
        const bool hasValue = index + 1 < arguments.size();
        if (option == "--style" && hasValue)
            options.style = std::atoi(arguments[++index].c_str());
        else if (option == "--simple-water")
            options.simpleWater = true;
        else if (option == "--clock" && hasValue)
            options.clock = std::atof(arguments[++index].c_str());
        else if (option == "--bench")
            options.bench = true;
        else if (option == "--quad" && hasValue)
            options.quad = std::atoi(arguments[++index].c_str());
    }
    return options;
}

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Pans across the map at each height; then builds and loads every quad
// texture again.
void RunBench(CMapViewer& viewer)
{
    const int mapWidth = viewer.GetGraphicalMap().GetMapWidth();
    const float y = static_cast<float>(viewer.GetGraphicalMap().GetMapHeight()) / 2.0f;
    constexpr int kFrames = 60;
    for (float height : {50.0f, 200.0f, 600.0f})
    {
        double submit = 0.0;
        const auto start = std::chrono::steady_clock::now();
        for (int frame = 0; frame < kFrames; ++frame)
        {
            viewer.DrawFrame({std::fmod(static_cast<float>(frame) * 4.0f, static_cast<float>(mapWidth)), y, height});
            submit += viewer.GetSubmitMilliseconds();
        }
        std::printf("height %.0f: %.1f frames a second, %.2f ms CPU a frame\n", height, kFrames / SecondsSince(start),
                    submit / kFrames);
    }
    CProvinceManager& manager = viewer.GetGraphicalMap().GetProvinceManager();
    const int quads = static_cast<int>(manager.GetQuads().size());
    const CString folder = manager.GetQuadTextureFolder();
    auto start = std::chrono::steady_clock::now();
    for (int quad = 0; quad < quads; ++quad)
        manager.CreateTerrainOffsetTexture(folder + "quad_texture_" + CString::FromInt(quad) + ".dds", quad,
                                           manager.GetQuadPixelLists(quad));
    std::printf("%d quad textures built in %.3f s\n", quads, SecondsSince(start));
    manager.ReleaseQuadTextures();
    start = std::chrono::steady_clock::now();
    for (int quad = 0; quad < quads; ++quad)
        manager.LoadQuadTexture(quad);
    std::printf("%d quad textures loaded in %.3f s\n", quads, SecondsSince(start));
}
bool WriteQuadMeshes(CMapViewer& viewer, int quad, const std::filesystem::path& output)
{
    constexpr int kQuadScale = 8;
    CFrameImage image;
    return viewer.DrawQuadMeshes(quad, kQuadScale) && viewer.ReadFrame(image) &&
           WriteFramePng(image, (output / ("quad" + std::to_string(quad) + ".png")).string());
}
} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    const std::optional<int> mapMode = TakeMapMode(arguments);
    if (arguments.size() < 2)
    {
        std::fprintf(stderr, "usage: mapview <game folder> <output folder> [frames] [options]\n");
        return 2;
    }
    const std::filesystem::path output = std::filesystem::absolute(arguments[1]);
    const int frames =
        arguments.size() > 2 && arguments[2][0] != '-' ? std::max(1, std::atoi(arguments[2].c_str())) : 30;
    const CGroundOptions ground = ReadGroundOptions(arguments);
    const int width = ground.bench ? kBenchWidth : kWidth;
    const int height = ground.bench ? kBenchHeight : kHeight;
    std::filesystem::create_directories(output);
    std::filesystem::current_path(arguments[0]);
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
    {
        std::fprintf(stderr, "mapview: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("mapview", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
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
        CMapViewer viewer(window, width, height);
        viewer.SetGround(ground.style, ground.simpleWater, ground.clock);
        if (mapMode)
            viewer.ShowMapMode(*mapMode);
        if (ground.bench)
            RunBench(viewer);
        if (ground.quad >= 0)
            result = WriteQuadMeshes(viewer, ground.quad, output) ? 0 : 1;
        std::ofstream times(output / "frametimes.txt");
        const int mapWidth = viewer.GetGraphicalMap().GetMapWidth();
        const int mapHeight = viewer.GetGraphicalMap().GetMapHeight();
        for (int frame = 0; frame < frames && result == 0 && !ground.bench && ground.quad < 0; ++frame)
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
