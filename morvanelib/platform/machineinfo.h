#pragma once

#include <cstdint>

// What the operating system tells of the machine, for the start-up report.

enum class EProcessorArchitecture
{
    kX86,
    kItanium,
    kX64,
    kUnknown,
};

// Bytes of physical memory; 0 when the system does not tell.
std::uint64_t GetTotalPhysicalMemory();
// Processors online; 0 when the system does not tell.
int GetProcessorCount();
EProcessorArchitecture GetProcessorArchitecture();

// The processor's cycle counter (the time-stamp counter on x86); 0 on a
// processor that has none readable.
std::uint64_t ReadCycleCounter();
// The processor clock in MHz: the cycles counted over one second of the
// high-resolution clock, which this busy-waits. Run once, at start-up.
int MeasureCpuSpeed();

// The memory as the report shows it: whole megabytes rounded up to a
// multiple of 16.
int GetReportedMemoryMegabytes(std::uint64_t bytes);
