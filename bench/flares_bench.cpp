/*
 * Times drawing a crowd of particle clouds through the engine's normal frame path without a real
 * device. The scene class writes a small texture and a type file, creates the clouds from that
 * type, places them in a group and adds a camera. Each timed pass draws one frame and then revives
 * dead points, so that the load does not fade from frame to frame.
 */
#include <benchmark/benchmark.h>

#include <glm/ext/matrix_transform.hpp>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <vector>

#include "bench/nullgraphicsbench.h"
#include "morvanelib/graphics/3dobjectgroup.h"
#include "morvanelib/graphics/cameraview.h"
#include "morvanelib/graphics/flareobject.h"
#include "morvanelib/graphics/graphics.h"
#include "tests/morvanelib/graphics/texturebytes.h"
#include "tests/morvanelib/io/tempdirectory.h"

namespace
{
constexpr int kFlares = 50;
constexpr int kPoints = 200;

// 50 smoke clouds of 200 points of three textures on a 1280 x 720 null
// device, half of them dying and respawning as they leave their box.
class CFlareScene : CNullGraphicsBench<CGraphics>
{
public:
    CFlareScene()
    {
        const std::uint8_t grey[4] = {128, 128, 128, 255};
        std::ofstream(m_folder / "puff.tga", std::ios::binary) << MakeTga(32, 32, grey);
        // The quoted path is listed three times below, so the three textures share one file.
        const std::string puff = "\"" + (m_folder / "puff.tga") + "\" ";
        std::ofstream(m_folder / "types.gfx") << "objectTypes = {\n gunSmoke = { name = \"smoke\" textureFile = { "
                                              << puff << puff << puff << "} }\n}\n";
        m_graphics->ReadTypeFile((m_folder / "types.gfx").c_str());
        m_graphics->LoadStartupTypes();
        // A fixed seed makes anything drawn from rand() repeat from run to run.
        std::srand(1);
        auto* type = dynamic_cast<C3dObjectType*>(m_graphics->FindObjectType("smoke"));
        for (int index = 0; index < kFlares; ++index)
        {
            m_flares.emplace_back(dynamic_cast<CFlareObject*>(type->CreateInstance(*m_graphics)));
            CFlareObject& flare = *m_flares.back();
            flare.SetMode(CFlareObject::kBoxed);
            // Even clouds get the small box that their points soon leave; odd ones get a box wide
            // enough to keep them.
            flare.SetExtent(index % 2 == 0 ? 0.2f : 100.0f);
            for (int point = 0; point < kPoints; ++point)
                flare.SpawnPoint(-1);
            // The clouds stand in ten columns and five rows, four units apart: index 37 lands at x
            // = 8, z = 12.
            flare.SetWorldMatrix(glm::translate(glm::mat4(1.0f), glm::vec3(static_cast<float>(index % 10 * 4 - 20),
                                                                           0.0f, static_cast<float>(index / 10 * 4))));
            m_scene.AddObject(&flare);
            flare.Show();
        }
        m_scene.RebuildDrawList();
        // The size 1280 x 720 also appears as the aspect ratio, so change both together.
        m_view = m_graphics->AddCamera({0, 0}, {1280, 720}, glm::vec3(0.0f, 20.0f, -30.0f), glm::vec3(0.0f),
                                       glm::vec3(0.0f, 1.0f, 0.0f), false, 0.8f, 1280.0f / 720.0f, 1.0f, 500.0f, 1);
    }
    ~CFlareScene()
    {
        // The group was given plain pointers, so the flares leave it before m_flares frees them.
        for (const std::unique_ptr<CFlareObject>& flare : m_flares)
            m_scene.RemoveObject(flare.get());
        m_flares.clear();
    }

    // The flares as a frame draws them, then the dead points come back as
    // the gun's next shot brings them.
    void Draw()
    {
        m_graphics->BeginScene(false);
        m_graphics->RenderFrame(*m_view, m_scene.GetRoot(), false);
        m_graphics->EndScene();
        for (const std::unique_ptr<CFlareObject>& flare : m_flares)
            flare->Respawn();
    }

private:
    CTempDirectory m_folder;
    C3dObjectGroup m_scene;
    std::vector<std::unique_ptr<CFlareObject>> m_flares;
    CCameraView* m_view = nullptr;
};

// Goal: 50 flares of 200 points moved, filled and drawn in under 0.5 ms of
// CPU (null device).
void BM_FiftyFlaresOf200Points(benchmark::State& state)
{
    CFlareScene scene;
    for (auto _ : state)
        scene.Draw();
}
BENCHMARK(BM_FiftyFlaresOf200Points)->Unit(benchmark::kMicrosecond);
} // namespace
