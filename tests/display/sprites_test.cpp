/*
 * Renders the sample game's button states, turned and cut sprites, progress bars, a pie chart and
 * aligned texts into one frame and compares it with a stored picture. Make creates the window and
 * the graphics object and reads the types, so it must run before Add can create anything by type
 * name. The added objects are drawn by DrawAll, while the texts go straight to the font within the
 * same scene.
 */
#include <gtest/gtest.h>

#include <memory>

#include "morvanelib/graphics/d3dxfont.h"
#include "morvanelib/graphics/frameimage.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/graphics/piechart.h"
#include "tests/display/gamefoldertest.h"
#include "tests/morvanelib/graphics/framecompare.h"
#include "tests/support/fixturepath.h"

namespace
{
const std::string kReferences = FixturePath("/graphics/");
constexpr int kWidth = 640;
constexpr int kHeight = 360;

// The sample game's sprite, bar and chart types and its "serif_16" font.
class SpritesDisplayTest : public GameFolderDisplayTest
{
protected:
    SpritesDisplayTest() : GameFolderDisplayTest(kWidth, kHeight) {}

    void Make()
    {
        ASSERT_NE(MakeWindow(kWidth, kHeight), nullptr) << SDL_GetError();
        m_graphics = std::make_unique<CGraphics>(m_window, m_settings);
        ASSERT_TRUE(m_graphics->ReadTypeFile("interface/core.gfx"));
        m_graphics->LoadStartupTypes();
    }

    // Placed by its top left corner in screen pixels.
    C2dObject* Add(const char* type, int x, int y, short frame)
    {
        C2dObject* object = m_graphics->CreateScreenObject(type, nullptr, false, "");
        EXPECT_NE(object, nullptr) << type;
        // The frame number means different things by type: a button's state, a sprite's picture or
        // a bar's progress.
        object->SetFrame(frame);
        object->SetLocalPosition({x, y});
        object->Show();
        return object;
    }

    std::unique_ptr<CGraphics> m_graphics;
};

TEST_F(SpritesDisplayTest, ButtonLooksTurnedAndCutSpritesBarsAChartAndFontTexts)
{
    Make();
    // The four states stand in a column 34 pixels apart, at y 20, 54, 88 and 122.
    for (short state = 1; state <= 4; ++state)
        Add("GFX_standard_button", 20, 20 + 34 * (state - 1), state);
    // The angle is in radians, so 1.0 is a turn of about 57 degrees.
    Add("GFX_two_frame_icon", 150, 20, 1)->SetRotation(1.0f);
    // The same type and frame as the turned icon, so the picture shows what the cut alone changes.
    C2dObject* cut = Add("GFX_two_frame_icon", 190, 20, 1);
    cut->SetCrop(8, 8);
    cut->SetCropOrigin(4, 4);
    Add("GFX_four_frame_round", 230, 20, 3);
    Add("GFX_progress_colours", 150, 80, 60);
    Add("GFX_progress_textures", 150, 110, 35);
    Add("GFX_progress_vertical", 300, 80, 75);
    auto* chart = dynamic_cast<CPieChart*>(Add("GFX_pie_chart", 440, 120, 0));
    ASSERT_NE(chart, nullptr);
    // The chart gets its content here rather than from its frame number, which is 0; the two
    // shares add up to 100.
    chart->SetSegments({{30, CColor(0.8f, 0.2f, 0.2f, 1.0f)}, {70, CColor(0.2f, 0.4f, 0.8f, 1.0f)}});
    auto* font = dynamic_cast<CD3DXFont*>(m_graphics->GetFont("serif_16"));
    ASSERT_NE(font, nullptr);

    ASSERT_TRUE(m_graphics->TestDevice());
    m_graphics->BeginScene(false);
    m_graphics->Clear();
    m_graphics->DrawAll(false);
    // Texts are placed from the world matrix's translation.
    m_graphics->GetDevice()->SetTransform(kTransformWorld, glm::mat4(1.0f));
    const char* const texts[] = {"Left: Tirana", "Right: Durres", "Centre: Vlore"};
    // The loop index is itself the alignment code, and the texts name its meaning: 0 is left, 1 is
    // right and 2 is centre. All three share a box 300 pixels wide from x 20 and stand at y 180,
    // 210 and 240, so only the alignment moves them sideways.
    for (int alignment = 0; alignment < 3; ++alignment)
    {
        CScreenTextRequest request;
        request.text = texts[alignment];
        request.alignment = alignment;
        request.x = 20;
        request.y = 180 + 30 * alignment;
        request.width = 300;
        request.height = 24;
        font->DrawText(request);
    }
    m_graphics->EndScene();
    m_graphics->Present();

    CFrameImage frame;
    ASSERT_TRUE(m_graphics->GetDevice()->ReadFrame(frame));
    EXPECT_TRUE(MatchesReference(frame, kReferences + "sprites_640x360.png", {8, 0.01}));
}
} // namespace
