#include <benchmark/benchmark.h>

#include <memory>

#include "bench/guiinput.h"
#include "bench/nullgraphicsbench.h"
#include "morvanelib/graphics/graphics.h"
#include "source/app/kovgui.h"
#include "source/map/mapcamera.h"
#include "source/views/kovminimap.h"
#include "tests/support/fixturepath.h"

namespace
{

// The sample's minimap on a 1280 x 720 null device, over the sample map.
class CMinimapScene : CNullGraphicsBench<CGraphics>
{
public:
    CMinimapScene() : CNullGraphicsBench(FixturePath("/../../game"))
    {
        m_graphics->ReadTypeFile("interface/minimap.gfx");
        m_graphics->LoadStartupTypes();
        m_gui = std::make_unique<CKovGui>(m_graphics.get());
        CList<CString> layouts;
        layouts.AddTail(CString("interface/minimap.gui"));
        m_gui->LoadLayouts(layouts);
        m_minimap = m_gui->CreateMinimap("minimap_pic");
        m_minimap->SetCamera(&m_camera, {1024.0f, 640.0f});
        m_minimap->Show();
        m_graphics->DrawAll(true);
    }
    ~CMinimapScene()
    {
        m_gui.reset();
    }

    CKovMinimap& Minimap() { return *m_minimap; }
    CMapCamera& Camera() { return m_camera; }
    CRestingPointer& Pointer() { return m_pointer; }

private:
    std::unique_ptr<CKovGui> m_gui;
    CMapCamera m_camera{1280, 720, 1024, 640};
    CKovMinimap* m_minimap = nullptr;
    CRestingPointer m_pointer{0, 0};
};

// Goal: under 2 us a frame while the camera moves every frame (the frame
// is redrawn each time); a still camera costs less.
void BM_MinimapUpdate(benchmark::State& state)
{
    CMinimapScene scene;
    const bool moving = state.range(0) != 0;
    float x = 0.0f;
    for (auto _ : state) {
        if (moving) {
            x = x < 1000.0f ? x + 1.0f : 0.0f;
            scene.Camera().SetMapPosition({x, 320.0f});
        }
        scene.Minimap().Update(&scene.Pointer());
    }
}
BENCHMARK(BM_MinimapUpdate)->Arg(0)->Arg(1);

} // namespace
