/*
 * Reads small interface descriptions from text and checks the type objects that come out. CReadGui
 * parses the text, the tests look a type up by name and cast it, then compare its accessors or its
 * Describe output. The list-box tests cover defaults, keys that share one value, and what a child
 * takes from the parent it names. The last test does the same for a 3D type nested in a window,
 * which is looked up through that window.
 */
#include "morvanelib/gui/listboxtype.h"

#include <gtest/gtest.h>

#include "morvanelib/gui/threedguitype.h"
#include "morvanelib/gui/windowtype.h"
#include "morvanelib/tokens/keywordids.h"
#include "tests/morvanelib/gui/guireading.h"

namespace {

TEST(ListBoxTypeTest, StepAndSpacingSetOneValueTheLastReadWins)
{
    const CReadGui read(R"(guitypes = {
        listBoxType = { name = "none" }
        listBoxType = { name = "stepThenSpacing" step = 3 spacing = 5 }
        listBoxType = { name = "spacingThenStep" spacing = 5 step = 3 }
    })");
    struct Case {
        const char* name;
        int step;
    };
    // Both keys write the value GetStep returns: step = 3 then spacing = 5 leaves 5, and the
    // reverse order leaves 3. With neither key the step is 1.
    const Case cases[] = {{"none", 1}, {"stepThenSpacing", 5}, {"spacingThenStep", 3}};
    for (const Case& c : cases)
        EXPECT_EQ(dynamic_cast<CListBoxType*>(read.gui.FindType(c.name))->GetStep(), c.step) << c.name;
}

TEST(ListBoxTypeTest, AccessorsAndFlags)
{
    const CReadGui read(R"(guitypes = {
        listBoxType = { name = "plain" }
        listBoxType = { name = "full" position = { x = 1 y = 2 } size = { x = 300 y = 400 }
            borderSize = { x = 5 y = 6 } offset = { x = 7 y = 8 } background = "bg"
            horizontal = yes allwaystransparent = yes scrollbarType = "bar" priority = 3
            orientation = CENTER dropDown = "drop" heading = "head" membername = "row" parent = "plain" }
    })");
    auto* plain = dynamic_cast<CListBoxType*>(read.gui.FindType("plain"));
    auto* full = dynamic_cast<CListBoxType*>(read.gui.FindType("full"));
    ASSERT_TRUE(plain && full);
    EXPECT_FALSE(plain->IsHorizontal());
    // The accessor has the opposite sense of the key: allwaystransparent = yes makes it false, and
    // leaving the key out makes it true.
    EXPECT_TRUE(plain->IsNotAlwaysTransparent());
    EXPECT_TRUE(full->IsHorizontal());
    EXPECT_FALSE(full->IsNotAlwaysTransparent());
    EXPECT_EQ(full->GetPosition(), (CPoint<int>{1, 2}));
    EXPECT_EQ(*full->GetSize(), (CPoint<int>{300, 400}));
    EXPECT_EQ(*full->GetBorderSize(), (CPoint<int>{5, 6}));
    EXPECT_EQ(*full->GetOffset(), (CPoint<int>{7, 8}));
    EXPECT_EQ(full->GetBackground()->GetString(), "bg");
    EXPECT_EQ(full->GetParentName().GetString(), "plain");
    // Describe writes its own fixed order, not the order of the text read: priority follows
    // borderSize although the source puts scrollbarType before it. The step appears with its
    // default of 1 although the block does not set it.
    EXPECT_EQ(read.Describe("full"),
              "CListBoxType \"full\"\n  orientation = \"CENTER\"\n  parent = \"plain\"\n"
              "  background = \"bg\"\n  dropDown = \"drop\"\n  heading = \"head\"\n"
              "  position = 1 2\n  offset = 7 8\n  size = 300 400\n  borderSize = 5 6\n"
              "  priority = 3\n  step = 1\n  horizontal = yes\n  scrollbarType = \"bar\"\n"
              "  membername = \"row\"\n  allwaystransparent = yes\n");
}

// Only the keys a parent may hand down have a field to ask for.
TEST(ListBoxTypeTest, MemberByKeyword)
{
    // A type built by hand, with nothing read into it, is enough here, since the lookup is about
    // which fields exist and not their values.
    CListBoxType type(nullptr, nullptr);
    EXPECT_EQ(type.GetMemberByKeyword(kKeywordSize), type.GetSize());
    EXPECT_EQ(type.GetMemberByKeyword(kKeywordBorderSize), type.GetBorderSize());
    EXPECT_EQ(type.GetMemberByKeyword(kKeywordBackground), type.GetBackground());
    // These keys must yield a field, though the test does not pin down which one.
    for (int key : {kKeywordPosition, kKeywordParent, kKeywordPriority, kKeywordDropDown,
                    kKeywordHeading, kKeywordOrientation})
        EXPECT_NE(type.GetMemberByKeyword(key), nullptr) << key;
    // A null result means the key has no field to ask for. Offset is among them although GetOffset
    // exists, and so a parent's offset is not handed down.
    for (int key : {kKeywordStep, kKeywordSpacing, kKeywordScrollbarType, kKeywordHorizontal,
                    kKeywordMembername, kKeywordOffset, kKeywordAllwaystransparent, kKeywordName})
        EXPECT_EQ(type.GetMemberByKeyword(key), nullptr) << key;
}

// A child takes from its list-box parent the inheritable keys its own block
// left out, wherever either was read; "step" has no field to ask for and stays.
TEST(ListBoxTypeTest, AChildTakesTheInheritableKeysItLeftOut)
{
    const CReadGui read(R"(guitypes = {
        listBoxType = { name = "child" parent = "base" position = { x = 9 y = 9 } }
        listBoxType = { name = "orphan" parent = "nowhere" }
        iconType = { name = "icon" position = { x = 3 y = 3 } }
        listBoxType = { name = "ofIcon" parent = "icon" }
    }
    guitypes = {
        listBoxType = { name = "base" position = { x = 1 y = 2 } size = { x = 30 y = 40 }
            borderSize = { x = 5 y = 6 } background = "bg" orientation = CENTER step = 4
            heading = "head" offset = { x = 7 y = 8 } }
    })");
    const auto* child = dynamic_cast<CListBoxType*>(read.gui.FindType("child"));
    ASSERT_NE(child, nullptr);
    // The child's own position wins over the 1, 2 of the base.
    EXPECT_EQ(child->GetPosition(), (CPoint<int>{9, 9}));
    EXPECT_EQ(*child->GetSize(), (CPoint<int>{30, 40}));
    EXPECT_EQ(*child->GetBorderSize(), (CPoint<int>{5, 6}));
    EXPECT_EQ(child->GetBackground()->GetString(), "bg");
    // The base sets offset 7, 8 and step 4, but the child keeps its defaults of 0, 0 and 1.
    EXPECT_EQ(*child->GetOffset(), (CPoint<int>{0, 0}));
    EXPECT_EQ(child->GetStep(), 1);
    EXPECT_TRUE(HasLine(read.Describe("child"), "  orientation = \"CENTER\""));
    // Heading has a field to ask for, yet the base's "head" does not arrive. Having a field is
    // therefore not enough for a key to be inherited, as orientation is.
    EXPECT_TRUE(HasLine(read.Describe("child"), "  heading = \"\""));
    // A parent name that matches nothing and one that matches an icon are both tolerated: the type
    // is still created and its size stays at zero.
    for (const char* name : {"orphan", "ofIcon"})
        EXPECT_EQ(*dynamic_cast<CListBoxType*>(read.gui.FindType(name))->GetSize(), (CPoint<int>{0, 0})) << name;
}

TEST(ThreeDGuiTypeTest, KeepsItsOwnOrientationWord)
{
    const CReadGui read(R"(guitypes = { windowType = { name = "w"
        threeDguiType = { name = "bare" }
        threeDguiType = { name = "placed" position = { x = 4 y = 5 } size = { x = 64 y = 32 }
            orientation = CENTRE }
    } })");
    const auto* window = dynamic_cast<CWindowType*>(read.gui.FindType("w"));
    ASSERT_NE(window, nullptr);
    const auto* bare = dynamic_cast<CThreeDGuiType*>(window->FindChildType("bare"));
    const auto* placed = dynamic_cast<CThreeDGuiType*>(window->FindChildType("placed"));
    ASSERT_TRUE(bare && placed);
    EXPECT_EQ(bare->GetPosition(), (CPoint<int>{0, 0}));
    EXPECT_EQ(bare->GetSize(), (CPoint<int>{0, 0}));
    EXPECT_TRUE(bare->GetOrientation().IsEmpty());
    EXPECT_EQ(placed->GetPosition(), (CPoint<int>{4, 5}));
    EXPECT_EQ(placed->GetSize(), (CPoint<int>{64, 32}));
    // The word is kept as it was spelled, so CENTRE is not turned into CENTER.
    EXPECT_EQ(placed->GetOrientation().GetString(), "CENTRE");
}

}  // namespace
