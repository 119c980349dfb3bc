#pragma once

#include <cstdint>

#include "morvanelib/core/string.h"

// Drives and memory of the machine; drives of each kind are numbered from 0.
class TSystemInformation
{
public:
    virtual ~TSystemInformation() = default;
    virtual CString GetFixedDriveName(int index) = 0;
    virtual int GetFixedDriveCount() = 0;
    virtual int64_t GetFreeSpace(int index) = 0;
    virtual CString GetCdRomDriveName(int index) = 0;
    virtual int GetCdRomDriveCount() = 0;
    virtual int64_t GetAvailablePhysicalMemory() = 0;
    virtual int64_t GetTotalPhysicalMemory() = 0;
    virtual int64_t GetAvailableVirtualMemory() = 0;
    virtual int64_t GetTotalVirtualMemory() = 0;
    virtual int GetMemoryLoad() = 0;
};

class CNullSystemInformation : public TSystemInformation
{
public:
    CString GetFixedDriveName(int) override { return CString(); }
    int GetFixedDriveCount() override { return 0; }
    int64_t GetFreeSpace(int) override { return 0; }
    CString GetCdRomDriveName(int) override { return CString(); }
    int GetCdRomDriveCount() override { return 0; }
    int64_t GetAvailablePhysicalMemory() override { return 0; }
    int64_t GetTotalPhysicalMemory() override { return 0; }
    int64_t GetAvailableVirtualMemory() override { return 0; }
    int64_t GetTotalVirtualMemory() override { return 0; }
    int GetMemoryLoad() override { return 0; }
};

// The one null system information, shared by every platform without a real
// one, so that a caller may keep it; never deleted.
inline TSystemInformation* GetNullSystemInformation()
{
    static CNullSystemInformation information;
    return &information;
}
