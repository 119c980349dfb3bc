/*
 * Draws the sample game's text, a texture holding text, the loading screen and a packed flag
 * texture in a 320 by 240 window, and compares the frame read back with a stored picture. Make()
 * comes first in each test, since it builds the window, the graphics and the font that the helpers
 * use. The tests then draw between BeginScene and EndScene and present, except for the loading
 * screen, which one call produces.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <memory>

#include <glm/ext/matrix_clip_space.hpp>

#include "morvanelib/graphics/bitmapfont.h"
#include "morvanelib/graphics/deviceresources.h"
#include "morvanelib/graphics/frameimage.h"
#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/graphics/screenvertex.h"
#include "morvanelib/platform/system.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/settings/graphicssettings.h"
#include "morvanelib/tokens/textlexer.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/app/kovgraphics.h"
#include "source/country/countrydatabase.h"
#include "tests/display/gamefoldertest.h"
#include "tests/morvanelib/graphics/framecompare.h"
#include "tests/morvanelib/io/tempdirectory.h"
#include "tests/support/fixturepath.h"

namespace
{
const std::string kReferences = FixturePath("/graphics/");
constexpr int kWidth = 320;
constexpr int kHeight = 240;
const CFrameTolerance kTextTolerance{16, 0.01};

// The sample game's fonts on an OpenGL device, with the game folder as the
// working directory.
class BitmapFontDisplayTest : public GameFolderDisplayTest
{
protected:
    BitmapFontDisplayTest() : GameFolderDisplayTest(kWidth, kHeight) {}

    void Make()
    {
        ASSERT_NE(MakeWindow(kWidth, kHeight), nullptr) << SDL_GetError();
        m_graphics = std::make_unique<CKovGraphics>(m_window, m_settings);
        ASSERT_TRUE(m_graphics->ReadTypeFile("interface/fonts.gfx"));
        // The cast gives null for a null pointer as well as for a font of another class, so the
        // check below covers both.
        m_font = dynamic_cast<CBitmapFont*>(m_graphics->GetFont("Loading_Font"));
        ASSERT_NE(m_font, nullptr);
        ASSERT_GT(m_font->GetLineHeight(), 0);
    }

    void DrawScreenText(const char* text, int alignment, int y, int width)
    {
        CScreenTextRequest request;
        request.text = text;
        request.alignment = alignment;
        // With the left edge at 10, a width of 300 ends the box at 310 and leaves ten pixels on
        // either side of the window.
        request.x = 10;
        request.y = y;
        request.width = width;
        m_font->DrawText(request);
    }

    // The texture over the screen rectangle, v 0 at the top.
    void DrawTexture(CTexture* texture, float left, float top, float width, float height)
    {
        CGraphicsDevice& device = *m_graphics->GetDevice();
        // Passing the height as bottom and 0 as top makes y grow downwards in pixels: (0, 0) lands
        // on clip (-1, 1), (160, 120) on (0, 0) and (320, 240) on (1, -1).
        device.SetTransform(kTransformProjection, glm::orthoRH_ZO(0.0f, static_cast<float>(kWidth),
                                                                  static_cast<float>(kHeight), 0.0f, 0.0f, 1.0f));
        const float right = left + width;
        const float bottom = top + height;
        // A strip needs this zigzag order: corners 0, 1, 2 and 1, 2, 3 form two triangles sharing
        // a diagonal. Going round the edge instead would leave part of the rectangle uncovered.
        const CScreenVertex quad[4] = {{left, top, 0.0f, 0xFFFFFFFF, 0.0f, 0.0f},
                                       {right, top, 0.0f, 0xFFFFFFFF, 1.0f, 0.0f},
                                       {left, bottom, 0.0f, 0xFFFFFFFF, 0.0f, 1.0f},
                                       {right, bottom, 0.0f, 0xFFFFFFFF, 1.0f, 1.0f}};
        SetGlyphStates(device, texture);
        device.DrawPrimitiveUP(EPrimitiveType::kTriangleStrip, 2, quad, kScreenVertexLayout);
    }

    ::testing::AssertionResult FrameMatches(const char* reference)
    {
        CFrameImage frame;
        if (!m_graphics->GetDevice()->ReadFrame(frame))
            return ::testing::AssertionFailure() << "no frame";
        return MatchesReference(frame, kReferences + reference, kTextTolerance);
    }

    // As a member of the derived class this is destroyed before the base class parts that hold the
    // window and the settings it was built with.
    std::unique_ptr<CKovGraphics> m_graphics;
    CBitmapFont* m_font = nullptr;
};

TEST_F(BitmapFontDisplayTest, ScreenTextsTakeTheirAlignmentColoursAndLines)
{
    Make();
    ASSERT_TRUE(m_graphics->TestDevice());
    m_graphics->BeginScene(true);
    DrawScreenText("Left", kTextAlignLeft, 10, 300);
    DrawScreenText("Right", kTextAlignRight, 40, 300);
    DrawScreenText("Centre", kTextAlignCentre, 70, 300);
    // A hex escape takes in as many hex digits as follow it. R, G and Y are not hex digits, so
    // each escape stays the single byte A7, whereas a letter from A to F would have to go into a
    // separate literal.
    DrawScreenText("\xA7RRed \xA7GGreen \xA7YYellow", kTextAlignLeft, 100, 300);
    DrawScreenText("A longer text that wraps in its narrow box", kTextAlignLeft, 140, 150);
    m_graphics->EndScene();
    m_graphics->Present();
    EXPECT_TRUE(FrameMatches("screentexts_320x240.png"));
}

TEST_F(BitmapFontDisplayTest, ATextInATextureStandsOnItsFramedBackground)
{
    Make();
    const int background = m_graphics->GetTextureHandler().LoadTexture("gfx/load_textbg.dds", true);
    CTextTextureRequest request;
    request.text = "In a texture";
    request.background = m_graphics->GetTextureHandler().GetTexture(background);
    request.backgroundSize = {256, 64};
    request.border = {6, 6};
    CTextTextureResult result;
    std::unique_ptr<CTexture> texture = m_font->RenderTextToTexture(nullptr, request, result);
    ASSERT_NE(texture, nullptr);
    ASSERT_TRUE(m_graphics->TestDevice());
    m_graphics->BeginScene(true);
    DrawTexture(texture.get(), 20.0f, 40.0f, static_cast<float>(result.textureSize.x),
                static_cast<float>(result.textureSize.y));
    m_graphics->EndScene();
    m_graphics->Present();
    EXPECT_TRUE(FrameMatches("texttexture_320x240.png"));
}

TEST_F(BitmapFontDisplayTest, ALoadingFrameShowsThePictureTheBarAndTheText)
{
    Make();
    ASSERT_TRUE(m_graphics->TestDevice());
    // There is no BeginScene, EndScene or Present here, so this call has to produce the whole
    // frame that is read next.
    m_graphics->ShowLoadingScreen("Loading flags...", true, true);
    EXPECT_TRUE(FrameMatches("loadingframe_320x240.png"));
}
} // namespace

namespace
{
// The sample game's flags packed for its countries.
TEST_F(BitmapFontDisplayTest, TheFlagAtlasHoldsEveryCountrysFlag)
{
    Make();
    CTempDirectory cache;
    std::ofstream countries(cache / "countries.txt");
    // Directory iteration has no fixed order. The sorted set gives the countries, and so the
    // atlas, the same order on each machine.
    std::set<std::string> tags;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator("gfx/flags"))
    {
        // GER.tga passes, while a longer stem such as GER_old.tga is left out.
        if (entry.path().extension() == ".tga" && entry.path().stem().string().size() == 3)
            tags.insert(entry.path().stem().string());
    }
    for (const std::string& tag : tags)
        countries << tag << " = { }\n";
    // Closing flushes the stream, so the lexer that opens the same path below finds the whole
    // text.
    countries.close();
    CCountryDataBase database;
    database.Load(std::make_unique<CTokenReader>(new CTextLexer((cache / "countries.txt").c_str()),
                                                 CString("UNNAMED_SESSION")));
    CFlagTextureMap atlas(CKovGraphics::kFlagCellWidth, CKovGraphics::kFlagCellHeight);
    CFlagPaths paths;
    // Appending an empty path adds a trailing separator, matching the form of baseFolder below.
    paths.cacheFolder = CString((cache / "").c_str());
    paths.baseFolder = "gfx/flags/";
    atlas.Load(paths, database, m_graphics->GetDevice(), nullptr);
    ASSERT_NE(atlas.GetTexture(), nullptr);
    ASSERT_TRUE(m_graphics->TestDevice());
    m_graphics->BeginScene(true);
    DrawTexture(atlas.GetTexture(), 0.0f, 0.0f, static_cast<float>(kWidth), static_cast<float>(kHeight));
    m_graphics->EndScene();
    m_graphics->Present();
    EXPECT_TRUE(FrameMatches("flagatlas_320x240.png"));
}
} // namespace
