/*
 * Checks the province names drawn on the map: building them into a limited number of slots, fading
 * them in, moving, renaming and freeing them. A label holds the index of its slot, or -1 without
 * one; the slot holds the alpha. UpdateLabels gives slots to visible labels and advances the fade
 * by the label clock, and DrawLabels draws what has some alpha. The clock is m_now, so time stands
 * still until a test changes it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "morvanelib/graphics/bitmapfont.h"
#include "source/map/mappoint.h"
#include "source/map/provincetemplate.h"
#include "tests/source/render/rendermapfixture.h"
#include "tests/support/fixturepath.h"

namespace
{
class ProvinceLabelsTest : public RenderMapTest
{
protected:
    // The base makes the map and its manager first. The font and the clock go in before any label
    // is built, and the visibility comes last, since it depends on the camera height and decides
    // which quads get labels.
    void SetUp() override
    {
        RenderMapTest::SetUp();
        m_font = std::make_unique<CBitmapFont>(*m_graphics);
        m_font->ReadDescription((std::string(SampleGameDir()) + "/gfx/fonts/tahoma_60.fnt").c_str());
        Manager().SetNameFont(m_font.get());
        // The function reads m_now at each call, so a test moves time on by just setting the
        // member.
        Manager().SetLabelClock([this] { return m_now; });
        SetHeight(60.0f);
        m_graphicalMap->UpdateVisibility(m_camera, *m_view);
    }
    void TearDown() override
    {
        // The manager holds only a plain pointer to the font, so it is cleared before the font is
        // destroyed, and both happen before the base takes the map down.
        Manager().SetNameFont(nullptr);
        m_font.reset();
        RenderMapTest::TearDown();
    }

    // The first label of the visible quads.
    CProvinceLabel& FirstVisibleLabel()
    {
        for (int index : Manager().GetVisibleQuads())
        {
            if (!Manager().GetQuads()[index].labels.empty())
                return *Manager().GetQuads()[index].labels.front();
        }
        ADD_FAILURE() << "no visible label";
        return *Manager().GetQuads().front().labels.front();
    }
    // Updates until every visible label holds a slot.
    void BuildAllVisibleLabels()
    {
        // One update need not build all labels. As many updates as there are slots are enough if
        // each of them fills one.
        for (int update = 0; update < CProvinceManager::kLabelSlots; ++update)
            Manager().UpdateLabels();
    }
    // The slot is used as an index, so the label must have one; the tests check that first.
    int SlotAlpha(const CProvinceLabel& label) { return Manager().GetLabelSlots()[label.slot].alpha; }
    // Keeps the position and changes angle and scale. The label loses its slot by this, so the
    // next update writes its mesh again.
    void Move(const CProvinceLabel& label)
    {
        const CProvinceTemplate* shape = m_map->GetProvinceTemplate(label.provinceId);
        Manager().MoveProvinceText(label.provinceId, shape->GetTextPosition(), 0.5f, 2.0f);
    }
    // Glyphs written: groups of six vertices not all zero.
    static int CountGlyphs(const CProvinceLabel& label)
    {
        const std::vector<std::uint8_t>& bytes = label.mesh.m_vertexBytes;
        // Six vertices of 20 bytes make 120 bytes for a glyph. The mesh has the same length for
        // any name, so places without a glyph can be told by their zeros.
        constexpr std::size_t kGlyphBytes = 6 * 20;
        int glyphs = 0;
        for (std::size_t at = 0; at + kGlyphBytes <= bytes.size(); at += kGlyphBytes)
        {
            const std::vector<std::uint8_t> zero(kGlyphBytes, 0);
            glyphs += std::memcmp(bytes.data() + at, zero.data(), kGlyphBytes) != 0;
        }
        return glyphs;
    }

    std::unique_ptr<CBitmapFont> m_font;
    double m_now = 10.0;
};

TEST_F(ProvinceLabelsTest, ALabelFadesInOverOneAndAHalfSeconds)
{
    BuildAllVisibleLabels();
    const CProvinceLabel& label = FirstVisibleLabel();
    ASSERT_GE(label.slot, 0);
    // The label was built at 10.0 and the clock has not moved, so it has a slot but cannot be seen
    // yet.
    EXPECT_EQ(SlotAlpha(label), 0);
    struct Case
    {
        double since;
        int alpha;
    };
    // The alpha is 255 * since / 1.5 with the rest cut off: 127.5 gives 127 at 0.75 and 170 at
    // 1.0. After 1.5 seconds it stays at 255.
    for (const Case& c : {Case{0.75, 127}, Case{1.0, 170}, Case{1.5, 255}, Case{3.0, 255}})
    {
        m_now = 10.0 + c.since;
        Manager().UpdateLabels();
        EXPECT_EQ(SlotAlpha(label), c.alpha) << c.since;
    }
}

TEST_F(ProvinceLabelsTest, NamesLongerThanFiftyCharactersShowTheirFirstFortyNine)
{
    CProvinceLabel& label = FirstVisibleLabel();
    // Exactly 50 characters still show in full, but one more cuts the name to 49, so the longer
    // name shows fewer glyphs.
    for (const auto& [length, glyphs] : {std::pair{50, 50}, std::pair{51, 49}, std::pair{3, 3}})
    {
        Manager().SetProvinceName(label.provinceId, CString(std::string(length, 'W').c_str()));
        // Only a label with a slot can be moved, so the labels are built before Move. The move
        // then forces a new mesh with the new name.
        BuildAllVisibleLabels();
        Move(label);
        Manager().UpdateLabels();
        ASSERT_GE(label.slot, 0) << length;
        EXPECT_EQ(CountGlyphs(label), glyphs) << length;
        EXPECT_EQ(label.mesh.m_vertexCount, CProvinceLabel::kVertices) << length;
    }
}

TEST_F(ProvinceLabelsTest, WithEverySlotTakenNoLabelIsBuilt)
{
    // Labels give up their slots first. Marking all slots as used then leaves none to hand out, so
    // the update has to leave the label at -1.
    Manager().ReleaseLabelBuffers();
    for (CLabelSlot& slot : Manager().GetLabelSlots())
        slot.inUse = true;
    Manager().UpdateLabels();
    EXPECT_EQ(FirstVisibleLabel().slot, -1);
    // With a single free slot, the first visible label must be the one that gets it.
    Manager().GetLabelSlots()[7].inUse = false;
    Manager().UpdateLabels();
    EXPECT_EQ(FirstVisibleLabel().slot, 7);
}

TEST_F(ProvinceLabelsTest, AMovedLabelIsBuiltAgainOpaqueAtOnce)
{
    BuildAllVisibleLabels();
    CProvinceLabel& label = FirstVisibleLabel();
    const int quads = Manager().GetQuadsAcross() * Manager().GetQuadsDown();
    const CProvinceTemplate* shape = m_map->GetProvinceTemplate(label.provinceId);
    // The return value equals the number of all quads of the map, not the number of labels that
    // were moved.
    EXPECT_EQ(Manager().MoveProvinceText(label.provinceId, shape->GetTextPosition(), 0.5f, 2.0f), quads);
    EXPECT_EQ(label.slot, -1);
    EXPECT_FLOAT_EQ(label.angle, 0.5f);
    EXPECT_FLOAT_EQ(label.scale, 2.0f);
    Manager().UpdateLabels();
    ASSERT_GE(label.slot, 0);
    // The clock still stands at 10.0, where a new label would have alpha 0; a moved one skips the
    // fade so that it does not vanish and come back.
    EXPECT_EQ(SlotAlpha(label), 255);

    // A label without a slot is not moved.
    Manager().ReleaseLabelBuffers();
    // Without a slot the call changes nothing, so the angle of the first move is still there.
    Manager().MoveProvinceText(label.provinceId, CMapPoint(1.0f, 1.0f), 1.5f, 3.0f);
    EXPECT_FLOAT_EQ(label.angle, 0.5f);
}

// A province can have a label in more than one quad: a rename reaches them
// all, and an unknown id changes nothing.
TEST_F(ProvinceLabelsTest, ARenameReachesEveryLabelOfTheProvince)
{
    CProvinceLabel& first = FirstVisibleLabel();
    auto second = std::make_unique<CProvinceLabel>();
    second->provinceId = first.provinceId;
    // The label itself stays in place when its pointer is moved into the quad, so this reference
    // remains good.
    CProvinceLabel& other = *second;
    Manager().GetQuads().back().labels.push_back(std::move(second));
    Manager().SetProvinceName(first.provinceId, "Renamed");
    EXPECT_EQ(first.text, CString("Renamed"));
    EXPECT_EQ(other.text, CString("Renamed"));
    Manager().SetProvinceName(-5, "Nobody");
    EXPECT_EQ(first.text, CString("Renamed"));
}

TEST_F(ProvinceLabelsTest, OnlyLabelsWithSomeAlphaAreDrawnAndALossFreesEverySlot)
{
    BuildAllVisibleLabels();
    auto& device = static_cast<CNullGraphicsDevice&>(*m_graphics->GetDevice());
    device.BeginScene();
    Manager().DrawLabels(false);
    // All labels have slots, but at 10.0 their alpha is 0 and nothing is drawn. One second later
    // it is 170.
    EXPECT_TRUE(device.GetDraws().empty());
    m_now = 11.0;
    Manager().UpdateLabels();
    Manager().DrawLabels(false);
    int slotted = 0;
    for (int index : Manager().GetVisibleQuads())
    {
        for (const auto& label : Manager().GetQuads()[index].labels)
            slotted += label->slot >= 0;
    }
    EXPECT_GT(slotted, 0);
    // One draw for each visible label that holds a slot.
    EXPECT_EQ(static_cast<int>(device.GetDraws().size()), slotted);

    Manager().OnDeviceLost();
    for (const CLabelSlot& slot : Manager().GetLabelSlots())
        EXPECT_FALSE(slot.inUse);
    // Both sides are cleared: the slots are free and the label no longer points at one, so it can
    // be built again later.
    EXPECT_EQ(FirstVisibleLabel().slot, -1);
}
} // namespace
