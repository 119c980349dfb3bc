#include "source/app/kovgraphics.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "morvanelib/graphics/2dobjecttype.h"
#include "morvanelib/graphics/3dobjecttype.h"
#include "morvanelib/tokens/textlexer.h"
#include "morvanelib/tokens/tokenreader.h"
#include "tests/morvanelib/graphics/nullgraphics.h"
#include "tests/morvanelib/io/tempdirectory.h"

namespace
{
class KovGraphicsTest : public NullGraphicsTest
{
protected:
    KovGraphicsTest() { m_graphics = std::make_unique<CKovGraphics>(std::move(m_ownedSystem), m_settings); }

    // The reader's error records.
    std::string Read(const std::string& file)
    {
        CTokenReader reader(new CTextLexer(file.c_str()), CString("UNNAMED_SESSION"));
        m_graphics->Read(reader);
        return reader.GetErrorText().GetCharPtr();
    }
};

TEST_F(KovGraphicsTest, TheGameKeywordsMakeTypesOfTheirBase)
{
    CTempDirectory folder;
    const std::filesystem::path file = folder / "game.gfx";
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
    EXPECT_NE(dynamic_cast<C2dObjectType*>(m_graphics->FindObjectType("shield")), nullptr);
    for (const char* name : {"actor", "province", "flag", "water", "projection", "counter", "weather"})
        EXPECT_NE(dynamic_cast<C3dObjectType*>(m_graphics->FindObjectType(name)), nullptr) << name;
    EXPECT_EQ(m_graphics->FindObjectType("counter")->GetLoadPhase(), kLoadPhaseInGame);
    EXPECT_NE(m_graphics->GetFont("vic"), nullptr);
}

TEST_F(KovGraphicsTest, TheSampleGameFilesReadWithoutAnError)
{
    const std::filesystem::path folder = MORVANE_FIXTURES "/../../game/interface";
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
} // namespace
