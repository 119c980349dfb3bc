/*
 * Loads, shares, releases and reloads textures through a handler on the null device and checks the
 * slots, reference counts, sizes and log lines that result. Each test gets its own handler and
 * temporary folder, with the search for free slots restarted so that slot numbers can be foretold.
 * Loading a name gives it a slot, further loads raise the slot's count, and the last release frees
 * it. A slot can also stand without a texture, after a missing file, a failed reload or
 * ReleaseAll.
 */
#include "morvanelib/graphics/texturehandler.h"

#include <fstream>

#include <gtest/gtest.h>

#include "morvanelib/graphics/deviceresources.h"
#include "morvanelib/log/logchanneltable.h"
#include "tests/morvanelib/graphics/nullgraphics.h"
#include "tests/morvanelib/graphics/texturebytes.h"
#include "tests/morvanelib/io/tempdirectory.h"

namespace
{
class TextureHandlerTest : public NullGraphicsTest
{
protected:
    TextureHandlerTest()
    {
        Make();
        // The cursor belongs to the class and not to a handler, so it would carry over from the
        // test before; at 0, the first load takes slot 0.
        CTextureHandler::GetFreeSlotCursor() = 0;
        m_handler.SetDevice(m_graphics->GetDevice());
    }

    CString WriteTga(const std::string& name, int width, int height)
    {
        const std::uint8_t color[4] = {255, 255, 255, 255};
        // Binary mode keeps pixel bytes that look like line ends unchanged, and the temporary
        // stream closes the file before the name is handed out for loading.
        std::ofstream(m_folder / name, std::ios::binary) << MakeTga(width, height, color);
        return CString((m_folder / name).c_str());
    }

    std::string Report() const
    {
        // LogUsage logs its whole report as one entry, so the last entry is the full text.
        const std::vector<std::string> lines = m_log.GetLines(LOG_APPLICATION_DEBUG);
        return lines.empty() ? std::string() : lines.back();
    }

    CTempDirectory m_folder;
    CTextureHandler m_handler;
};

TEST_F(TextureHandlerTest, FreedSlotsAreTakenOnlyAfterTheCursorWraps)
{
    for (int index = 0; index < 10; ++index)
        EXPECT_EQ(m_handler.LoadTexture(WriteTga("t" + std::to_string(index) + ".tga", 2, 2), true), index);
    // Ten loads have moved the cursor to 10, so the next load takes slot 10 though 3 is free. Ten
    // textures of 2 x 2 texels at 4 bytes remain, 160 bytes.
    m_handler.ReleaseTexture(3);
    EXPECT_EQ(m_handler.GetTexture(3), nullptr);
    EXPECT_EQ(m_handler.LoadTexture(WriteTga("new.tga", 2, 2), true), 10);
    EXPECT_EQ(m_handler.GetTextureCount(), 10);
    EXPECT_EQ(m_handler.GetMemoryTotal(), 10 * 2 * 2 * 4);
}

TEST_F(TextureHandlerTest, ANameLoadedTwiceSharesItsSlotUntilTheLastRelease)
{
    const CString name = WriteTga("shared.tga", 4, 2);
    const int slot = m_handler.LoadTexture(name, true);
    EXPECT_EQ(m_handler.LoadTexture(name, true), slot);
    EXPECT_EQ(m_handler.GetReferenceCount(slot), 2);
    EXPECT_EQ(m_handler.GetTextureSize(slot), std::make_pair(4, 2));
    // Releasing by name and by slot lowers the same count: from 2 to 1 the texture stays, from 1
    // to 0 it goes and its name is forgotten.
    m_handler.ReleaseTextureByName(name);
    EXPECT_NE(m_handler.GetTexture(slot), nullptr);
    m_handler.ReleaseTexture(slot);
    EXPECT_EQ(m_handler.GetTexture(slot), nullptr);
    EXPECT_EQ(m_handler.GetTextureIndex(name), -1);
    // One release too many has to leave the count at 0, not at -1.
    m_handler.ReleaseTexture(slot);
    EXPECT_EQ(m_handler.GetReferenceCount(slot), 0);
    EXPECT_EQ(m_handler.GetTextureCount(), 0);
}

TEST_F(TextureHandlerTest, AMissingFileTakesASlotAndShowsInTheReport)
{
    const CString quiet((m_folder / "quiet.tga").c_str());
    // With false a missing file is not reported as an error, yet the name still takes a slot.
    const int slot = m_handler.LoadTexture(quiet, false);
    EXPECT_EQ(slot, 0);
    EXPECT_TRUE(m_log.GetLines(LOG_MORVANE_ERROR).empty());
    EXPECT_EQ(m_handler.LoadTexture(quiet, true), slot);
    m_handler.LoadTexture(CString((m_folder / "loud.tga").c_str()), true);
    EXPECT_TRUE(Logged(LOG_MORVANE_ERROR, "Couldn't find texture file: "));
    EXPECT_TRUE(Logged(LOG_APPLICATION_DEBUG, "Couldn't find texture: "));
    m_handler.LogUsage();
    const std::string report = Report();
    // The 2 in brackets is the reference count, as the name was loaded twice, quietly and then
    // not.
    EXPECT_NE(report.find(" *** ERROR *** " + (m_folder / "quiet.tga") + " (2)  This texture wasn't loaded!\n"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("Number of textures: 2\n"), std::string::npos);
}

TEST_F(TextureHandlerTest, AnEmptyReportHasItsHeaderAndNoTextures)
{
    m_handler.LogUsage();
    EXPECT_EQ(Report(), "Texture manager info:\n--------------------\n\nNumber of textures: 0\n\nTextures:\n\n"
                        "Memory (not very accurate): 0\n");
}

TEST_F(TextureHandlerTest, ADdsBesideATgaIsReadUnderTheTgaName)
{
    const CString tga = WriteTga("x.tga", 2, 2);
    // The sizes differ so that they tell which file was read: 8 x 4 is the DDS, 2 x 2 the TGA.
    std::ofstream(m_folder / "x.dds", std::ios::binary) << MakeDds(8, 4, "DXT5", 4, MakeSolidDxt5Block(7));
    const int slot = m_handler.LoadTexture(tga, true);
    EXPECT_EQ(m_handler.GetTextureSize(slot), std::make_pair(8, 4));
    EXPECT_EQ(m_handler.GetTextureName(slot), tga);
    EXPECT_EQ(m_handler.GetTextureIndex(tga), slot);
}

// The file found for a name is remembered, a missing one is not: a texture
// whose file appears later loads at its next use.
TEST_F(TextureHandlerTest, ATextureReadAgainAfterItsReleaseFindsItsFileAndAMissingOneIsLookedForAgain)
{
    const CString late((m_folder / "late.tga").c_str());
    // The release empties the slot, so the load below has to look for the file again and doesn't
    // just share a slot without a texture.
    m_handler.ReleaseTexture(m_handler.LoadTexture(late, false));
    WriteTga("late.tga", 4, 2);
    const int slot = m_handler.LoadTexture(late, true);
    EXPECT_EQ(m_handler.GetTextureSize(slot), std::make_pair(4, 2));
    m_handler.ReleaseTexture(slot);
    EXPECT_EQ(m_handler.GetTextureSize(m_handler.LoadTexture(late, true)), std::make_pair(4, 2));
}

TEST_F(TextureHandlerTest, AVolumeNameLoadsAVolumeAndReloadsFlat)
{
    // A 4 x 4 level is one block, so passing two blocks joined together writes two slices for it.
    std::string volume = MakeDds(4, 4, "DXT5", 1, MakeSolidDxt5Block(7) + MakeSolidDxt5Block(7));
    // A volume needs three marks in the header: the depth flag 0x800000 here, the depth of 2 in
    // word 24, and the volume bit 0x200000 in word 112.
    PutWord(volume, 8, 0x1 | 0x2 | 0x4 | 0x1000 | 0x800000);
    PutWord(volume, 24, 2);
    PutWord(volume, 112, 0x200000);
    const std::string path = m_folder / "fog-VOLUME.dds";
    std::ofstream(path, std::ios::binary) << volume;
    const int slot = m_handler.LoadTexture(CString(path.c_str()), true);
    ASSERT_NE(m_handler.GetTexture(slot), nullptr);
    EXPECT_TRUE(m_handler.GetTexture(slot)->IsVolume());
    // The reload reads the same file and succeeds but gives a flat texture, so nothing may rely on
    // a volume staying one after a reload.
    EXPECT_TRUE(m_handler.ReloadTexture(slot));
    EXPECT_FALSE(m_handler.GetTexture(slot)->IsVolume());
}

TEST_F(TextureHandlerTest, AReloadByForwardSlashesFindsTheBackslashedName)
{
    const CString loaded("gfx\\missing.tga");
    m_handler.LoadTexture(loaded, false);
    EXPECT_FALSE(m_handler.ReloadTextureByName("gfx/missing.tga"));
    EXPECT_FALSE(m_handler.ReloadTextureByName("gfx/never.tga"));
    const CString real = WriteTga("real.tga", 2, 2);
    const int slot = m_handler.LoadTexture(real, true);
    // With its file gone the reload fails and the old texture is dropped too, but slot and name
    // remain, so the reload by name further down fills the same slot.
    std::remove((m_folder / "real.tga").c_str());
    EXPECT_FALSE(m_handler.ReloadTexture(slot));
    EXPECT_EQ(m_handler.GetTexture(slot), nullptr);
    WriteTga("real.tga", 2, 2);
    EXPECT_TRUE(m_handler.ReloadTextureByName(real));
    EXPECT_NE(m_handler.GetTexture(slot), nullptr);
    // Slots run from 0 to kSlotCount - 1; an index on either side is refused.
    EXPECT_FALSE(m_handler.ReloadTexture(-1));
    EXPECT_FALSE(m_handler.ReloadTexture(CTextureHandler::kSlotCount));
}

TEST_F(TextureHandlerTest, WithEverySlotTakenALoadGivesMinusOneAndOneLine)
{
    // Names without files take slots as well, so the table fills up without a texture being
    // written.
    for (int index = 0; index < CTextureHandler::kSlotCount; ++index)
        ASSERT_EQ(m_handler.LoadTexture(CString::FromInt(index), false), index);
    EXPECT_EQ(m_handler.LoadTexture("one more", false), -1);
    // The quiet loads log no error, so this one line comes from the full table.
    EXPECT_EQ(m_log.GetLines(LOG_MORVANE_ERROR).size(), 1u);
    // A name already in the table needs no free slot, so it still loads.
    EXPECT_EQ(m_handler.LoadTexture("0", false), 0);
    EXPECT_EQ(m_handler.GetTexture(-1), nullptr);
    EXPECT_EQ(m_handler.GetTextureSize(CTextureHandler::kSlotCount), std::make_pair(0, 0));
}

TEST_F(TextureHandlerTest, ReleasingEveryTextureKeepsTheSlotsTheirNamesAndSizes)
{
    const CString name = WriteTga("kept.tga", 4, 2);
    const int slot = m_handler.LoadTexture(name, true);
    // This lets the textures go but not the slots: the size remains 4 x 2 and the slot counts as
    // taken.
    m_handler.ReleaseAll();
    EXPECT_EQ(m_handler.FindTexture(name), nullptr);
    EXPECT_EQ(m_handler.GetTextureSizeByName(name), std::make_pair(4, 2));
    // The cursor is set right on the kept slot, so the search has to step past it.
    CTextureHandler::GetFreeSlotCursor() = slot;
    EXPECT_NE(m_handler.FindFreeSlot(), slot);
    EXPECT_EQ(m_handler.GetTexture(CTextureHandler::kSlotCount), nullptr);
    EXPECT_EQ(m_handler.GetTextureSize(-5), std::make_pair(0, 0));
}
} // namespace
