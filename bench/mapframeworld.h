/*
 * Loads a world's map and the graphics that draw it, for benchmarks that time frames or map work.
 * The constructor changes the working folder, creates the global services and the map, and only
 * then builds the graphical map over it. Run times the two map calls of a frame, while
 * PresentFrame draws and presents a full one, both through the same camera and view. The
 * destructor takes everything down again. The services, the map and the working folder belong to
 * the whole process, so two of these worlds must not overlap.
 */
#pragma once

#include <filesystem>
#include <memory>

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include "bench/openglframe.h"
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

// The map of the game folder with its graphical map on the null device, or
// on the OpenGL device of a window given, the folder being the working folder
// meanwhile.
class CMapFrameWorld
{
public:
    explicit CMapFrameWorld(const std::filesystem::path& folder, SDL_Window* window = nullptr)
        : m_previous(std::filesystem::current_path())
    {
        // Comes before the loads, whose relative paths, such as common/buildings.txt, resolve
        // against this folder; m_previous has already noted the old one.
        std::filesystem::current_path(folder);
        SetSystemInterface(new CSystem());
        CreateDirectorySettings();
        RegisterModifierTypes();
        GetBuildingDataBase().Load(OpenDataFile("common/buildings.txt"));
        if (window)
        {
            m_settings = MakeOpenGLWindowSettings();
            m_graphics = std::make_unique<CKovGraphics>(window, m_settings);
        }
        else
        {
            m_settings.SetFullScreen(false);
            m_settings.m_videoMemory = 256;
            m_settings.m_width = 1024;
            m_settings.m_height = 768;
            auto system = std::make_unique<CNullGraphicsSystem>();
            // The one mode on offer matches the 1024 x 768 at 60 of the settings above.
            system->m_modes = {{1024, 768, 60}};
            m_graphics = std::make_unique<CKovGraphics>(std::move(system), m_settings);
        }
        // The graphical map gets a reference to the global map and does not own it; the destructor
        // frees that one with DestroyMap.
        m_map = std::make_unique<CGraphicalMap>(*m_graphics, *CreateMap(nullptr));
        const int width = m_settings.m_width;
        const int height = m_settings.m_height;
        // The sides are cast before the division: 1024 / 768 gives 1.333, where whole numbers
        // would give 1.
        m_view = std::make_unique<CCameraView>(CViewport{0, 0, width, height}, 0, false, 0.7853982f,
                                               static_cast<float>(width) / static_cast<float>(height), 1.0f, 3000.0f,
                                               glm::vec3(0.0f, 300.0f, 150.0f), glm::vec3(0.0f),
                                               glm::vec3(0.0f, 1.0f, 0.0f));
        // The same 300 as the eye's height in the view above, so that camera and view agree.
        m_camera.height = 300.0f;
        m_camera.offsetY = static_cast<float>(m_map->GetMapHeight()) / 2.0f;
        // The map is given the address of a member, which holds because this class can be neither
        // copied nor moved.
        m_map->SetCamera(&m_camera);
    }
    ~CMapFrameWorld()
    {
        // The graphical map was built on both the map and the graphics, so it goes before either.
        // Left to the members' own destruction, it would outlive DestroyMap.
        m_map.reset();
        DestroyMap();
        m_graphics.reset();
        DestroyBuildingDataBase();
        DestroyModifierTypes();
        DestroyDirectorySettings();
        ReleaseSystemInterface();
        std::filesystem::current_path(m_previous);
    }

    // Scene begin, end and present are left out, so the time is that of the visibility update and
    // the render alone.
    void Run(benchmark::State& state, float step)
    {
        const float width = static_cast<float>(m_map->GetMapWidth());
        for (auto _ : state)
        {
            m_camera.offsetX += step;
            // Wraps around the map's width: at 2048 wide, 2046 plus a step of 3 becomes 1. One
            // subtraction is enough for steps from zero up to the width.
            if (m_camera.offsetX >= width)
                m_camera.offsetX -= width;
            m_map->UpdateVisibility(m_camera, *m_view);
            m_map->Render(m_camera, *m_view);
        }
    }

    // A whole frame, presented: the map, then what hangs under the root
    // over it, seen by the same camera.
    void PresentFrame(C3dObject& root)
    {
        m_graphics->BeginScene(false);
        m_graphics->ClearToColor(128, 128, 128);
        m_map->UpdateVisibility(m_camera, *m_view);
        m_map->Render(m_camera, *m_view);
        m_graphics->RenderFrame(*m_view, root, false);
        m_graphics->EndScene();
        m_graphics->Present();
    }

    CGraphicalMap& GetMap() { return *m_map; }
    CKovGraphics& GetGraphics() { return *m_graphics; }
    // The graphical map made anew over the loaded map: a start's world
    // creation.
    void RecreateGraphicalMap()
    {
        // The leading colons pick the global function that returns the loaded map; the plain name
        // would find the member above.
        CMap& map = *::GetMap();
        // Reset first, so that the old graphical map is gone before the new one is built; a bare
        // assignment would have both alive at once.
        m_map.reset();
        m_map = std::make_unique<CGraphicalMap>(*m_graphics, map);
    }

private:
    std::filesystem::path m_previous;
    CGraphicsSettings m_settings;
    std::unique_ptr<CKovGraphics> m_graphics;
    std::unique_ptr<CGraphicalMap> m_map;
    std::unique_ptr<CCameraView> m_view;
    CMapCamera m_camera;
};

// A copy of the sample game, made once.
inline std::filesystem::path GetSampleFolder()
{
    // Static, so that all callers share one folder until the program ends; the check below makes
    // the copy on the first call only.
    static CTempDirectory folder;
    if (!std::filesystem::exists(folder / "game"))
        CopySampleGame(folder / "game");
    return folder / "game";
}

