#include <gtest/gtest.h>

#include "source/views/rightclickmenu.h"

namespace
{

// A menu of a first row 150 wide and five rows of 20 on a 1024 x 768
// screen.
TEST(RightClickMenuTest, TheMenuOpensLeftOrUpWhereItWouldNotFit)
{
    const CPoint<int> size{150, 100};
    const CPoint<int> screen{1024, 768};
    EXPECT_EQ(CRightClickMenu::Place({1000, 700}, size, screen), (CPoint<int>{840, 590}));
    EXPECT_EQ(CRightClickMenu::Place({875, 669}, size, screen), (CPoint<int>{715, 559}));
    EXPECT_EQ(CRightClickMenu::Place({874, 668}, size, screen), (CPoint<int>{874, 668}));
}

} // namespace
