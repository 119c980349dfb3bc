#pragma once

#include <cstdint>

// How much the process's resident memory grew since a baseline: the
// start-up and the loaders log what each step took.
class CMemoryUsage
{
public:
    // Takes the baseline.
    void Sample();
    // Samples again and keeps the growth since the baseline, which is
    // negative when the process shrank.
    float GetGrowthKB();
    float GetLastGrowthKB() const;

private:
    int64_t m_baselineBytes = 0;
    int64_t m_latestBytes = 0;
    int64_t m_lastGrowth = 0;
};

// The process's resident memory now, in KB.
float GetUsedMemoryKB();
// In bytes; 0 when it cannot be read.
int64_t GetResidentBytes();
