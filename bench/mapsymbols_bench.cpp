/*
 * Times the drawing of a fixed scene of map symbols and decals. The scene writes its own texture,
 * effect and type files to a temporary folder, has the graphics read them, then creates the
 * objects and lays them out on a grid. The benchmark builds the scene once, outside the timed
 * loop, and draws the same draw list in each iteration.
 */
#include <benchmark/benchmark.h>

#include <glm/ext/matrix_transform.hpp>

#include <fstream>
#include <memory>
#include <vector>

#include "bench/nullgraphicsbench.h"
#include "morvanelib/graphics/3dobjectgroup.h"
#include "morvanelib/graphics/cameraview.h"
#include "source/app/kovgraphics.h"
#include "source/render/projectionobject.h"
#include "source/render/provinceobjects.h"
#include "tests/morvanelib/graphics/texturebytes.h"
#include "tests/morvanelib/io/tempdirectory.h"

namespace
{
constexpr int kSymbols = 400;
constexpr int kDecals = 100;
// Must match the names written to types.gfx. Cycling through 400 symbols gives 134 clouds, 133
// rains and 133 storms, 799 layers in all.
constexpr const char* kWeatherNames[] = {"cloud", "rain", "storm"};

// 400 weather symbols of one, two and three layers and 100 pulsing decals
// on sea provinces, on a 1280 x 720 null device seen from above.
class CMapSymbolScene : CNullGraphicsBench<CKovGraphics>
{
public:
    CMapSymbolScene()
    {
        const std::uint8_t grey[4] = {128, 128, 128, 255};
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before anything reads it. The other two files rely on the same.
        std::ofstream(m_folder / "layer.tga", std::ios::binary) << MakeTga(64, 64, grey);
        std::ofstream(m_folder / "symbols.fx") << "@common\nuniform mat4 WorldMatrix;\nuniform float vTime;\n"
                                                  "@technique Billboard\n@vertex\nvoid main() {}\n@fragment\n"
                                                  "void main() {}\n";
        // One texture entry with its quoted path; a type repeats it once for each of its layers.
        const std::string layer = "textureFile = \"" + (m_folder / "layer.tga") + "\" ";
        std::ofstream(m_folder / "types.gfx")
            << "objectTypes = {\n"
            << " weatherBillboardType = { name = \"cloud\" " << layer << "effectFile = \"" << m_folder / "symbols.fx"
            << "\" }\n weatherBillboardType = { name = \"rain\" " << layer << layer << "}\n"
            << " weatherBillboardType = { name = \"storm\" " << layer << layer << layer << "}\n"
            << " projectionType = { name = \"mark\" " << layer << "size = 10 pulsating = yes spin = 0.2 }\n}\n";
        // The cloud type names this same file as its effectFile; here it is also loaded under the
        // name projectioneffect.
        m_graphics->GetEffectHandler().LoadEffect(CString((m_folder / "symbols.fx").c_str()),
                                                  CString("projectioneffect"), m_graphics->GetDevice());
        m_graphics->ReadTypeFile((m_folder / "types.gfx").c_str());
        m_graphics->LoadStartupTypes();
        for (int index = 0; index < kSymbols; ++index)
            Place(m_graphics->CreateObjectOfType(kWeatherNames[index % 3], m_scene), index);
        for (int index = 0; index < kDecals; ++index)
        {
            // Each decal is created from a water object of its own. Holding them by pointer keeps
            // their addresses fixed while the vector grows.
            m_seas.push_back(std::make_unique<CProvinceWaterObject>(nullptr, *m_graphics, CPoint<int>{0, 0}, index));
            m_seas.back()->SetWorldMatrix(Spot(index * 4));
            // Every fourth cell, from 0 to 396, spreads the 100 decals over the whole grid of 400
            // symbols.
            Place(CreateProjectionObject(*m_graphics, m_scene, CString("mark"), *m_seas.back()), index * 4);
        }
        m_view = m_graphics->AddCamera({0, 0}, {1280, 720}, glm::vec3(0.0f, 400.0f, -100.0f), glm::vec3(0.0f),
                                       glm::vec3(0.0f, 1.0f, 0.0f), false, 0.8f, 1280.0f / 720.0f, 1.0f, 2000.0f, 1);
    }
    ~CMapSymbolScene()
    {
        // The draw list is emptied before its objects are deleted, and the decals go before the
        // water objects they were created from. The graphics belong to the base class and so
        // outlive all of them.
        m_scene.ClearDrawList();
        m_scene.DeleteAll();
        m_seas.clear();
    }

    void Draw() { m_graphics->RenderFrame(*m_view, m_scene.GetRoot(), false); }

private:
    // Rows of 20 cells, 15 apart, starting at -150 both ways. Index 47 is column 7 of row 2, so x
    // is -45 and z is -120; the last, 399, lies at 135, 135.
    static glm::mat4 Spot(int index)
    {
        return glm::translate(glm::mat4(1.0f), glm::vec3(static_cast<float>(index % 20 * 15 - 150), 0.0f,
                                                         static_cast<float>(index / 20 * 15 - 150)));
    }

    // The object must not be null. It is positioned and shown before it joins the draw list.
    void Place(C3dObject* object, int index)
    {
        object->SetWorldMatrix(Spot(index));
        object->Show();
        m_scene.AddToDrawList(object);
    }

    // Declared first, so that the folder is the last of these members to be destroyed.
    CTempDirectory m_folder;
    std::vector<std::unique_ptr<CProvinceWaterObject>> m_seas;
    C3dObjectGroup m_scene;
    CCameraView* m_view = nullptr;
};

// Goal: under 1 ms for the CPU side of drawing every symbol and decal.
void BM_DrawWeatherSymbolsAndDecals(benchmark::State& state)
{
    CMapSymbolScene scene;
    for (auto _ : state)
        scene.Draw();
    // Counts 500 objects an iteration, so the report also gives objects drawn per second.
    state.SetItemsProcessed(state.iterations() * (kSymbols + kDecals));
}
BENCHMARK(BM_DrawWeatherSymbolsAndDecals)->Unit(benchmark::kMicrosecond);
} // namespace
