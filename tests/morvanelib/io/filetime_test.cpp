/*
 * Checks that a file's modification time comes back in seconds since 1970, and that names which
 * lead to no file are refused.
 */
#include "morvanelib/io/filetime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "morvanelib/core/string.h"
#include "tests/morvanelib/io/tempdirectory.h"

namespace {

TEST(FileTimeTest, GivesTheModificationTimeOfFilesThatCanBeRead)
{
    CTempDirectory directory;
    const std::string path = directory / "Data.txt";
    WriteFileBytes(path, "x");
    // The file clock may count from another starting point than the system clock, so the time is
    // converted before it is set.
    const auto time = std::chrono::file_clock::from_sys(
        std::chrono::sys_seconds(std::chrono::seconds(1700000000)));
    std::filesystem::last_write_time(path, time);
    std::int64_t seconds = 0;
    ASSERT_TRUE(GetFileModificationTime(CString(path.c_str()), seconds));
    EXPECT_EQ(seconds, 1700000000);
    // Names match without regard to letter case, as every data file lookup.
    EXPECT_TRUE(GetFileModificationTime(CString((directory / "data.txt").c_str()), seconds));
    EXPECT_FALSE(GetFileModificationTime(CString((directory / "missing.txt").c_str()), seconds));
    // This is the directory itself: it exists, but it is not a file.
    EXPECT_FALSE(GetFileModificationTime(CString((directory / "").c_str()), seconds));
    EXPECT_FALSE(GetFileModificationTime(CString(), seconds));
}

}  // namespace
