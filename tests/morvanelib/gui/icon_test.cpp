/*
 * Drives an icon built from a layout type and checks its place, frame, visibility, colour and
 * clicks. The fixture creates and shows one icon, and the tests then change it through CIcon and
 * look at the 2D object that draws it. Several tests swap the sprite, because state, layer, scale,
 * visibility and click catching have to survive a new picture. Pointer tests move and press at
 * screen coordinates, so they depend on where the fixture places the icon.
 */
#include "morvanelib/gui/icon.h"

#include <gtest/gtest.h>

#include "morvanelib/graphics/2dobject.h"
#include "tests/morvanelib/gui/buttonfixture.h"

namespace
{

// A two-frame icon of 24 x 24, placed 10 right of and 20 below the centre.
class IconTest : public ButtonFixture
{
protected:
    IconTest()
    {
        Load(R"(iconType = { name = "icon" spriteType = "GFX_two_frame_icon" position = { x = 10 y = 20 }
                             orientation = CENTER frame = 2 })");
        m_icon = m_gui->CreateIcon("icon", nullptr);
        m_icon->Show();
    }

    // Asks the icon anew at each call, so that a check after SetSprite looks at the object the
    // icon draws with now.
    C2dObject* Object() const { return dynamic_cast<C2dObject*>(m_icon->GetGraphicalObject()); }

    CIcon* m_icon = nullptr;
};

TEST_F(IconTest, TheIconIsPlacedByOrientationWithTheTypesFrameAsLayer)
{
    ASSERT_NE(Object(), nullptr);
    // The centre is (512, 384), and the type's position is added to it: 512 + 10 = 522 and 384 +
    // 20 = 404.
    EXPECT_EQ(Object()->GetPosition(), (CPoint<int>{522, 404}));
    // The type's frame = 2 ends up as the layer; the picture starts on frame 1 regardless.
    EXPECT_EQ(m_icon->GetLayer(), 2);
    // SetPosition takes the final coordinates. Neither the orientation nor the type's offset is
    // added again.
    m_icon->SetPosition(3, 4);
    EXPECT_EQ(Object()->GetPosition(), (CPoint<int>{3, 4}));
}

TEST_F(IconTest, TheStateShowsTheFrameAfterIt)
{
    EXPECT_EQ(Object()->GetFrame(), 1);
    // Frames count from 1 and states from 0, so state 2 shows frame 3.
    m_icon->SetState(2);
    EXPECT_EQ(Object()->GetFrame(), 3);
    EXPECT_EQ(m_icon->GetState(), 2);
    // An unknown sprite is refused with false, and the state set before still holds for the next
    // picture.
    EXPECT_FALSE(m_icon->SetSprite("GFX_no_such_sprite"));
    EXPECT_TRUE(m_icon->SetSprite("GFX_round_button"));
    EXPECT_EQ(Object()->GetFrame(), 3) << "a new picture keeps the state";
    EXPECT_EQ(m_icon->GetLayer(), 2);
    m_icon->SetState(CButton::kStateUp);
    ASSERT_TRUE(m_icon->SetSprite("GFX_two_frame_icon"));
    EXPECT_EQ(Object()->GetFrame(), 1) << "frame 0 would wrap to the last picture";
}

// A shown icon shows its new picture at once; a hidden one keeps it hidden
// until shown.
TEST_F(IconTest, ANewPictureIsShownWhereTheOldOneWas)
{
    ASSERT_TRUE(m_icon->SetSprite("GFX_round_button"));
    EXPECT_TRUE(Object()->IsShown());
    m_icon->Hide();
    ASSERT_TRUE(m_icon->SetSprite("GFX_two_frame_icon"));
    EXPECT_FALSE(Object()->IsShown());
    m_icon->Show();
    EXPECT_TRUE(Object()->IsShown());
}

TEST_F(IconTest, ANewPictureKeepsTheScaleOfTheLayout)
{
    // This layout is loaded on top of the fixture's, so the small icon is a second one. Losing the
    // scale on a swap would bring the object back to the default of 1.
    Load(R"(iconType = { name = "small_icon" spriteType = "GFX_two_frame_icon" scale = 0.375 })");
    CIcon* icon = m_gui->CreateIcon("small_icon", nullptr);
    ASSERT_NE(icon, nullptr);
    ASSERT_TRUE(icon->SetSprite("GFX_round_button"));
    const auto* object = dynamic_cast<const C2dObject*>(icon->GetGraphicalObject());
    ASSERT_NE(object, nullptr);
    EXPECT_FLOAT_EQ(object->GetScale(), 0.375f);
}

TEST_F(IconTest, AForceHiddenIconStaysHiddenUntilReleasedAndShown)
{
    m_icon->ForceHide();
    m_icon->Show();
    EXPECT_FALSE(m_icon->IsVisible());
    EXPECT_FALSE(Object()->IsShown());
    // Releasing lifts the block but does not make up for the Show that was ignored meanwhile, so
    // the icon needs another Show.
    m_icon->ReleaseForceHide();
    EXPECT_FALSE(m_icon->IsVisible());
    m_icon->Show();
    EXPECT_TRUE(m_icon->IsVisible());
    EXPECT_TRUE(Object()->IsShown());
}

TEST_F(IconTest, AColouredIconLightsUpWhiteUnderThePointer)
{
    const CColor red(1.0f, 0.0f, 0.0f, 1.0f);
    m_icon->SetColor(red);
    // The point is 3 right of and 6 below the icon's position (522, 404), inside its 24 x 24
    // picture.
    MoveTo(525, 410);
    EXPECT_TRUE(m_icon->IsHighlighted());
    EXPECT_TRUE(Object()->GetColor().IsWhite());
    MoveTo(0, 0);
    EXPECT_FALSE(m_icon->IsHighlighted());
    // The icon's own colour comes back once the pointer has left, so the white is temporary and
    // does not overwrite it.
    EXPECT_EQ(Object()->GetColor().ToARGB(), red.ToARGB());
}

TEST_F(IconTest, AnIconIsClickedAsAButton)
{
    CButtonLog log;
    m_icon->AddObserver(&log);
    MoveTo(525, 410);
    Press();
    Release();
    // The exact order is checked: one click reports Pressed twice, and both click calls come
    // before Released.
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"Pressed", "Pressed", "Clicked", "ButtonClicked", "Released"}));
}

// Far from its picture, the icon takes the click only while it catches all
// and is shown; a new picture keeps catching.
TEST_F(IconTest, ACatchAllIconTakesAClickAnywhereWhileShown)
{
    CButtonLog log;
    m_icon->AddObserver(&log);
    // Tells whether the observer heard anything of a click at (5, 5). Take also empties the log,
    // so one click's calls do not count for the next.
    const auto clickFarAway = [this, &log] {
        MoveTo(5, 5);
        Press();
        Release();
        return !log.Take().empty();
    };
    EXPECT_FALSE(clickFarAway());
    m_icon->SetCatchAll(true);
    EXPECT_TRUE(clickFarAway());
    ASSERT_TRUE(m_icon->SetSprite("GFX_round_button"));
    EXPECT_TRUE(clickFarAway()) << "a new picture";
    m_icon->Hide();
    EXPECT_FALSE(clickFarAway()) << "hidden";
    m_icon->Show();
    // The icon is shown again here, so the flag alone decides that the last click is missed.
    m_icon->SetCatchAll(false);
    EXPECT_FALSE(clickFarAway());
    m_icon->RemoveObserver(&log);
}

} // namespace
