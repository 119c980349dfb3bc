/*
 * Checks a button that carries a set of small sprites: where they stand on it and how they follow
 * its state. PlaceSprite is tested alone with plain sizes. The other tests load a window with such
 * a button and pass it sprite names through a property list. They then inspect the sprites'
 * frames, visibility and local offsets.
 */
#include "morvanelib/gui/multispritebutton.h"

#include <gtest/gtest.h>

#include "morvanelib/graphics/namedvaluelist.h"
#include "morvanelib/gui/fixedwindow.h"
#include "tests/morvanelib/gui/buttonfixture.h"

namespace
{

// On the 20 x 20 button, sprites 10 high give 20 / 10 = 2 rows, filled from the bottom: index 0 at
// y 10, index 1 at y 0, index 2 in the next column. The column step depends on the count and
// agrees with 10 divided by the whole quotient of count and rows: 10 / (4 / 2) = 5 for four
// sprites, 10 / (3 / 2) = 10 for three.
TEST(MultiSpritePlacement, SpritesFillColumnsFromTheLastRow)
{
    const struct
    {
        int count;
        CPoint<int> sprite;
        std::vector<CPoint<int>> offsets;
    } cases[] = {
        {4, {10, 10}, {{0, 10}, {0, 0}, {5, 10}, {5, 0}}},
        {3, {10, 10}, {{0, 10}, {0, 0}, {10, 10}}},
        {1, {10, 20}, {{0, 0}}},
        // Taller than the button: one row all the same.
        {2, {10, 30}, {{0, 0}, {5, 0}}},
    };
    for (const auto& test : cases)
    {
        for (int index = 0; index < test.count; ++index)
            EXPECT_EQ(CMultiSpriteButton::PlaceSprite(index, test.count, test.sprite, {20, 20}), test.offsets[index])
                << test.count << " sprites, index " << index;
    }
}

// A window's multi-sprite button of the sample's 20 x 20 round button, with
// 10 x 10 pips.
class MultiSpriteButtonTest : public ButtonFixture
{
protected:
    MultiSpriteButtonTest()
    {
        Load(R"(windowType = { name = "PipWindow" size = { x = 1024 y = 768 }
                    multiSpriteButtonType = { name = "pips" quadTextureSprite = "GFX_round_button" } })");
        CFixedWindow* window = m_gui->CreateWindow(CString("PipWindow"));
        window->Show();
        m_button = dynamic_cast<CMultiSpriteButton*>(window->GetButton(CString("pips")));
        m_button->Show();
    }

    // Names are separated by semicolons. A second call adds to the sprites already there and does
    // not replace them.
    void Apply(const char* sprites)
    {
        CNamedValueList properties;
        properties.FindOrAdd(CString("sprites")).text = CString(sprites);
        m_button->ApplyProperties(properties);
    }
    CPoint<int> Translation(int sprite) const
    {
        // glm matrices are indexed by column first, so the translation is in column 3, with x in
        // row 0 and y in row 1.
        const glm::mat4& local = m_button->GetSprites()[sprite]->GetLocalMatrix();
        return {static_cast<int>(local[3][0]), static_cast<int>(local[3][1])};
    }

    CMultiSpriteButton* m_button = nullptr;
};

TEST_F(MultiSpriteButtonTest, FourPipsStandInTwoColumnsAndShowTheButtonsFrame)
{
    Apply("GFX_sprite_pip;GFX_sprite_pip;GFX_sprite_pip;GFX_sprite_pip");
    ASSERT_EQ(m_button->GetSprites().size(), 4u);
    // Offsets from the button's corner, wherever the button stands.
    const CPoint<int> expected[] = {{0, 10}, {0, 0}, {5, 10}, {5, 0}};
    for (int sprite = 0; sprite < 4; ++sprite)
    {
        EXPECT_EQ(Translation(sprite), expected[sprite]) << sprite;
        // With the button's graphic as parent, a sprite's local matrix is its offset from the
        // button and not a screen position.
        EXPECT_EQ(m_button->GetSprites()[sprite]->FindParent(), m_button->GetGraphicalObject()) << sprite;
    }
    m_button->Disable();
    EXPECT_EQ(m_button->GetGraphicalObject()->GetFrame(), 4);
    // The sprites take over the button's own frame, so disabling moves them to frame 4 as well.
    for (C2dObject* sprite : m_button->GetSprites())
        EXPECT_EQ(sprite->GetFrame(), 4);
    m_button->Enable();
    m_button->RefreshVisual(nullptr);
    for (C2dObject* sprite : m_button->GetSprites())
        EXPECT_EQ(sprite->GetFrame(), 1);
}

// Showing a sprite again puts it at its screen position: the button puts
// it back over itself.
TEST_F(MultiSpriteButtonTest, TheSpritesComeAndGoWithTheButtonAndKeepTheirPlace)
{
    Apply("GFX_sprite_pip;GFX_sprite_pip");
    ASSERT_EQ(m_button->GetSprites().size(), 2u);
    m_button->Hide();
    for (C2dObject* sprite : m_button->GetSprites())
        EXPECT_FALSE(sprite->IsShown());
    m_button->Show();
    for (C2dObject* sprite : m_button->GetSprites())
        EXPECT_TRUE(sprite->IsShown());
    EXPECT_EQ(Translation(0), (CPoint<int>{0, 10}));
    EXPECT_EQ(Translation(1), (CPoint<int>{0, 0}));

    // Sprites given to a hidden button wait for it to show.
    m_button->Hide();
    Apply("GFX_sprite_pip");
    // The two earlier sprites remain and the new one is appended, which is why index 2 is the one
    // to look at.
    ASSERT_EQ(m_button->GetSprites().size(), 3u);
    EXPECT_FALSE(m_button->GetSprites()[2]->IsShown());
}

TEST_F(MultiSpriteButtonTest, EmptyAndUnknownNamesAreSkipped)
{
    Apply("GFX_sprite_pip;;GFX_no_such_sprite");
    EXPECT_EQ(m_button->GetSprites().size(), 1u);

    // A list without the entry gains it and adds nothing.
    CNamedValueList properties;
    m_button->ApplyProperties(properties);
    // ApplyProperties changes the list it is given: looking for the missing entry creates it, so
    // the count goes from 0 to 1.
    EXPECT_EQ(properties.GetCount(), 1);
    EXPECT_EQ(m_button->GetSprites().size(), 1u);
}

} // namespace
