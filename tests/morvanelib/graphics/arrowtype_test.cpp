/*
 * Loads two arrow types from generated files and checks their keys and how they hold textures. The
 * constructor writes a picture, an effect and a type file into a temporary folder, then makes the
 * graphics and loads the types; "plain" gives just its texture, while "full" sets many more keys.
 * All three texture entries name the same picture, which lets the unload test count references in
 * one slot.
 */
#include "morvanelib/graphics/arrowtype.h"

#include <fstream>

#include <gtest/gtest.h>

#include "tests/morvanelib/graphics/nullgraphics.h"
#include "tests/morvanelib/graphics/texturebytes.h"
#include "tests/morvanelib/io/tempdirectory.h"

namespace
{
class ArrowTypeTest : public NullGraphicsTest
{
protected:
    ArrowTypeTest()
    {
        const std::uint8_t green[4] = {0, 200, 0, 255};
        // Each stream is a temporary that closes at the end of its statement, so the files are
        // complete before the graphics read them.
        std::ofstream(m_folder / "arrow.tga", std::ios::binary) << MakeTga(8, 8, green);
        std::ofstream(m_folder / "arrow.fx") << "@common\nuniform float CurrentProgress;\n@technique tec0\n"
                                                "@vertex\nvoid main() {}\n@fragment\nvoid main() {}\n";
        std::ofstream(m_folder / "arrows.gfx")
            << "objectTypes = {\n"
            << " arrowType = { name = \"plain\" textureFile = \"" << m_folder / "arrow.tga" << "\" }\n"
            << " arrowType = { name = \"full\" textureFile = \"" << m_folder / "arrow.tga" << "\" bodytexture = \""
            << m_folder / "arrow.tga" << "\" effect = \"" << m_folder / "arrow.fx"
            << "\" endAt = 0.5 heading = 0.7 size = 2 height = 0.1 type = 3 color = { 1 0 0 } }\n"
            << "}\n";
        Make();
        EXPECT_TRUE(m_graphics->ReadTypeFile((m_folder / "arrows.gfx").c_str()));
        m_graphics->LoadStartupTypes();
    }

    CArrowType& Find(const char* name) { return *dynamic_cast<CArrowType*>(m_graphics->FindObjectType(name)); }

    CTempDirectory m_folder;
};

TEST_F(ArrowTypeTest, KeysHaveTheirDefaultsAndTheEffectIsTheArrowEffect)
{
    const CArrowType& plain = Find("plain");
    EXPECT_FLOAT_EQ(plain.GetEndAt(), 1.0f);
    EXPECT_FLOAT_EQ(plain.GetHeading(), 0.2f);
    EXPECT_FLOAT_EQ(plain.GetSize(), 0.0f);
    EXPECT_EQ(plain.GetArrowEffect(), nullptr);
    // Without an effect or a body texture in the file, the index and the slot are -1, which means
    // there is none.
    EXPECT_EQ(plain.GetEffectIndex(), -1);
    EXPECT_EQ(plain.GetBodyTextureSlot(), -1);
    const CArrowType& full = Find("full");
    EXPECT_FLOAT_EQ(full.GetEndAt(), 0.5f);
    EXPECT_FLOAT_EQ(full.GetHeading(), 0.7f);
    EXPECT_FLOAT_EQ(full.GetHeight(), 0.1f);
    EXPECT_EQ(full.GetArrowType(), 3);
    EXPECT_FLOAT_EQ(full.GetColor().GetGreen(), 0.0f);
    // The effect is found as "ArrowEffect" although its file is arrow.fx, so the lookup name does
    // not come from the file. The check below rules out that both sides are null.
    EXPECT_EQ(full.GetArrowEffect(), m_graphics->GetEffectHandler().FindEffect("ArrowEffect"));
    EXPECT_NE(full.GetArrowEffect(), nullptr);
}

TEST_F(ArrowTypeTest, UnloadingTwiceReleasesEachTextureOnce)
{
    CArrowType& full = Find("full");
    // Kept aside because unloading sets the type's own slot to -1, and the count is still needed
    // afterwards.
    const int slot = full.GetTextureSlot();
    CTextureHandler& textures = m_graphics->GetTextureHandler();
    ASSERT_EQ(textures.GetReferenceCount(slot), 3) << "both types' head and the body";
    full.Unload(*m_graphics);
    // The first call gives back the head and the body, 3 - 2 = 1. The second finds both slots at
    // -1 and must give back nothing, or the picture would be lost to "plain", which holds the last
    // reference.
    full.Unload(*m_graphics);
    EXPECT_EQ(full.GetTextureSlot(), -1);
    EXPECT_EQ(full.GetBodyTextureSlot(), -1);
    EXPECT_EQ(textures.GetReferenceCount(slot), 1);
}
} // namespace
