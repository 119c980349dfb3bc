// A hundred unit avatars of the sample's models (infantry of two cultures
// with helmet and gun, armour, destroyers, fighters) posed by the actor kit
// and drawn on a 1280 x 720 OpenGL window: a frame each round. Goal: at least
// 30 frames a second on llvmpipe (under 33 ms a frame). Needs a display
// (xvfb-run); without one the run is skipped.
#include <filesystem>
#include <memory>
#include <vector>

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include "morvanelib/graphics/3dobjectgroup.h"
#include "morvanelib/graphics/actormanager.h"
#include "morvanelib/graphics/cameraview.h"
#include "morvanelib/graphics/light.h"
#include "morvanelib/platform/system.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/settings/graphicssettings.h"
#include "source/app/brelavatar.h"
#include "source/app/kovgraphics.h"
#include "source/render/actorupdatecallback.h"
#include "tests/support/fixturepath.h"

namespace
{
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kColumns = 10;
// Ten columns 6 apart span 0 to 54, as do the ten rows of a hundred avatars, so the camera's
// target at 27, 27 is the middle of the grid.
constexpr float kSpacing = 6.0f;
const char* const kModels[] = {"CentralGfxInfantry", "WesternGfxInfantry", "GenericArmor", "GenericDestroyer",
                               "GenericFighter"};

// The sample game as the working folder, its window and graphics, the kit.
class CAvatarScreen
{
public:
    // The old working folder is saved in the initialiser, before the body changes it, so that the
    // destructor can go back to it.
    CAvatarScreen() : m_previousFolder(std::filesystem::current_path())
    {
        // The relative path of unitmodels.gfx below is resolved against this folder.
        std::filesystem::current_path(SampleGameDir());
        SetSystemInterface(new CSystem());
        m_window = SDL_CreateWindow("morvane bench", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        // Leaving here keeps m_graphics null, which IsOpen reports. The destructor still has the
        // system interface and the folder to put back.
        if (!m_window)
            return;
        m_settings.SetFullScreen(false);
        m_settings.m_multisampling = 0;
        m_settings.m_videoMemory = 256;
        m_settings.SetWindowResolution(kWidth, kHeight);
        StartGameActorKit();
        m_graphics = std::make_unique<CKovGraphics>(m_window, m_settings);
        m_graphics->ReadTypeFile("interface/unitmodels.gfx");
        m_graphics->LoadStartupTypes();
        m_view = m_graphics->AddCamera({0, 0}, {kWidth, kHeight}, {27.0f, 40.0f, -30.0f}, {27.0f, 0.0f, 27.0f},
                                       {0.0f, 1.0f, 0.0f}, false, 0.785f, static_cast<float>(kWidth) / kHeight, 0.1f,
                                       500.0f, 0);
        m_sun.GetRecord().direction = {-0.4f, -1.0f, 0.6f};
        m_scene.AddLight(&m_sun);
        m_scene.GetRoot().Show();
    }
    ~CAvatarScreen()
    {
        // The avatars were given the graphics' pointer and hang on the scene's root, so they go
        // while both still exist. Left to the members' own destruction, they would outlive the
        // graphics reset below.
        m_avatars.clear();
        m_scene.ClearLights();
        // Without a window the constructor returned before starting the kit or the graphics, so
        // there is nothing of theirs to end.
        if (m_window)
        {
            ShutdownGameActorKit();
            // The graphics were made on this window and have to go before it is destroyed.
            m_graphics.reset();
            SDL_DestroyWindow(m_window);
        }
        ReleaseSystemInterface();
        std::filesystem::current_path(m_previousFolder);
    }
    // A copy would destroy the same window and undo the process-wide setup a second time.
    CAvatarScreen(const CAvatarScreen&) = delete;
    CAvatarScreen& operator=(const CAvatarScreen&) = delete;

    bool IsOpen() const { return m_graphics != nullptr; }

    // In rows of ten, each model in turn; the soldiers armed.
    void PlaceAvatars(int count)
    {
        for (int index = 0; index < count; ++index)
        {
            // Five models over ten columns give each column a single model: index 7 and index 17
            // are both GenericArmor.
            const char* model = kModels[index % std::size(kModels)];
            auto avatar = std::make_unique<CBrelAvatar>(model, 2, m_graphics.get(), 0.0f);
            avatar->AttachAtGunNode("Generic", "Gun1");
            avatar->AttachAtHelmetNode("Generic", "Helmet1");
            // Index 23 stands in column 3 of row 2, at x 18 and z 12.
            avatar->SetPosition3d(
                {static_cast<float>(index % kColumns) * kSpacing, 0.0f, static_cast<float>(index / kColumns) * kSpacing});
            avatar->AttachToParent(&m_scene.GetRoot());
            // A model's two columns are five apart, one even and one odd, so with full rows each
            // model is seen both moving and attacking.
            avatar->PlayAnimation(index % 2 == 0 ? "move" : "attack");
            avatar->Show();
            avatar->LinkToLayer(m_scene);
            m_avatars.push_back(std::move(avatar));
        }
        m_scene.Update();
    }

    void DrawFrame()
    {
        // The animation advances by a fixed thirtieth of a second however long the frame took, so
        // a slow machine poses the same sequence as a fast one.
        GetActorManager()->Update(1.0f / 30.0f);
        m_graphics->BeginScene(false);
        m_graphics->Clear();
        m_graphics->RenderFrame(*m_view, m_scene.GetRoot(), false);
        m_graphics->EndScene();
        m_graphics->Present();
    }

private:
    std::filesystem::path m_previousFolder;
    SDL_Window* m_window = nullptr;
    CGraphicsSettings m_settings;
    std::unique_ptr<CKovGraphics> m_graphics;
    // Handed out by m_graphics->AddCamera; it is not deleted here and not used once m_graphics is
    // reset.
    CCameraView* m_view = nullptr;
    CLight m_sun;
    C3dObjectGroup m_scene;
    std::vector<std::unique_ptr<CBrelAvatar>> m_avatars;
};

void BM_HundredAvatarsOnScreen(benchmark::State& state)
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
    {
        state.SkipWithError("no display");
        return;
    }
    {
        // The screen lives in a block of its own so that its destructor, which destroys the
        // window, runs before SDL_Quit.
        CAvatarScreen screen;
        if (!screen.IsOpen())
        {
            state.SkipWithError("no OpenGL window");
        }
        else
        {
            screen.PlaceAvatars(static_cast<int>(state.range(0)));
            for (auto _ : state)
                screen.DrawFrame();
            // A rate counter is divided by the elapsed time, here wall-clock time because of
            // UseRealTime: 60 rounds in 2 seconds show as 30.
            state.counters["frames_per_second"] =
                benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        }
    }
    SDL_Quit();
}
// None: the empty window's frame, for comparison.
BENCHMARK(BM_HundredAvatarsOnScreen)->Arg(0)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
