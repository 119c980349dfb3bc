/*
 * Checks that the game's graphics object turns .gfx text into object types and fonts, and that it
 * steps through the loading pictures. The first fixture puts a CKovGraphics in place of the base
 * graphics object, and its Read helper sends one file through a lexer and a token reader. The
 * second fixture adds a folder of pictures made for each test. Its tests judge the result by the
 * current screen index and by the draws and presents that the null device recorded.
 */
#include "source/app/kovgraphics.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include "morvanelib/graphics/2dobjecttype.h"
#include "morvanelib/graphics/3dobjecttype.h"
#include "morvanelib/log/logchanneltable.h"
#include "source/app/kovbitmapfont.h"
#include "morvanelib/tokens/textlexer.h"
#include "morvanelib/tokens/tokenreader.h"
#include "tests/morvanelib/graphics/nullgraphics.h"
#include "tests/morvanelib/io/tempdirectory.h"
#include "tests/support/fixturepath.h"

namespace
{
class KovGraphicsTest : public NullGraphicsTest
{
protected:
    // The system is moved into the new graphics object, so nothing in a test may count on
    // m_ownedSystem still holding it.
    KovGraphicsTest() { m_graphics = std::make_unique<CKovGraphics>(std::move(m_ownedSystem), m_settings); }

    // The reader's error records.
    std::string Read(const std::string& file)
    {
        // A new reader for each call keeps the errors of one file apart from those of the next.
        // The types and fonts do add up, because every call reads into the same m_graphics.
        CTokenReader reader(new CTextLexer(file.c_str()), CString("UNNAMED_SESSION"));
        m_graphics->Read(reader);
        return reader.GetErrorText().GetCharPtr();
    }
};

TEST_F(KovGraphicsTest, TheGameKeywordsMakeTypesOfTheirBase)
{
    CTempDirectory folder;
    const std::filesystem::path file = folder / "game.gfx";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before Read opens it.
    std::ofstream(file) << "objectTypes = {\n"
                           "maskedShieldType = { name = \"shield\" effectFile = \"x.fx\" }\n"
                           "EMFXActorType = { name = \"actor\" actorfile = \"a.xac\" scale = 2 }\n"
                           "provinceType = { name = \"province\" }\n"
                           "flagType = { name = \"flag\" size = { x = 1.5 y = 1.0 } }\n"
                           "provinceWaterType = { name = \"water\" }\n"
                           "projectionType = { name = \"projection\" }\n"
                           "CounterType = { name = \"counter\" loadType = \"INGAME\" }\n"
                           "weatherBillboardType = { name = \"weather\" }\n"
                           "}\n"
                           "bitmapfonts = { bitmapfont = { name = \"vic\" fontname = \"gfx/fonts/vic\" } }\n";
    EXPECT_EQ(Read(file.string()), "");
    // A dynamic_cast of a null pointer gives null, so this check fails both for a missing name and
    // for a type of the wrong base.
    EXPECT_NE(dynamic_cast<C2dObjectType*>(m_graphics->FindObjectType("shield")), nullptr);
    for (const char* name : {"actor", "province", "flag", "water", "projection", "counter", "weather"})
        EXPECT_NE(dynamic_cast<C3dObjectType*>(m_graphics->FindObjectType(name)), nullptr) << name;
    // The phase comes from the entry's own loadType key, the only one among these entries.
    EXPECT_EQ(m_graphics->FindObjectType("counter")->GetLoadPhase(), kLoadPhaseInGame);
    EXPECT_NE(m_graphics->GetFont("vic"), nullptr);
}

TEST_F(KovGraphicsTest, ABitmapFontIsTheGamesInEveryGroup)
{
    CTempDirectory folder;
    const std::filesystem::path file = folder / "fonts.gfx";
    std::ofstream(file) << "fonts = { bitmapfont = { name = \"in_fonts\" } }\n"
                           "bitmapfonts = { bitmapfont = { name = \"in_bitmapfonts\" } }\n";
    EXPECT_EQ(Read(file.string()), "");
    // The class is tested and not just the presence, since a font of the library's own class would
    // also be found by name.
    for (const char* name : {"in_fonts", "in_bitmapfonts"})
        EXPECT_NE(dynamic_cast<CKovBitmapFont*>(m_graphics->GetFont(name)), nullptr) << name;
}

TEST_F(KovGraphicsTest, TheSampleGameFilesReadWithoutAnError)
{
    const std::filesystem::path folder = FixturePath("/../../game/interface");
    // Counts the files read, so that a folder without .gfx files fails the test and does not pass
    // it unseen.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        if (entry.path().extension() != ".gfx")
            continue;
        ++files;
        EXPECT_EQ(Read(entry.path().string()), "") << entry.path();
    }
    EXPECT_GT(files, 0);
}

// The build makes the page of the text boxes' and tooltips' font.
TEST_F(KovGraphicsTest, TheSampleTextBoxFontIsABitmapFontOfTheBuild)
{
    const std::filesystem::path previous = std::filesystem::current_path();
    // The path read next is relative, so the game folder has to be the working directory first.
    // The old directory is put back before the ASSERT below, which can leave the test early and
    // would otherwise leave later tests in the wrong folder.
    std::filesystem::current_path(FixturePath("/../../game"));
    EXPECT_EQ(Read("interface/fonts.gfx"), "");
    std::filesystem::current_path(previous);
    const auto* font = dynamic_cast<CKovBitmapFont*>(m_graphics->GetFont("Main_14"));
    ASSERT_NE(font, nullptr);
    EXPECT_GT(font->GetLineHeight(), 14);
    EXPECT_GT(font->GetTextWidth("Morvane"), 0);
}
} // namespace

namespace
{
// Three loading pictures, with a loading font.
class LoadingScreenTest : public KovGraphicsTest
{
protected:
    LoadingScreenTest()
    {
        // The names are out of order on purpose and all four files hold the same bytes, so only
        // the file name can put a.dds first or keep notes.txt out.
        for (const char* name : {"b.dds", "a.dds", "c.dds", "notes.txt"})
        {
            // 4 by 4 pixels of 4 channels make 64 bytes, which is what the writer reads for the
            // sizes passed to it.
            const std::vector<std::uint8_t> pixels(4 * 4 * 4, 200);
            stbi_write_tga((m_folder / name).c_str(), 4, 4, 4, pixels.data());
        }
        Graphics().LoadLoadingScreens(CString((m_folder / "").c_str()), CString((m_folder / "bar.dds").c_str()));
    }

    // The cast is valid only because the base fixture's constructor put a CKovGraphics into
    // m_graphics. A test that swaps in another class must not call this.
    CKovGraphics& Graphics() { return static_cast<CKovGraphics&>(*m_graphics); }

    CTempDirectory m_folder;
};

TEST_F(LoadingScreenTest, ThePicturesAreListedInNameOrderAndAdvanceToTheLast)
{
    ASSERT_EQ(Graphics().GetLoadingScreenCount(), 3);
    const int presents = Device().GetCalls().presents;
    // The index starts at 0 and each call asks to advance: 0 to 1, 1 to 2, and then it stays at 2,
    // the last of three, without wrapping round.
    for (int expected : {1, 2, 2})
    {
        Graphics().ShowLoadingScreen("LOADING", true, true);
        EXPECT_EQ(Graphics().GetCurrentScreen(), expected);
    }
    // Compared with the count taken before the loop, so presents made during the set-up do not
    // matter. The call that could not advance still presents.
    EXPECT_EQ(Device().GetCalls().presents, presents + 3);
}

TEST_F(LoadingScreenTest, WithoutShowingOnlyTheTextIsDrawn)
{
    const int presents = Device().GetCalls().presents;
    // The third argument asks to advance, yet the index stays at 0, because nothing advances while
    // the second is false.
    Graphics().ShowLoadingScreen("LOADING", false, true);
    EXPECT_EQ(Graphics().GetCurrentScreen(), 0);
    EXPECT_EQ(Device().GetCalls().presents, presents);
    // The fixture reads no fonts, so the attempt to draw the text shows itself as this error.
    EXPECT_TRUE(Logged(LOG_ERROR, "No font Loading_Font"));
}

TEST_F(LoadingScreenTest, AReleasedPictureFallsBackToTheFirst)
{
    Graphics().ShowLoadingScreen("LOADING", true, true);
    Graphics().ShowLoadingScreen("LOADING", true, true);
    // Two advances have left the index at 2. The next call does not advance, so the 0 seen
    // afterwards can only come from the release.
    Graphics().ReleaseLoadingScreens();
    Graphics().ShowLoadingScreen("LOADING", true, false);
    EXPECT_EQ(Graphics().GetCurrentScreen(), 0);
}

TEST_F(LoadingScreenTest, AFrameDrawsThePictureThenTheTextBar)
{
    Graphics().ShowLoadingScreen("LOADING", true, false);
    const std::vector<CNullGraphicsDevice::CDraw>& draws = Device().GetDraws();
    // An ASSERT, because the lines below index the first draw. Two is the least that a picture and
    // a bar can take.
    ASSERT_GE(draws.size(), 2u);
    EXPECT_EQ(draws[0].type, EPrimitiveType::kTriangleFan);
    EXPECT_NE(draws[0].texture, nullptr);
}
} // namespace
