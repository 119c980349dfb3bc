#pragma once

#include <vector>

#include "morvanelib/platform/systeminformation.h"

// The drives and memory of this machine. Drives are the mounted file
// systems, listed once when the object is made: those on a block device are
// fixed drives, ISO 9660 and UDF ones CD-ROM drives; network and memory file
// systems are left out. A drive's name is its mount point. A drive index out
// of range gives "" and 0.
class CLinuxSystemInformation : public TSystemInformation
{
public:
    explicit CLinuxSystemInformation(const char* mountsPath = "/proc/mounts");

    CString GetFixedDriveName(int index) override;
    int GetFixedDriveCount() override;
    // Free bytes of the whole file system, the part reserved for root
    // included.
    int64_t GetFreeSpace(int index) override;
    CString GetCdRomDriveName(int index) override;
    int GetCdRomDriveCount() override;
    int64_t GetAvailablePhysicalMemory() override;
    int64_t GetTotalPhysicalMemory() override;
    // Physical memory and swap together.
    int64_t GetAvailableVirtualMemory() override;
    int64_t GetTotalVirtualMemory() override;
    // Percent of physical memory in use.
    int GetMemoryLoad() override;

private:
    std::vector<CString> m_fixedDrives;
    std::vector<CString> m_cdRomDrives;
};
