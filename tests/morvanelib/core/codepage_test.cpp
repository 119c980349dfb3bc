/*
 * Checks that UTF-8 text becomes single Windows-1252 bytes, and that characters missing from that
 * page and broken sequences vanish without a substitute.
 */
#include "morvanelib/core/codepage.h"

#include <gtest/gtest.h>

namespace {

TEST(CodePageTest, KeepsWhatTheCodePageHasAndDropsTheRest)
{
    EXPECT_EQ(Utf8ToWindows1252("abc"), "abc");
    EXPECT_EQ(Utf8ToWindows1252("\xC3\xA4\xC3\x9F"), "\xE4\xDF");
    EXPECT_EQ(Utf8ToWindows1252("\xE2\x82\xAC\xC5\x93\xE2\x84\xA2"), "\x80\x9C\x99");
    EXPECT_EQ(Utf8ToWindows1252("a\xD0\x96z"), "az");
    EXPECT_EQ(Utf8ToWindows1252("\xF0\x9F\x98\x80!"), "!");
}

TEST(CodePageTest, MalformedBytesAreLeftOut)
{
    // The literal is split because b is a hex digit and would otherwise join the \xFF escape.
    EXPECT_EQ(Utf8ToWindows1252("a\xFF" "b"), "ab");
    EXPECT_EQ(Utf8ToWindows1252("a\xC3"), "a");
    EXPECT_EQ(Utf8ToWindows1252("\xC3z"), "z");
}

} // namespace
