/*
 * Drives CWidgetLinks, an ordered list of widget and object pairs, through adding, inserting,
 * removing and lookup. A lookup yields the object's first link whose widget is shown, so both the
 * list order and the widgets' shown state decide the answer. The tests change the two
 * independently and read the result through the fixture's Visible. The widgets start out shown.
 */
#include "morvanelib/graphics/widgetlinks.h"

#include <gtest/gtest.h>

#include "morvanelib/graphics/2dobject.h"
#include "tests/morvanelib/gui/guitestwidgets.h"

namespace
{

class WidgetLinksTest : public ::testing::Test
{
protected:
    // The widget the object's first visible link names, or null.
    const CGuiObject* Visible(const C2dObject& object) const
    {
        const CGraphicsObjectLink* link = links.FindVisible(&object);
        return link != nullptr ? link->widget : nullptr;
    }

    CWidgetLinks links;
    C2dObject first;
    C2dObject second;
    CProbeWidget a{nullptr, "a"};
    CProbeWidget b{nullptr, "b"};
    CProbeWidget c{nullptr, "c"};
};

// The hit test takes an object's first link in list order whose widget is
// shown: an insertion in the middle ranks by its place, not by its time.
TEST_F(WidgetLinksTest, AnObjectsLinksAnswerInListOrderWhateverTheOrderOfAdding)
{
    links.AddTail({&a, &first});
    links.AddTail({&a, &second});
    links.AddTail({&b, &first});
    // The list is now a/first, a/second, c/first, b/first. With a hidden c answers, and with c
    // hidden too b does.
    links.InsertAfter({&c, &first}, {&a, &second});
    a.Hide();
    EXPECT_EQ(Visible(first), &c);
    c.Hide();
    EXPECT_EQ(Visible(first), &b);
    a.Show();
    // Takes a/first although a is shown again, which leaves c/first and b/first; c is still
    // hidden, so b answers.
    links.RemoveFirstOf(&first);
    EXPECT_EQ(Visible(first), &b);
    c.Show();
    EXPECT_EQ(Visible(first), &c);
    EXPECT_EQ(links.GetSize(), 3);
}

TEST_F(WidgetLinksTest, AnInsertionInFrontOfAnObjectsFirstLinkRanksFirst)
{
    links.AddTail({&a, &second});
    links.AddTail({&b, &first});
    links.InsertAfter({&c, &first}, {&a, &second});
    EXPECT_EQ(Visible(first), &c);
}

TEST_F(WidgetLinksTest, RemovingTakesTheFirstEqualLinkAndReportsAMissingOne)
{
    links.AddTail({&a, &first});
    links.AddTail({&a, &first});
    EXPECT_TRUE(links.Remove({&a, &first}));
    EXPECT_TRUE(links.Remove({&a, &first}));
    EXPECT_FALSE(links.Remove({&a, &first}));
    EXPECT_EQ(Visible(first), nullptr);
    // The second object has no link here, and the call must cope with that.
    links.RemoveFirstOf(&second);
    EXPECT_EQ(links.GetSize(), 0);
}

TEST_F(WidgetLinksTest, AnInsertionAfterAMissingLinkGoesToTheEnd)
{
    links.AddTail({&a, &first});
    links.InsertAfter({&b, &first}, {&c, &second});
    a.Hide();
    EXPECT_EQ(Visible(first), &b);
    links.RemoveAll();
    EXPECT_EQ(Visible(first), nullptr);
    EXPECT_FALSE(links.Remove({&b, &first}));
}

} // namespace
