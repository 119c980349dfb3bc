/*
 * Checks how types take settings from the parent they name, once CReadGui has read a layout and
 * run the resolving pass. The layouts cover windows, buttons, scrollbars and types nested in a
 * window, and the results are read back through getters. What counts as unset differs by setting:
 * a point with a zero coordinate, an empty string or a horizontal of -10. Broken chains are
 * checked through the error lines they log as well as through the settings that still arrive.
 */
#include <gtest/gtest.h>

#include "morvanelib/gui/buttontype.h"
#include "morvanelib/gui/scrollbartype.h"
#include "morvanelib/gui/textboxtype.h"
#include "morvanelib/gui/windowtype.h"
#include "morvanelib/log/logchanneltable.h"
#include "tests/morvanelib/gui/guireading.h"
#include "tests/morvanelib/log/logrecorder.h"

namespace
{

// Looks up a top-level type as kind T. The cast gives null both for an unknown name and for a type
// of another kind, so the failure message carries the name to tell which lookup went wrong.
template <class T>
const T& TypeOf(const CReadGui& read, const char* name)
{
    const auto* type = dynamic_cast<const T*>(read.gui.FindType(CString(name)));
    EXPECT_NE(type, nullptr) << name;
    return *type;
}

// A single zero coordinate leaves the whole point unset.
TEST(GuiResolveTest, AWindowTakesFromItsChainWhatIsUnset)
{
    const CReadGui read(R"(guitypes = {
        windowType = { name = "A" parent = "B" position = { x = 10 y = 0 } size = { x = 3 y = 4 } }
        windowType = { name = "B" parent = "C" position = { x = 5 y = 7 } size = { x = 8 y = 9 } }
        windowType = { name = "C" background = "back" }
    })");
    // A's position 10 0 counts as unset and is replaced whole by B's 5 7, not mixed into 10 7. Its
    // size 3 4 has no zero and stays. The background passes through B, which has none, from C at
    // the end of the chain.
    const auto& a = TypeOf<CWindowType>(read, "A");
    EXPECT_EQ(a.GetPosition(), (CPoint<int>{5, 7}));
    EXPECT_EQ(a.GetSize(), (CPoint<int>{3, 4}));
    EXPECT_EQ(a.GetBackground().GetString(), "back");
}

TEST(GuiResolveTest, ChainsThatComeBackOrBreakEndAndAreLogged)
{
    // The recorder has to exist before the layout is read, because the errors are logged while the
    // CReadGui constructor resolves the types.
    CLogRecorder log;
    const CReadGui read(R"(guitypes = {
        windowType = { name = "A" parent = "B" }
        windowType = { name = "B" parent = "C" }
        windowType = { name = "C" parent = "B" background = "fromC" }
        windowType = { name = "Lost" parent = "nowhere" }
        windowType = { name = "Odd" parent = "button" }
        guiButtonType = { name = "button" }
    })");
    // The chain runs A, B, C and then back to B. It ends there, but what C sets has still reached
    // A.
    EXPECT_EQ(TypeOf<CWindowType>(read, "A").GetBackground().GetString(), "fromC");
    const auto lines = log.GetLines(LOG_ERROR);
    // Searches for a part of a line, so whatever the log puts before or after the message does not
    // matter.
    const auto logged = [&](const std::string& part) {
        for (const std::string& line : lines)
        {
            if (line.find(part) != std::string::npos)
                return true;
        }
        return false;
    };
    // The message names the type whose chain was followed and the parent at which it closes: B was
    // already passed on the way from A.
    EXPECT_TRUE(logged("GUI type A (): parent B comes back to a type of the chain"));
    EXPECT_TRUE(logged("GUI type Lost (): parent nowhere names no type"));
    EXPECT_TRUE(logged("GUI type Odd (): parent button is a type of another kind"));
}

TEST(GuiResolveTest, ButtonsWithAParentTakeTheTooltipDefaults)
{
    // The base has no tooltip texts, so what "child" shows for them is filled in by resolving and
    // not inherited. Having a parent is what brings the defaults in: "alone" keeps empty texts,
    // and "told" keeps the text it sets itself.
    const CReadGui read(R"(guitypes = {
        guiButtonType = { name = "child" parent = "base" orientation = CENTER }
        guiButtonType = { name = "base" quadTextureSprite = "GFX_base" }
        guiButtonType = { name = "alone" }
        guiButtonType = { name = "told" parent = "base" tooltipText = "TIP" }
    })");
    const auto& child = TypeOf<CButtonType>(read, "child");
    EXPECT_EQ(child.GetQuadTextureSprite().GetString(), "GFX_base");
    EXPECT_EQ(child.GetTooltipTextKey().GetString(), "Please add Text");
    EXPECT_EQ(child.GetDelayedTooltipTextKey().GetString(), "Please add Text To the delayTooltip");
    // CENTER is orientation number 4. The child sets it itself, so the parent's orientation does
    // not replace it.
    EXPECT_EQ(child.GetOrientationNumber(), 4);
    const auto& alone = TypeOf<CButtonType>(read, "alone");
    EXPECT_EQ(alone.GetTooltipTextKey().GetString(), "");
    EXPECT_EQ(alone.GetDelayedTooltipTextKey().GetString(), "");
    EXPECT_EQ(TypeOf<CButtonType>(read, "told").GetTooltipTextKey().GetString(), "TIP");
}

TEST(GuiResolveTest, AScrollbarTakesItsDirectionOnlyWhenItHasNone)
{
    const CReadGui read(R"(guitypes = {
        scrollbarType = { name = "base" horizontal = 1 size = { x = 5 y = 5 } }
        scrollbarType = { name = "open" parent = "base" horizontal = -10 }
        scrollbarType = { name = "vertical" parent = "base" horizontal = 0 }
    })");
    // Only -10 stands for no direction. A 0 is a direction of its own, so "vertical" keeps it
    // although its parent has 1; treating 0 as unset, as for points, would turn that scrollbar
    // round.
    EXPECT_EQ(TypeOf<CScrollbarType>(read, "open").GetHorizontal(), 1);
    EXPECT_EQ(TypeOf<CScrollbarType>(read, "vertical").GetHorizontal(), 0);
}

// A nested type's parent names a sibling, not a top-level type.
TEST(GuiResolveTest, NestedTypesResolveAmongTheirSiblings)
{
    const CReadGui read(R"(guitypes = {
        guiButtonType = { name = "top" quadTextureSprite = "GFX_top" }
        windowType = { name = "w"
            guiButtonType = { name = "sibling" quadTextureSprite = "GFX_sibling" }
            guiButtonType = { name = "fromSibling" parent = "sibling" }
            guiButtonType = { name = "fromTop" parent = "top" }
        }
        textBoxType = { name = "box" orientation = LOWER_RIGHT }
    })");
    // The nested buttons are asked from the window, because FindChildType searches its children.
    const auto& window = TypeOf<CWindowType>(read, "w");
    const auto* fromSibling = dynamic_cast<const CButtonType*>(window.FindChildType("fromSibling"));
    const auto* fromTop = dynamic_cast<const CButtonType*>(window.FindChildType("fromTop"));
    ASSERT_TRUE(fromSibling && fromTop);
    EXPECT_EQ(fromSibling->GetQuadTextureSprite().GetString(), "GFX_sibling");
    // A type called "top" does exist, but outside the window, so the nested button gets no sprite
    // from it.
    EXPECT_EQ(fromTop->GetQuadTextureSprite().GetString(), "");
    // LOWER_RIGHT is orientation number 3; the text box has no parent, so this is the value as
    // read.
    EXPECT_EQ(TypeOf<CTextBoxType>(read, "box").GetOrientationNumber(), 3);
}

} // namespace
