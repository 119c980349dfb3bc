#include <gtest/gtest.h>

#include "morvanelib/graphics/namedvaluelist.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/multispritebutton.h"
#include "tests/display/guidisplay.h"
#include "tests/morvanelib/graphics/framecompare.h"
#include "tests/support/fixturepath.h"

namespace
{

void GivePips(TButton* button, const char* sprites)
{
    auto* pips = dynamic_cast<CMultiSpriteButton*>(button);
    ASSERT_NE(pips, nullptr);
    CNamedValueList properties;
    properties.FindOrAdd(CString("sprites")).text = CString(sprites);
    pips->ApplyProperties(properties);
}

// Four pips in two columns on the first round button; three on the
// disabled second, the third alone in the last column, all in its frame.
TEST_F(GuiDisplayTest, AMultiSpriteButtonShowsItsPipsInItsState)
{
    Make();
    m_gui->ReadLayoutFile(CString(FixturePath("/gui/multispritebutton.gui").c_str()));
    m_gui->ForEachType();
    CFixedWindow* window = m_gui->CreateWindow(CString("PipWindow"));
    ASSERT_NE(window, nullptr);
    window->Show();
    GivePips(window->GetButton(CString("pips")), "GFX_sprite_pip;GFX_sprite_pip;GFX_sprite_pip;GFX_sprite_pip");
    TButton* disabled = window->GetButton(CString("disabledPips"));
    GivePips(disabled, "GFX_sprite_pip;GFX_sprite_pip;GFX_sprite_pip");
    disabled->Disable();

    Frame(20, 400);
    Frame(20, 400);
    EXPECT_TRUE(MatchesReference(Draw(), FixturePath("/gui/multispritebutton_640x480.png"), {8, 0.01}));
}

} // namespace
