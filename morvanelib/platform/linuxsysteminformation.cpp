/*
 * Sorts the mount table into CD-ROM and fixed drives once, in the constructor, and answers memory
 * questions from a fresh sysinfo call each time. The drive methods look up the two lists by index,
 * so an index keeps its meaning for the object's life even when file systems are mounted or
 * unmounted later. Failed calls show up as empty names and zeros.
 */
#include "morvanelib/platform/linuxsysteminformation.h"

#include <sys/statvfs.h>
#include <sys/sysinfo.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

bool IsOctalEscape(const std::string& field, std::size_t index)
{
    // Three characters must follow the backslash: at index 0 a field of four characters passes and
    // one of three does not.
    if (field[index] != '\\' || index + 3 >= field.size())
        return false;
    for (std::size_t digit = index + 1; digit <= index + 3; ++digit) {
        if (field[digit] < '0' || field[digit] > '7')
            return false;
    }
    return true;
}

// Mount points write a space, a tab, a line break and a backslash as three
// octal digits after a backslash.
CString DecodeMountPoint(const std::string& field)
{
    std::string decoded;
    for (std::size_t index = 0; index < field.size(); ++index) {
        if (IsOctalEscape(field, index)) {
            decoded.push_back(static_cast<char>(std::stoi(field.substr(index + 1, 3), nullptr, 8)));
            // Together with the loop's own step this passes all four characters of the escape;
            // \040 has just become character 32, a space.
            index += 3;
        } else {
            decoded.push_back(field[index]);
        }
    }
    return CString(decoded.c_str(), static_cast<int>(decoded.size()));
}

bool IsCdRomFileSystem(const std::string& type)
{
    return type == "iso9660" || type == "udf";
}

CString GetDrive(const std::vector<CString>& drives, int index)
{
    if (index < 0 || index >= static_cast<int>(drives.size()))
        return CString();
    return drives[static_cast<std::size_t>(index)];
}

struct sysinfo ReadMemory()
{
    // Zeroed first, so that a failed call yields sizes of 0, which GetMemoryLoad tests for before
    // it divides.
    struct sysinfo memory = {};
    sysinfo(&memory);
    return memory;
}

int64_t ToBytes(unsigned long amount, unsigned int unit)
{
    // Widening both factors first keeps the product in 64 bits where unsigned long has only 32.
    return static_cast<int64_t>(amount) * static_cast<int64_t>(unit);
}

} // namespace

CLinuxSystemInformation::CLinuxSystemInformation(const char* mountsPath)
{
    std::ifstream mounts(mountsPath);
    std::string line;
    while (std::getline(mounts, line)) {
        std::istringstream fields(line);
        std::string device;
        std::string mountPoint;
        std::string type;
        if (!(fields >> device >> mountPoint >> type))
            continue;
        // The type is tested before the device, so a disc mounted from /dev/sr0 counts as a CD-ROM
        // drive and not as a fixed one.
        if (IsCdRomFileSystem(type))
            m_cdRomDrives.push_back(DecodeMountPoint(mountPoint));
        else if (device.rfind("/dev/", 0) == 0)
            m_fixedDrives.push_back(DecodeMountPoint(mountPoint));
    }
}

CString CLinuxSystemInformation::GetFixedDriveName(int index)
{
    return GetDrive(m_fixedDrives, index);
}

int CLinuxSystemInformation::GetFixedDriveCount()
{
    return static_cast<int>(m_fixedDrives.size());
}

int64_t CLinuxSystemInformation::GetFreeSpace(int index)
{
    const CString drive = GetDrive(m_fixedDrives, index);
    struct statvfs space = {};
    if (drive.IsEmpty() || statvfs(drive.GetCharPtr(), &space) != 0)
        return 0;
    // POSIX counts f_bfree in units of f_frsize, which may differ from f_bsize.
    return static_cast<int64_t>(space.f_bfree) * static_cast<int64_t>(space.f_frsize);
}

CString CLinuxSystemInformation::GetCdRomDriveName(int index)
{
    return GetDrive(m_cdRomDrives, index);
}

int CLinuxSystemInformation::GetCdRomDriveCount()
{
    return static_cast<int>(m_cdRomDrives.size());
}

int64_t CLinuxSystemInformation::GetAvailablePhysicalMemory()
{
    const struct sysinfo memory = ReadMemory();
    return ToBytes(memory.freeram + memory.bufferram, memory.mem_unit);
}

int64_t CLinuxSystemInformation::GetTotalPhysicalMemory()
{
    const struct sysinfo memory = ReadMemory();
    return ToBytes(memory.totalram, memory.mem_unit);
}

int64_t CLinuxSystemInformation::GetAvailableVirtualMemory()
{
    const struct sysinfo memory = ReadMemory();
    return ToBytes(memory.freeram + memory.bufferram + memory.freeswap, memory.mem_unit);
}

int64_t CLinuxSystemInformation::GetTotalVirtualMemory()
{
    const struct sysinfo memory = ReadMemory();
    return ToBytes(memory.totalram + memory.totalswap, memory.mem_unit);
}

int CLinuxSystemInformation::GetMemoryLoad()
{
    const int64_t total = GetTotalPhysicalMemory();
    if (total <= 0)
        return 0;
    // The division rounds down, so the load rounds up: 333 available of 1000 gives 100 - 33 = 67.
    return static_cast<int>(100 - GetAvailablePhysicalMemory() * 100 / total);
}
