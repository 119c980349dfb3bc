/*
 * Reads small layout texts through CReadGui and checks what radio and scrollbar groups, scrollbars
 * and layouts keep from them. The CReadGui constructor has already parsed the text and resolved
 * parents, so the tests see finished types and look them up by name in its manager. Some checks go
 * through getters after a dynamic_cast to the expected kind, others compare the text that Describe
 * prints, where the order and spelling of the settings count too.
 */
#include "morvanelib/gui/guigrouptype.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/gui/buttontype.h"
#include "morvanelib/gui/layouttype.h"
#include "morvanelib/gui/positiontype.h"
#include "morvanelib/gui/scrollbartype.h"
#include "tests/morvanelib/gui/guireading.h"

namespace {

// The type must be a group: a cast to a reference throws std::bad_cast for another kind instead of
// giving null. Callers therefore assert the pointer first.
std::vector<std::string> Members(const CGuiType* type)
{
    return Names(dynamic_cast<const CGuiGroupType&>(*type).GetMemberNames());
}

TEST(GuiGroupTypeTest, MembersKeepFileOrderAndEmptyNamesAddNone)
{
    // The member names come from the radioButton keys, while the nested types are looked up
    // separately. So "two" is a member name without a type behind it, and the empty name between
    // them leaves no gap in the list.
    const CReadGui read(R"(guitypes = {
        radioButtonGroupType = { name = "radio" parent = "base" priority = 65539
            radioButton = "one" radioButton = "" radioButton = "two"
            guiButtonType = { name = "one" quadTextureSprite = "GFX_check" }
        }
        scrollbargroupType = { name = "sliders" radioScrollbar = "a" radioScrollbar = "b"
            scrollbarType = { name = "a" maxValue = 10 }
            guiButtonType = { name = "stray" }
        }
    })");
    EXPECT_TRUE(read.reader->IsOk()) << read.reader->GetErrorText().GetString();
    const auto* radio = dynamic_cast<const CGuiGroupType*>(read.gui.FindType("radio"));
    ASSERT_NE(radio, nullptr);
    EXPECT_EQ(Members(radio), (std::vector<std::string>{"one", "two"}));
    EXPECT_NE(dynamic_cast<const CButtonType*>(radio->FindMemberType("one")), nullptr);
    EXPECT_EQ(radio->FindMemberType("two"), nullptr);
    // 65539 is 65536 + 3, so its low 16 bits are 3.
    EXPECT_TRUE(HasLine(read.Describe("radio"), "  priority = 3")) << "only 16 bits are kept";
    EXPECT_EQ(radio->GetParentName().GetString(), "base");

    const auto* sliders = dynamic_cast<const CGuiGroupType*>(read.gui.FindType("sliders"));
    ASSERT_NE(sliders, nullptr);
    EXPECT_EQ(Members(sliders), (std::vector<std::string>{"a", "b"}));
    EXPECT_NE(dynamic_cast<const CScrollbarType*>(sliders->FindMemberType("a")), nullptr);
    // The stray button is neither named by a radioScrollbar key nor a scrollbar, and the lookup
    // gives null for it.
    EXPECT_EQ(sliders->FindMemberType("stray"), nullptr);
}

TEST(ScrollbarTypeTest, KeysDefaultsAndPartButtons)
{
    const CReadGui read(R"(guitypes = {
        scrollbarType = { name = "plain" }
        scrollbarType = { name = "slider" parent = "plain" horizontal = -10 lockable = yes drag = no
            leftButton = "left" rightButton = "right" slider = "knob" track = "track"
            minValue = 1 maxValue = 100 stepSize = 0.5 startValue = 50 priority = 2
            position = { x = 1 y = 2 } size = { x = 200 y = 20 } borderSize = { x = 3 y = 4 }
            guiButtonType = { name = "knob" }
            iconType = { name = "not a part" }
        }
    })");
    // The whole dump is compared, so a new setting or a changed order breaks this check. Dragging
    // is the one setting here that is on by default.
    EXPECT_EQ(read.Describe("plain"),
              "CScrollbarType \"plain\"\n  parent = \"\"\n  position = 0 0\n  size = 0 0\n"
              "  borderSize = 0 0\n  leftButton = \"\"\n  rightButton = \"\"\n  slider = \"\"\n"
              "  track = \"\"\n  priority = 0\n  maxValue = 0\n  minValue = 0\n  stepSize = 0\n"
              "  startValue = 0\n  horizontal = 0\n  lockable = no\n  drag = yes\n");
    const auto* slider = dynamic_cast<const CScrollbarType*>(read.gui.FindType("slider"));
    ASSERT_NE(slider, nullptr);
    // Its -10 took the parent's direction.
    EXPECT_EQ(slider->GetHorizontal(), 0);
    // Parts are the nested buttons, found by their own name. The nested icon is read without
    // becoming a part.
    ASSERT_NE(slider->FindPartType("knob"), nullptr);
    EXPECT_TRUE(slider->FindPartType("knob")->GetSourceFile().IsEmpty());
    EXPECT_EQ(slider->FindPartType("not a part"), nullptr);
    const std::string text = read.Describe("slider");
    // The nested button is dumped after the scrollbar's own settings, indented by two spaces.
    EXPECT_NE(text.find("  minValue = 1\n  stepSize = 0.5\n  startValue = 50\n  horizontal = 0\n"
                        "  lockable = yes\n  drag = no\n  CButtonType \"knob\"\n"),
              std::string::npos)
        << text;
}

TEST(LayoutTypeTest, PositionsAreFiledInTheLayout)
{
    const CReadGui read(R"(guitypes = {
        layout = { name = "hud"
            positionType = { name = "topLeft" position = { x = 5 y = 6 } }
            positionType = { name = "origin" }
        }
        positionType = { name = "alone" position = { x = 1 y = 1 } }
    })");
    const auto* layout = dynamic_cast<const CLayoutType*>(read.gui.FindType("hud"));
    ASSERT_NE(layout, nullptr);
    // The lookup ignores case: the layout spells the name "topLeft".
    const auto* topLeft = dynamic_cast<const CPositionType*>(layout->FindPosition("TOPLEFT"));
    ASSERT_NE(topLeft, nullptr);
    EXPECT_EQ(topLeft->GetPosition(), (CPoint<int>{5, 6}));
    EXPECT_NE(layout->FindPosition("origin"), nullptr);
    // A position inside a layout is reachable through that layout and not as a top-level type; one
    // outside, such as "alone", is a type of its own.
    EXPECT_EQ(read.gui.FindType("topLeft"), nullptr);
    EXPECT_NE(dynamic_cast<const CPositionType*>(read.gui.FindType("alone")), nullptr);
}

}  // namespace
