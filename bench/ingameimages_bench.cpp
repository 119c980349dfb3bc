#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "morvanelib/graphics/frameimage.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/io/bitmap.h"
#include "morvanelib/io/discfile.h"
#include "morvanelib/platform/system.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/settings/graphicssettings.h"
#include "morvanelib/window/windowmessage.h"
#include "source/app/ingameidler.h"
#include "source/app/maplook.h"
#include "tests/source/app/framedgraphics.h"

namespace
{

// A fresh working folder for the images, left with everything in it at the
// end.
class CImageFolder
{
public:
    CImageFolder() : m_previous(std::filesystem::current_path())
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "morvane-images-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            return;
        m_path = pattern;
        std::filesystem::current_path(m_path);
        SetSystemInterface(new CSystem());
    }
    ~CImageFolder()
    {
        ReleaseSystemInterface();
        std::filesystem::current_path(m_previous);
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }

private:
    std::filesystem::path m_previous;
    std::filesystem::path m_path;
};

// An id image of the size of a large world, provinces of 16 x 16 pixels.
std::unique_ptr<CBitmap> MakeIdImage(int width, int height, int provinces)
{
    auto ids = std::make_unique<CBitmap>(width, height, 16);
    for (int row = 0; row < height; ++row) {
        std::uint8_t* pixel = ids->GetRow(row);
        for (int x = 0; x < width; ++x, pixel += 2) {
            const int id = ((row / 16) * (width / 16) + x / 16) % provinces;
            pixel[0] = static_cast<std::uint8_t>(id);
            pixel[1] = static_cast<std::uint8_t>(id >> 8);
        }
    }
    return ids;
}

// A map look of a 4096 x 2048 id image, painted and written; the goal is
// under 250 ms.
void BM_MapLook(benchmark::State& state)
{
    const CImageFolder folder;
    const auto ids = MakeIdImage(4096, 2048, 10000);
    std::vector<std::uint32_t> colours(9000);
    for (std::size_t id = 0; id < colours.size(); ++id)
        colours[id] = static_cast<std::uint32_t>(id * 2654435761u) & 0xFFFFFF;
    for (auto _ : state) {
        const auto image = PaintMapLook(*ids, colours);
        CDiscFile file("maplook.bmp", 0, true);
        image->WriteToStream(file);
    }
}
BENCHMARK(BM_MapLook)->Unit(benchmark::kMillisecond);

// A screenshot from the frame read back to the written file, without the
// device's own read-back; the goal is under 30 ms.
void BM_Screenshot(benchmark::State& state)
{
    const CImageFolder folder;
    CGraphicsSettings settings;
    CFrameImage frame;
    frame.width = 1280;
    frame.height = 720;
    frame.pixels.assign(static_cast<std::size_t>(frame.width) * frame.height * 4, 0x5A);
    CGraphics graphics(std::make_unique<CFramedSystem>(frame), settings);
    CInGameIdler idler;
    const CInputEvent f11 = CInputEvent::CInputEventFromKey(CKeyStroke(CInGameIdler::kScreenshotKey, WM_KEYDOWN));
    for (auto _ : state) {
        idler.QueueInputEvent(f11);
        idler.Update();
        state.PauseTiming();
        std::filesystem::remove("Screenshots/Brel_1.bmp");
        for (int frame = 0; frame < 10; ++frame)
            idler.Update();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Screenshot)->Unit(benchmark::kMillisecond);

} // namespace
