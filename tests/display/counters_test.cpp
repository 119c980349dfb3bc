/*
 * Draws counters, a counter stack and shields through one camera and compares the frame read back
 * from the device with a stored picture. The fixture's vectors own the single objects, while the
 * scene group is handed plain pointers to them through Place. The test goes from window to
 * graphics to type files, then builds the objects, which need the loaded types, and draws last.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <glm/ext/matrix_transform.hpp>

#include "morvanelib/graphics/3dobjectgroup.h"
#include "morvanelib/graphics/cameraview.h"
#include "morvanelib/graphics/frameimage.h"
#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/graphics/spritetype.h"
#include "source/app/kovgraphics.h"
#include "source/render/counterobject.h"
#include "source/render/counterstack.h"
#include "source/render/shield3dobject.h"
#include "tests/display/gamefoldertest.h"
#include "tests/morvanelib/graphics/framecompare.h"
#include "tests/support/fixturepath.h"

namespace
{
constexpr int kWidth = 320;
constexpr int kHeight = 240;

// The sample's counters in the four selection states, a stack of three
// expanded, and two shields of which the second retreats, seen from the
// front.
class CountersDisplayTest : public GameFolderDisplayTest
{
protected:
    CountersDisplayTest() : GameFolderDisplayTest(kWidth, kHeight) {}
    ~CountersDisplayTest() override
    {
        // The counters and shields were made with m_graphics, so they are released while it still
        // exists.
        m_counters.clear();
        m_shields.clear();
        m_graphics.reset();
    }

    CCounterObject& AddCounter(short state, const CColor& colour)
    {
        auto* type = dynamic_cast<CCounterType*>(m_graphics->FindObjectType("unit_counter_close"));
        // The vector takes ownership of the new instance. It holds pointers, so the references
        // returned earlier stay valid when it grows.
        m_counters.emplace_back(static_cast<CCounterObject*>(type->CreateInstance(*m_graphics)));
        CCounterObject& counter = *m_counters.back();
        counter.SetFrame(state);
        counter.SetCountryColor(colour);
        // The size is read after the counter was added, so the first gets frame 1. The seven
        // counters of the test get 1, 2, 3, 4, 5, 0 and 1.
        counter.SetSizeFrame(static_cast<int>(m_counters.size()) % 6);
        auto* picture = dynamic_cast<CSpriteType*>(m_graphics->FindSpriteType("GFX_map_counter_armor_brigade"));
        counter.SetPicture(picture);
        counter.m_strengthText = "12";
        counter.m_nameText = "1st";
        counter.Show();
        return counter;
    }

    void Place(C3dObject& object, const glm::vec3& position)
    {
        // Replaces the whole matrix with a plain shift from the origin, without rotation or
        // scaling.
        object.SetWorldMatrix(glm::translate(glm::mat4(1.0f), position));
        object.Show();
        m_scene.AddToDrawList(&object);
    }

    std::unique_ptr<CKovGraphics> m_graphics;
    std::vector<std::unique_ptr<CCounterObject>> m_counters;
    std::vector<std::unique_ptr<CShield3dObject>> m_shields;
    C3dObjectGroup m_scene;
};

TEST_F(CountersDisplayTest, CountersShowTheirSelectionStatesAndShieldsTheirRetreat)
{
    ASSERT_NE(MakeWindow(kWidth, kHeight), nullptr) << SDL_GetError();
    m_graphics = std::make_unique<CKovGraphics>(m_window, m_settings);
    for (const char* file : {"interface/fonts.gfx", "interface/counters.gfx"})
        ASSERT_TRUE(m_graphics->ReadTypeFile(file));
    m_graphics->LoadStartupTypes();
    const CColor colours[] = {CColor(0.8f, 0.3f, 0.3f, 1.0f), CColor(0.3f, 0.5f, 0.8f, 1.0f),
                              CColor(0.4f, 0.7f, 0.3f, 1.0f), CColor(0.8f, 0.7f, 0.3f, 1.0f)};
    // One counter for each state, 18 units apart in a row centred on the origin: x is -27, -9, 9
    // and 27.
    for (short state = 0; state < 4; ++state)
        Place(AddCounter(state, colours[state]), glm::vec3(-27.0f + 18.0f * state, 8.0f, 0.0f));
    CCounterStack stack;
    // These three are handed to the stack and not placed in the scene themselves; only the stack
    // gets a position. All have state 0, and their order keys 0, 1 and 2 follow the order of
    // adding.
    for (int key = 0; key < 3; ++key)
    {
        CCounterObject& counter = AddCounter(0, colours[key]);
        counter.SetOrderKey(key);
        stack.AddCounter(reinterpret_cast<const CUnit*>(&counter), &counter);
    }
    stack.SetExpanded(true);
    // The scene receives the address of a local object, so the drawing has to take place before
    // this function returns.
    Place(stack, glm::vec3(-20.0f, -16.0f, 0.0f));
    for (short frame : {0, 2})
    {
        m_shields.push_back(std::make_unique<CShield3dObject>(m_graphics.get(), &m_graphics->GetFlags(), nullptr, true,
                                                              8.0f, 6.0f));
        m_shields.back()->SetFrame(frame);
        Place(*m_shields.back(), glm::vec3(frame == 0 ? 8.0f : 22.0f, -12.0f, 0.0f));
    }
    // The camera stands at z = -60 and looks at the origin with y upwards. The cast gives the
    // ratio 320 / 240 = 1.33; whole-number division would give 1.
    CCameraView* view = m_graphics->AddCamera({0, 0}, {kWidth, kHeight}, glm::vec3(0.0f, 0.0f, -60.0f), glm::vec3(0.0f),
                                              glm::vec3(0.0f, 1.0f, 0.0f), false, 0.8f,
                                              static_cast<float>(kWidth) / kHeight, 1.0f, 500.0f, 0);

    ASSERT_TRUE(m_graphics->TestDevice());
    m_graphics->BeginScene(false);
    m_graphics->ClearToColor(40, 60, 90);
    m_graphics->RenderFrame(*view, m_scene.GetRoot(), false);
    m_graphics->EndScene();
    m_graphics->Present();
    CFrameImage frame;
    // The picture is read only after EndScene and Present have completed the frame.
    ASSERT_TRUE(m_graphics->GetDevice()->ReadFrame(frame));
    EXPECT_TRUE(MatchesReference(frame, FixturePath("/graphics/counters_320x240.png"), {8, 0.01}));
}
} // namespace
