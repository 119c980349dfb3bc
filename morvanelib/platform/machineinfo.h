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

// The memory as the report shows it: whole megabytes rounded up to a
// multiple of 16.
int GetReportedMemoryMegabytes(std::uint64_t bytes);
