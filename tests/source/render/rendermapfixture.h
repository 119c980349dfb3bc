#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "morvanelib/graphics/cameraview.h"
#include "morvanelib/graphics/nullgraphicsdevice.h"
#include "morvanelib/settings/graphicssettings.h"
#include "source/app/kovgraphics.h"
#include "source/config/settings.h"
#include "source/map/mapcamera.h"
#include "source/map/maprenderingoptions.h"
#include "source/render/graphicalmap.h"
#include "source/render/provincemanager.h"
#include "tests/source/map/mapfixture.h"

// The game's graphics on the null device, keeping the loading lines shown.
class CLoadingKovGraphics : public CKovGraphics
{
public:
    using CKovGraphics::CKovGraphics;

    void ShowLoadingScreen(const CString& text, bool, bool advance) override
    {
        m_loadingLines.push_back(text.GetCharPtr());
        m_loadingAdvances.push_back(advance);
    }

    std::vector<std::string> m_loadingLines;
    // Whether each line advanced the loading picture.
    std::vector<bool> m_loadingAdvances;
};

// A loaded world, by default the test world, with the graphical map built on
// the null device, and a view looking straight down on the camera's point.
// The base loads the world; where it loads no map, the map is loaded here.
template <typename TBase>
class TRenderMapTest : public TBase
{
protected:
    template <typename... TArgs>
    explicit TRenderMapTest(TArgs&&... args) : TBase(std::forward<TArgs>(args)...)
    {
    }

    void SetUp() override
    {
        TBase::SetUp();
        m_settings.SetFullScreen(false);
        m_settings.m_videoMemory = 256;
        m_settings.m_multisampling = 0;
        m_settings.m_width = 1024;
        m_settings.m_height = 768;
        auto system = std::make_unique<CNullGraphicsSystem>();
        system->m_modes = {{1024, 768, 60}};
        m_graphics = std::make_unique<CLoadingKovGraphics>(std::move(system), m_settings);
        m_map = GetMap() ? GetMap() : CreateMap(nullptr);
        m_graphicalMap = std::make_unique<CGraphicalMap>(*m_graphics, *m_map);
        SetHeight(200.0f);
    }

    void TearDown() override
    {
        m_graphicalMap.reset();
        m_graphics.reset();
        CMapRenderingOptions& options = Options();
        options.SetLayerMask(0xffff);
        options.SetMapModeFlag(false);
        options.SetAlwaysCounters(false);
        TBase::TearDown();
    }

    static CMapRenderingOptions& Options() { return GetSettings()->GetMapRenderingOptions(); }
    CProvinceManager& Manager() { return m_graphicalMap->GetProvinceManager(); }

    // The view stands above the camera's point at its height.
    void SetHeight(float height)
    {
        m_camera.height = height;
        m_view = std::make_unique<CCameraView>(CViewport{0, 0, 100, 100}, 0, false, 1.5707964f, 1.0f, 1.0f, 2000.0f,
                                               glm::vec3(0.0f, height, 0.0f), glm::vec3(0.0f), glm::vec3(0, 0, -1));
    }

    CGraphicsSettings m_settings;
    std::unique_ptr<CLoadingKovGraphics> m_graphics;
    CMap* m_map = nullptr;
    std::unique_ptr<CGraphicalMap> m_graphicalMap;
    CMapCamera m_camera;
    std::unique_ptr<CCameraView> m_view;
};

using RenderMapTest = TRenderMapTest<CMapTest>;
