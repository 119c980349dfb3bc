/*
 * Checks the drive lists read from a mount table and the memory figures of the running machine.
 * The table is a fixture, so names and counts are exact, while free space and memory can only be
 * held to bounds.
 */
#include "morvanelib/platform/linuxsysteminformation.h"

#include <gtest/gtest.h>

#include <sys/mman.h>

#include <cstring>

#include "morvanelib/platform/memoryusage.h"
#include "tests/support/fixturepath.h"

namespace {

TEST(LinuxSystemInformationTest, BlockDevicesAreFixedDrivesAndDiscFileSystemsCdRoms)
{
    CLinuxSystemInformation information(FixturePath("/mounts/mounts").c_str());

    ASSERT_EQ(information.GetFixedDriveCount(), 1);
    EXPECT_EQ(information.GetFixedDriveName(0), "/");
    ASSERT_EQ(information.GetCdRomDriveCount(), 1);
    EXPECT_EQ(information.GetCdRomDriveName(0), "/media/cd rom");
    EXPECT_GT(information.GetFreeSpace(0), 0);
}

TEST(LinuxSystemInformationTest, ABadDriveIndexGivesNothing)
{
    CLinuxSystemInformation information(FixturePath("/mounts/mounts").c_str());

    // The fixture has one drive of each kind, so 1 is the first index past the end.
    for (int index : {-1, 1, 5}) {
        EXPECT_EQ(information.GetFixedDriveName(index), "");
        EXPECT_EQ(information.GetCdRomDriveName(index), "");
        EXPECT_EQ(information.GetFreeSpace(index), 0);
    }
}

TEST(LinuxSystemInformationTest, MemoryIsReportedInBytes)
{
    // A table that cannot be found gives no drives, and the memory figures do not depend on it.
    CLinuxSystemInformation information(FixturePath("/mounts/missing").c_str());

    EXPECT_EQ(information.GetFixedDriveCount(), 0);
    EXPECT_GT(information.GetTotalPhysicalMemory(), information.GetAvailablePhysicalMemory());
    EXPECT_GE(information.GetTotalVirtualMemory(), information.GetTotalPhysicalMemory());
    EXPECT_GE(information.GetMemoryLoad(), 0);
    EXPECT_LE(information.GetMemoryLoad(), 100);
}

TEST(MemoryUsageTest, GrowthFollowsTheResidentMemoryBothWays)
{
    constexpr std::size_t kBytes = 32 << 20;
    CMemoryUsage usage;
    usage.Sample();
    // Mapped directly, so that munmap gives the pages back at once, which a heap might not do.
    void* block = mmap(nullptr, kBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(block, MAP_FAILED);
    // Anonymous pages become resident only when written to. The 32 MB must then show as more than
    // 16 MB of growth, which leaves room for other changes in the process.
    std::memset(block, 1, kBytes);
    EXPECT_GT(usage.GetGrowthKB(), 16 * 1024.0f);
    EXPECT_GT(GetUsedMemoryKB(), 32 * 1024.0f);

    // The new base includes the block, so releasing it counts as negative growth.
    usage.Sample();
    munmap(block, kBytes);
    EXPECT_LT(usage.GetGrowthKB(), -16 * 1024.0f);
    EXPECT_LT(usage.GetLastGrowthKB(), -16 * 1024.0f);
}

} // namespace
