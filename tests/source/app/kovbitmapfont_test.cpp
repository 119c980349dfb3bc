#include "source/app/kovbitmapfont.h"

#include <gtest/gtest.h>

namespace
{
TEST(KovBitmapFontIcons, FramesCutTheIconAndTheLastEdgeStopsAtThePicture)
{
    // A 64-pixel picture of four frames in a 64-wide texture.
    const CKovBitmapFont::CIcon icon{-1, 4, 1.0f, 1.0f, 16, 16};
    const CKovBitmapFont::CQuad third = CKovBitmapFont::MakeIconQuad(icon, 100.0f, 50.0f, 3);
    EXPECT_FLOAT_EQ(third[0].u, 0.75f);
    EXPECT_FLOAT_EQ(third[2].u, 1.0f);
    const CKovBitmapFont::CQuad fourth = CKovBitmapFont::MakeIconQuad(icon, 100.0f, 50.0f, 4);
    EXPECT_FLOAT_EQ(fourth[0].u, 1.0f);
    EXPECT_FLOAT_EQ(fourth[2].u, 1.0f);
    // Corners: the pen, then down the height and across one frame.
    EXPECT_FLOAT_EQ(third[0].x, 100.0f);
    EXPECT_FLOAT_EQ(third[1].y, 34.0f);
    EXPECT_FLOAT_EQ(third[2].x, 116.0f);
    EXPECT_FLOAT_EQ(third[1].v, 1.0f);
}

TEST(KovBitmapFontIcons, AFlagShowsOneCellOfTheAtlas)
{
    const CKovBitmapFont::CQuad flag = CKovBitmapFont::MakeFlagQuad(10.0f, 40.0f, {0.25f, 0.5f}, {4, 8});
    EXPECT_FLOAT_EQ(flag[0].u, 0.25f);
    EXPECT_FLOAT_EQ(flag[0].v, 0.5f);
    EXPECT_FLOAT_EQ(flag[2].u, 0.5f);
    EXPECT_FLOAT_EQ(flag[2].v, 0.625f);
    EXPECT_FLOAT_EQ(flag[0].y, 37.0f);
    EXPECT_FLOAT_EQ(flag[1].y, 26.0f);
    EXPECT_FLOAT_EQ(flag[2].x, 33.0f);
}
} // namespace
