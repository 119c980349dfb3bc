// One frame of the world map on the null device: the visibility update and
// the render, with the camera panning and standing still, on the sample
// world and on the generated world of 10,000 provinces. Goals: panning
// under 1 ms on the sample world and 2.5 ms on the generated one, a still
// camera under 0.3 ms.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench/benchworld.h"
#include "morvanelib/graphics/cameraview.h"
#include "morvanelib/graphics/nullgraphicsdevice.h"
#include "morvanelib/platform/system.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/settings/graphicssettings.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/app/kovgraphics.h"
#include "source/common/datafile.h"
#include "source/config/directorysettings.h"
#include "source/map/building.h"
#include "source/map/map.h"
#include "source/map/mapcamera.h"
#include "source/modifiers/modifiertype.h"
#include "source/render/graphicalmap.h"
#include "tests/morvanelib/io/tempdirectory.h"
#include "tests/source/game/samplegamecopy.h"

namespace
{
namespace fs = std::filesystem;

// The map of the game folder with its graphical map on the null device, the
// folder being the working folder meanwhile.
class CMapFrameWorld
{
public:
    explicit CMapFrameWorld(const fs::path& folder) : m_previous(fs::current_path())
    {
        fs::current_path(folder);
        SetSystemInterface(new CSystem());
        CreateDirectorySettings();
        RegisterModifierTypes();
        GetBuildingDataBase().Load(OpenDataFile("common/buildings.txt"));
        m_settings.SetFullScreen(false);
        m_settings.m_videoMemory = 256;
        m_settings.m_width = 1024;
        m_settings.m_height = 768;
        auto system = std::make_unique<CNullGraphicsSystem>();
        system->m_modes = {{1024, 768, 60}};
        m_graphics = std::make_unique<CKovGraphics>(std::move(system), m_settings);
        m_map = std::make_unique<CGraphicalMap>(*m_graphics, *CreateMap(nullptr));
        m_view = std::make_unique<CCameraView>(CViewport{0, 0, 1024, 768}, 0, false, 0.7853982f, 1024.0f / 768.0f,
                                               1.0f, 3000.0f, glm::vec3(0.0f, 300.0f, 150.0f), glm::vec3(0.0f),
                                               glm::vec3(0.0f, 1.0f, 0.0f));
        m_camera.height = 300.0f;
        m_camera.offsetY = static_cast<float>(m_map->GetMapHeight()) / 2.0f;
        m_map->SetCamera(&m_camera);
    }
    ~CMapFrameWorld()
    {
        m_map.reset();
        DestroyMap();
        m_graphics.reset();
        DestroyBuildingDataBase();
        DestroyModifierTypes();
        DestroyDirectorySettings();
        ReleaseSystemInterface();
        fs::current_path(m_previous);
    }

    void Run(benchmark::State& state, float step)
    {
        const float width = static_cast<float>(m_map->GetMapWidth());
        for (auto _ : state)
        {
            m_camera.offsetX += step;
            if (m_camera.offsetX >= width)
                m_camera.offsetX -= width;
            m_map->UpdateVisibility(m_camera, *m_view);
            m_map->Render(m_camera, *m_view);
        }
    }

private:
    fs::path m_previous;
    CGraphicsSettings m_settings;
    std::unique_ptr<CKovGraphics> m_graphics;
    std::unique_ptr<CGraphicalMap> m_map;
    std::unique_ptr<CCameraView> m_view;
    CMapCamera m_camera;
};

fs::path GetSampleFolder()
{
    static CTempDirectory folder;
    if (!fs::exists(folder / "game"))
        CopySampleGame(folder / "game");
    return folder / "game";
}

void BM_MapFrameSamplePanning(benchmark::State& state)
{
    CMapFrameWorld(GetSampleFolder()).Run(state, 3.0f);
}
BENCHMARK(BM_MapFrameSamplePanning)->Unit(benchmark::kMicrosecond);

void BM_MapFrameSampleStill(benchmark::State& state)
{
    CMapFrameWorld(GetSampleFolder()).Run(state, 0.0f);
}
BENCHMARK(BM_MapFrameSampleStill)->Unit(benchmark::kMicrosecond);

void BM_MapFrameGeneratedPanning(benchmark::State& state)
{
    CMapFrameWorld(GetWorldFolder()).Run(state, 3.0f);
}
BENCHMARK(BM_MapFrameGeneratedPanning)->Unit(benchmark::kMicrosecond);

void BM_MapFrameGeneratedStill(benchmark::State& state)
{
    CMapFrameWorld(GetWorldFolder()).Run(state, 0.0f);
}
BENCHMARK(BM_MapFrameGeneratedStill)->Unit(benchmark::kMicrosecond);
} // namespace
