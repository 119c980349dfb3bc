/*
 * Checks the texels that the views texture manager computes on the CPU for province colours, fog
 * of war and border lookup. A test changes the world, the map mode or the province records, calls
 * one of the manager's fill methods and reads single texels back by province id. The textures
 * don't follow such changes by themselves, so the order matters: change first, fill next, then
 * compare. Map mode, player and fog switch are shared state, which the fixture puts back after
 * each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"
#include "source/render/mapmodetexels.h"
#include "source/render/provincegraphics.h"
#include "source/render/viewstexturemanager.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/render/rendermapfixture.h"
#include "tests/source/units/unitworld.h"

namespace
{
// The test world held by Germany, its records coloured alike.
class ViewsTextureTest : public TRenderMapTest<CUnitWorldTest>
{
protected:
    // Alpha 0x80, red 0xF2, green 0x80 and blue 0. Texels store blue first, so unchanged it reads
    // back as 0, 128, 242, 128.
    static constexpr std::uint32_t kColour = 0x80F28000;

    // The values are put back while the world still exists, before the base class takes it down.
    void TearDown() override
    {
        Options().SetMapMode(0);
        GetCurrentGameState().SetPlayerCountry(Tag(0));
        GetCurrentGameState().SetFogOfWar(true);
        TRenderMapTest<CUnitWorldTest>::TearDown();
    }

    CViewsTextureManager& Textures() { return Manager().GetViewsTextureManager(); }

    void Colour(std::uint32_t argb)
    {
        for (CProvinceGraphics* record : Manager().GetAllProvinceGraphics())
        {
            // The table can hold null for an id without a record. Only the records change here;
            // the texels keep the old colour until the next fill.
            if (record)
                record->m_primaryColor = record->m_secondaryColor = argb;
        }
    }

    static CTexelBytes Texel(const std::vector<std::uint8_t>& texels, std::size_t offset)
    {
        // Copies one texel out of the byte array. The offset counts bytes, not texels, and must
        // leave room for a whole texel.
        CTexelBytes bytes;
        std::memcpy(bytes.data(), texels.data() + offset, bytes.size());
        return bytes;
    }

    CTexelBytes PrimaryTexel(int id) { return Texel(Textures().GetPrimaryTexels(), GetColorTexelOffset(id)); }
    CTexelBytes BorderTexel(int id, int entry)
    {
        return Texel(Textures().GetBorderLookupTexels(), GetBorderTexelOffset(id, entry));
    }
};

TEST_F(ViewsTextureTest, TheColourTexturesShowTheSelectionByTheMapModeWord)
{
    Colour(kColour);
    Province(kWestmark).SetSelected(true);
    Textures().SetColors(Manager().GetAllProvinceGraphics());
    // In map mode 0 the red 242 stays, while green tells the selection (25 or 0) instead of the
    // colour's 128, and alpha becomes 255.
    EXPECT_EQ(PrimaryTexel(kWestmark), (CTexelBytes{0, 25, 242, 255}));
    EXPECT_EQ(PrimaryTexel(kEastmark), (CTexelBytes{0, 0, 242, 255}));
    Options().SetMapMode(3);
    // No new SetColors is needed: the manager refills from the table it was given before.
    Textures().FillColorTextures();
    EXPECT_EQ(PrimaryTexel(kEastmark), (CTexelBytes{0, 128, 242, 128}));
    EXPECT_EQ(Texel(Textures().GetSecondaryTexels(), GetColorTexelOffset(kEastmark)), PrimaryTexel(kEastmark));
    EXPECT_EQ(PrimaryTexel(0), (CTexelBytes{0, 0, 0, 0}));
    Province(kWestmark).SetSelected(false);
}

TEST_F(ViewsTextureTest, AResetRefillsOnTheFifthTick)
{
    Options().SetMapMode(3);
    Colour(kColour);
    Textures().SetColors(Manager().GetAllProvinceGraphics());
    Textures().OnLost();
    Textures().OnReset();
    // The records change after the reset, so the texels show exactly when the refill reads them:
    // the old colour for four ticks, blue from the fifth.
    Colour(0xFF0000FF);
    for (int tick = 1; tick <= 4; ++tick)
    {
        Textures().TickRefill();
        EXPECT_EQ(PrimaryTexel(kWestmark), (CTexelBytes{0, 128, 242, 128})) << tick;
    }
    Textures().TickRefill();
    EXPECT_EQ(PrimaryTexel(kWestmark), (CTexelBytes{255, 0, 0, 255}));
    EXPECT_FALSE(Textures().IsRefillPending());
    EXPECT_NE(Textures().GetTexture1(), nullptr);
    EXPECT_EQ(Textures().GetFogTexture()->GetWidth(), kFogTextureWidth);
}

TEST_F(ViewsTextureTest, AColourTableLargerThanTheTexturesIsRefused)
{
    CLogRecorder log;
    Options().SetMapMode(3);
    Colour(kColour);
    Textures().SetColors(Manager().GetAllProvinceGraphics());
    // One entry more than fits. Both the swapped record and the new colour would show in the texel
    // if any of this table were taken over.
    std::vector<CProvinceGraphics*> large(CViewsTextureManager::kMostColorEntries + 1, nullptr);
    large[kWestmark] = Manager().GetProvinceGraphics(kEastmark);
    Colour(0xFF0000FF);
    Textures().SetColors(large);
    EXPECT_EQ(PrimaryTexel(kWestmark), (CTexelBytes{0, 128, 242, 128}));
    EXPECT_EQ(log.GetLines(LOG_ERROR).size(), 1u);
}

TEST_F(ViewsTextureTest, TheFogIsClearWithoutAPlayerAndFollowsTheIntelWithOne)
{
    Textures().FillFogOfWar();
    // The reference is taken once, and the later fills must show through it, so the manager has to
    // refill the same vector rather than hand out a copy.
    const std::vector<std::uint8_t>& fog = Textures().GetFogTexels();
    EXPECT_TRUE(std::all_of(fog.begin(), fog.end(), [](std::uint8_t texel) { return texel == 255; }));

    GetCurrentGameState().SetPlayerCountry(Tag(kGer));
    for (int id = 1; id < kProvinceCount; ++id)
        Province(id).InitIntelLevels();
    // Freshly initialised intel levels give the player no sight, so every texel goes dark.
    Textures().FillFogOfWar();
    EXPECT_TRUE(std::all_of(fog.begin(), fog.end(), [](std::uint8_t texel) { return texel == 0; }));
    // Where no province lies is seen only with the fog switched off.
    for (int id = 1; id < kProvinceCount; ++id)
        Province(id).SetIntelLevel(Tag(kGer), 2);
    GetCurrentGameState().SetFogOfWar(false);
    Textures().FillFogOfWar();
    EXPECT_TRUE(std::all_of(fog.begin(), fog.end(), [](std::uint8_t texel) { return texel == 255; }));
    // With the fog on, texels outside the provinces may stay dark although the intel level is 2
    // everywhere. Only the texel in the middle of the texture is therefore checked: half the rows
    // down, then half a row across.
    const std::size_t middle = static_cast<std::size_t>(kFogTextureHeight / 2) * kFogTextureWidth + kFogTextureWidth / 2;
    GetCurrentGameState().SetFogOfWar(true);
    Textures().FillFogOfWar();
    EXPECT_EQ(fog[middle], 255);
}

TEST_F(ViewsTextureTest, BorderEntriesTellWhetherNeighboursShareTheController)
{
    // Eastmark gets France as its second holder, which sets it apart from Westmark. The other land
    // neighbours still match, and a neighbour that isn't land never does.
    SetHolders(kEastmark, kGer, kFra);
    Textures().RenderBorderLookup();
    const std::vector<CAdjacency>& neighbours = m_map->GetProvinceTemplate(kWestmark)->GetAdjacencies();
    ASSERT_FALSE(neighbours.empty());
    for (std::size_t entry = 0; entry < neighbours.size(); ++entry)
    {
        const bool same = neighbours[entry].province != kEastmark && Province(neighbours[entry].province).IsLand();
        EXPECT_EQ(BorderTexel(kWestmark, static_cast<int>(entry)), ToTexelBytes(GetNeighbourEntryColor(same)))
            << neighbours[entry].province;
    }
    // The entry after the last neighbour stays zero, which differs from an entry for a neighbour
    // of another controller.
    EXPECT_EQ(BorderTexel(kWestmark, static_cast<int>(neighbours.size())), (CTexelBytes{0, 0, 0, 0}));
}

TEST_F(ViewsTextureTest, EntriesBeyondFourteenAreLeftOutOnce)
{
    CLogRecorder log;
    CProvinceTemplate& crowded = *m_map->GetProvinceTemplate(kWestmark);
    // Twenty more neighbours overfill the row however many Westmark had before.
    for (int id = 200; id < 220; ++id)
        crowded.AddAdjacency({kAdjacencyPlain, id, 0, 0});
    Textures().RenderBorderLookup();
    // The second pass meets the same overflow but must not log it again, hence the single error
    // line at the end.
    Textures().RenderBorderLookup();
    // The last entry that fits holds one of the added ids, which counts as not sharing the
    // controller.
    EXPECT_EQ(BorderTexel(kWestmark, kBorderEntriesPerProvince - 1), ToTexelBytes(GetNeighbourEntryColor(false)));
    // The next id keeps its own first entry.
    const std::vector<CAdjacency>& next = m_map->GetProvinceTemplate(kWestmark + 1)->GetAdjacencies();
    ASSERT_FALSE(next.empty());
    EXPECT_EQ(BorderTexel(kWestmark + 1, 0),
              ToTexelBytes(GetNeighbourEntryColor(Province(next[0].province).IsLand())));
    EXPECT_EQ(log.GetLines(LOG_ERROR).size(), 1u);
}
} // namespace
