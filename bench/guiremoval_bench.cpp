// Removing many screen objects of widgets at once, as a list deleting its
// rows does: each removal unlinks the object's widget link and its created
// entry. Goal: linear in the number removed (complexity oN), under 1 ms for
// 4,000 objects.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/nullgraphicsdevice.h"
#include "morvanelib/graphics/piechart.h"
#include "morvanelib/settings/graphicssettings.h"
#include "tests/morvanelib/gui/guitestwidgets.h"

namespace
{

// The screen's other objects, which every removal used to walk past.
constexpr int kOtherObjects = 2000;

std::vector<C2dObject*> AddLinkedObjects(CGraphics& graphics, CProbeWidget& widget, int count)
{
    std::vector<C2dObject*> objects;
    for (int index = 0; index < count; ++index) {
        C2dObject* object = graphics.CreatePieChartObject(nullptr);
        object->Show();
        graphics.RegisterGuiObject(object, &widget);
        objects.push_back(object);
    }
    return objects;
}

void BM_RemoveWidgetObjects(benchmark::State& state)
{
    CGraphicsSettings settings;
    settings.SetFullScreen(false);
    CGraphics graphics(std::make_unique<CNullGraphicsSystem>(), settings);
    CProbeWidget widget(nullptr);
    AddLinkedObjects(graphics, widget, kOtherObjects);
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        const std::vector<C2dObject*> rows = AddLinkedObjects(graphics, widget, count);
        graphics.DrawAll(true);
        state.ResumeTiming();
        for (C2dObject* object : rows) {
            graphics.UnregisterGuiObject(object, &widget);
            graphics.Remove2dObject(object, false);
        }
    }
    state.SetComplexityN(count);
}
BENCHMARK(BM_RemoveWidgetObjects)->RangeMultiplier(4)->Range(250, 4000)->Complexity()->Unit(benchmark::kMicrosecond);

} // namespace
