/*
 * Base fixture that draws 3D models in a small window and compares the frame with a stored
 * picture. A derived case passes its platform to the constructor, calls MakeGraphics, fills
 * m_scene and then calls DrawAndCompare. The working folder and the system interface are
 * process-wide, so the constructor sets them and the destructor puts the folder back and releases
 * the interface.
 */
#pragma once

#include <filesystem>
#include <initializer_list>
#include <memory>

#include <gtest/gtest.h>

#include "morvanelib/graphics/3dobjectgroup.h"
#include "morvanelib/graphics/cameraview.h"
#include "morvanelib/graphics/frameimage.h"
#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/settings/graphicssettings.h"
#include "source/app/kovgraphics.h"
#include "tests/display/displaywindow.h"
#include "tests/morvanelib/graphics/framecompare.h"
#include "tests/support/fixturepath.h"

// The sample game's models drawn from the game folder in a 320 x 200
// window, with the platform the case installs.
class ModelDisplayTest : public DisplayTest
{
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 200;
    // In radians: a quarter of pi, which is 45 degrees.
    static constexpr float kFieldOfView = 0.7853982f;

    // The old folder is saved in the initialiser list, before the body changes it.
    explicit ModelDisplayTest(CSystemInterface* system) : m_previousFolder(std::filesystem::current_path())
    {
        std::filesystem::current_path(FixturePath("/../../game"));
        SetSystemInterface(system);
        m_settings.SetFullScreen(false);
        m_settings.m_multisampling = 0;
        m_settings.m_videoMemory = 256;
        m_settings.SetWindowResolution(kWidth, kHeight);
    }
    ~ModelDisplayTest() override
    {
        // The graphics go first, while the window, the settings and the system interface they were
        // made under still exist.
        m_graphics.reset();
        ReleaseSystemInterface();
        std::filesystem::current_path(m_previousFolder);
    }

    // The window and the game's graphics with the types of the files loaded.
    void MakeGraphics(std::initializer_list<const char*> typeFiles)
    {
        // A failed assertion leaves this method but not the calling test, which would go on with
        // m_graphics still null.
        ASSERT_NE(MakeWindow(kWidth, kHeight), nullptr) << SDL_GetError();
        m_graphics = std::make_unique<CKovGraphics>(m_window, m_settings);
        for (const char* file : typeFiles)
            ASSERT_TRUE(m_graphics->ReadTypeFile(file)) << file;
        m_graphics->LoadStartupTypes();
    }

    // The scene from the eye towards the target, against the reference when
    // one is named.
    void DrawAndCompare(const glm::vec3& eye, const glm::vec3& target, const char* reference)
    {
        // The cast keeps the aspect ratio a fraction: 320 / 200 is 1.6, whereas integer division
        // would give 1. Every call adds another camera to the graphics.
        CCameraView* view =
            m_graphics->AddCamera({0, 0}, {kWidth, kHeight}, eye, target, {0.0f, 1.0f, 0.0f}, false, kFieldOfView,
                                  static_cast<float>(kWidth) / kHeight, 0.1f, 500.0f, 0);
        ASSERT_TRUE(m_graphics->TestDevice());
        m_graphics->BeginScene(false);
        m_graphics->Clear();
        m_graphics->RenderFrame(*view, m_scene.GetRoot(), false);
        m_graphics->EndScene();
        m_graphics->Present();
        if (!reference)
            return;
        // The frame is read back after Present, so the comparison sees what was shown.
        CFrameImage frame;
        ASSERT_TRUE(m_graphics->GetDevice()->ReadFrame(frame));
        EXPECT_TRUE(MatchesReference(frame, FixturePath(reference), {8, 0.01}));
    }

    CGraphicsSettings m_settings;
    std::unique_ptr<CKovGraphics> m_graphics;
    C3dObjectGroup m_scene;
    std::filesystem::path m_previousFolder;
};
