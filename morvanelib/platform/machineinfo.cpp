/*
 * Asks the system for the memory size, processor count and architecture, and times the cycle
 * counter against a steady clock. The functions keep no state between calls, and a failed query
 * gives 0 or kUnknown.
 */
#include "morvanelib/platform/machineinfo.h"

#include <chrono>
#include <cstring>
#include <sys/utsname.h>
#include <unistd.h>
#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

std::uint64_t GetTotalPhysicalMemory()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0)
        return 0;
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
}

int GetProcessorCount()
{
    const long count = sysconf(_SC_NPROCESSORS_ONLN);
    return count > 0 ? static_cast<int>(count) : 0;
}

EProcessorArchitecture GetProcessorArchitecture()
{
    utsname names{};
    if (uname(&names) != 0)
        return EProcessorArchitecture::kUnknown;
    const char* machine = names.machine;
    if (std::strcmp(machine, "x86_64") == 0)
        return EProcessorArchitecture::kX64;
    if (std::strcmp(machine, "ia64") == 0)
        return EProcessorArchitecture::kItanium;
    // Accepts i386, i486, i586 and i686 alike, as the third-from-last character is not checked.
    if (std::strlen(machine) == 4 && machine[0] == 'i' && std::strcmp(machine + 2, "86") == 0)
        return EProcessorArchitecture::kX86;
    return EProcessorArchitecture::kUnknown;
}

int GetReportedMemoryMegabytes(std::uint64_t bytes)
{
    const std::uint64_t megabytes = bytes >> 20;
    // Adding 15 before the integer division rounds up: 1000 gives 1015 / 16 = 63, and 63 * 16 =
    // 1008.
    return static_cast<int>((megabytes + 15) / 16 * 16);
}

std::uint64_t ReadCycleCounter()
{
#if defined(__x86_64__) || defined(__i386__)
    return __rdtsc();
#else
    return 0;
#endif
}

int MeasureCpuSpeed()
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point target = Clock::now() + std::chrono::seconds(1);
    const std::uint64_t start = ReadCycleCounter();
    while (Clock::now() <= target)
    {
    }
    const auto cycles = static_cast<std::int64_t>(ReadCycleCounter() - start);
    // One second's worth of cycles divided by a million is MHz: 3,000,000,000 cycles give 3000.
    return static_cast<int>(cycles / 1000000);
}
