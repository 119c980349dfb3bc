/*
 * Renders country shields, a framed text, a window frame, lines of text with inline icons and a
 * progress bar placed in world space, all into one frame that is compared with a stored picture.
 * Make has to run first, since it creates the window, the graphics object, the country database
 * and the flags that the other helpers use. Screen objects are created beforehand and drawn
 * together by DrawAll. The font lines and the bar are drawn directly afterwards, within the same
 * scene, and so end up on top.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "morvanelib/graphics/3dobject.h"
#include "morvanelib/graphics/3dobjecttype.h"
#include "morvanelib/graphics/font.h"
#include "morvanelib/graphics/frameimage.h"
#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/graphics/matrixoperations.h"
#include "morvanelib/graphics/textsprite.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/app/flagtexturemap.h"
#include "source/app/kovgraphics.h"
#include "source/common/datafile.h"
#include "source/config/directorysettings.h"
#include "source/country/countrydatabase.h"
#include "tests/display/gamefoldertest.h"
#include "tests/morvanelib/graphics/framecompare.h"
#include "tests/support/fixturepath.h"

namespace
{
constexpr int kWidth = 640;
constexpr int kHeight = 360;

// The game's graphics over the sample's countries, flags, types and fonts.
class ShieldsDisplayTest : public GameFolderDisplayTest
{
protected:
    ShieldsDisplayTest() : GameFolderDisplayTest(kWidth, kHeight) {}
    ~ShieldsDisplayTest() override
    {
        // The graphics object goes first, while the country database and the directory settings
        // still exist; as a plain member it would outlive both.
        m_graphics.reset();
        ShutdownCountryDataBase();
        DestroyDirectorySettings();
    }

    void Make()
    {
        ASSERT_NE(MakeWindow(kWidth, kHeight), nullptr) << SDL_GetError();
        m_graphics = std::make_unique<CKovGraphics>(m_window, m_settings);
        ASSERT_TRUE(m_graphics->ReadTypeFile("interface/core.gfx"));
        ASSERT_TRUE(m_graphics->ReadTypeFile("interface/fonts.gfx"));
        m_graphics->LoadStartupTypes();
        CreateDirectorySettings();
        // The flags are loaded for the countries in this database, so it has to be filled before
        // the flags' Load call below.
        GetCountryDataBase().Load(OpenDataFile("common/countries.txt"));
        CFlagPaths paths;
        paths.baseFolder = CString("gfx/flags/");
        paths.cacheFolder = CString("gfx/flags/");
        // The last argument is a callback that ignores its flag, as nothing here needs to hear
        // from the loading.
        m_graphics->GetFlags().Load(paths, GetCountryDataBase(), m_graphics->GetDevice(), [](bool) {});
    }

    // Placed by its top left corner in screen pixels.
    C2dObject* Add(const char* type, int x, int y)
    {
        C2dObject* object = m_graphics->CreateScreenObject(type, nullptr, false, "");
        EXPECT_NE(object, nullptr) << type;
        object->SetLocalPosition({x, y});
        object->Show();
        return object;
    }

    void AddShield(int x, int y, short state, float rotation)
    {
        C2dObject* shield = Add("GFX_country_shield", x, y);
        // A shield takes the country's index, not its tag, so the tag is looked up first.
        shield->SetCountry(GetCountryDataBase().Lookup("GER").GetIndex());
        shield->SetFrame(state);
        shield->SetRotation(rotation);
    }

    // The bar, 1.2 units wide, seen along +z (its frame behind it) at 100
    // pixels a unit, in the lower right of the screen over a window frame.
    void DrawWorldBar(short progress)
    {
        auto* type = dynamic_cast<C3dObjectType*>(m_graphics->FindObjectType("GFX_progress_3d"));
        ASSERT_NE(type, nullptr);
        type->Load(*m_graphics);
        std::unique_ptr<C3dObject> bar(type->CreateInstance(*m_graphics));
        bar->SetFrame(progress);
        CGraphicsDevice& device = *m_graphics->GetDevice();
        glm::mat4 view(1.0f);
        // A right-handed view looks along -z by default; negating z turns it towards +z. This also
        // mirrors the winding of the triangles, which is why culling is switched off below.
        view[2][2] = -1.0f;
        device.SetTransform(kTransformView, view);
        // 6.4 by 3.6 units over 640 x 360 pixels gives 100 pixels a unit. The bar's translation of
        // (1.6, -1.2) therefore puts its origin 160 pixels right of and 120 below the screen's
        // centre, at (480, 300). That is also the centre of a 180 x 60 frame placed at (390, 270).
        device.SetTransform(kTransformProjection, MatrixOrthoRH(6.4f, 3.6f, -1.0f, 1.0f));
        device.SetRenderState(kStateCullMode, kCullNone);
        // Depth testing and writing are on only for the bar, whose own frame lies behind it, and
        // are switched off again after the draw.
        device.SetRenderState(kStateZEnable, 1);
        device.SetRenderState(kStateZWriteEnable, 1);
        bar->Draw(*m_graphics, device, MatrixTranslation(1.6f, -1.2f, 0.0f), 0.0f, 0, 0);
        device.SetRenderState(kStateZEnable, 0);
        device.SetRenderState(kStateZWriteEnable, 0);
    }

    std::unique_ptr<CKovGraphics> m_graphics;
};

TEST_F(ShieldsDisplayTest, ShieldsInlineIconsATextOnAFrameAndAWorldBar)
{
    Make();
    AddShield(20, 20, 0, 0.0f);
    AddShield(100, 20, 3, 0.0f);
    AddShield(180, 20, 4, 0.0f);
    // The same state as the first shield but given a quarter turn, so the two differ only in
    // rotation.
    AddShield(260, 20, 0, static_cast<float>(M_PI / 2.0));
    auto* text = dynamic_cast<CTextSprite*>(Add("GFX_text_default", 360, 20));
    ASSERT_NE(text, nullptr);
    const int layout[6] = {220, 0, 10, 10, 0, 0};
    text->SetLayout("serif_16", "", layout);
    text->SetBackground("gfx/interface/dialog_background.tga");
    text->SetText("A tooltip's text on its nine-part frame");
    // Two numbers packed into one parameter: the shift binds tighter than the or, so 60 goes into
    // the upper 16 bits and 180 into the lower, 3932160 + 180 = 3932340.
    Add("GFX_window_frame", 390, 270)->SetParameter(180 | 60 << 16);
    auto* font = dynamic_cast<CFont*>(m_graphics->GetFont("Main_14"));
    ASSERT_NE(font, nullptr);

    ASSERT_TRUE(m_graphics->TestDevice());
    m_graphics->BeginScene(false);
    m_graphics->Clear();
    m_graphics->DrawAll(false);
    // Font texts are placed relative to the world matrix's translation, so it is reset to make the
    // request's x and y plain screen pixels. The two lines then start at y 200 and 240.
    m_graphics->GetDevice()->SetTransform(kTransformWorld, glm::mat4(1.0f));
    // The sample's strength icon has one frame: "{00" shows it.
    const char* const lines[] = {"Flag @GER of Germany", "Money \xA4 and strength {00 inline"};
    for (int line = 0; line < 2; ++line)
    {
        CScreenTextRequest request;
        request.text = lines[line];
        request.x = 20;
        request.y = 200 + 40 * line;
        request.width = 400;
        request.height = 30;
        font->DrawText(request);
    }
    // Comes last because it replaces the view and projection transforms and does not put them
    // back; it also has to follow DrawAll to appear over the window frame.
    DrawWorldBar(62);
    m_graphics->EndScene();
    m_graphics->Present();

    CFrameImage frame;
    ASSERT_TRUE(m_graphics->GetDevice()->ReadFrame(frame));
    EXPECT_TRUE(MatchesReference(frame, FixturePath("/graphics/shields_640x360.png"), {8, 0.01}));
}
} // namespace
