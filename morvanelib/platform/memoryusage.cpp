/*
 * Reads the resident page count from /proc/self/statm and reports it in KB, whole or as growth
 * since a baseline.
 */
#include "morvanelib/platform/memoryusage.h"

#include <unistd.h>

#include <fstream>

void CMemoryUsage::Sample()
{
    m_baselineBytes = GetResidentBytes();
}

float CMemoryUsage::GetGrowthKB()
{
    m_latestBytes = GetResidentBytes();
    // Without an earlier Sample the baseline is 0, and the growth is the whole resident size.
    m_lastGrowth = m_latestBytes - m_baselineBytes;
    return GetLastGrowthKB();
}

float CMemoryUsage::GetLastGrowthKB() const
{
    return static_cast<float>(m_lastGrowth) / 1024.0f;
}

float GetUsedMemoryKB()
{
    return static_cast<float>(GetResidentBytes()) / 1024.0f;
}

int64_t GetResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    int64_t totalPages = 0;
    int64_t residentPages = 0;
    if (!(statm >> totalPages >> residentPages))
        return 0;
    return residentPages * static_cast<int64_t>(sysconf(_SC_PAGESIZE));
}
