#pragma once

#include <cstddef>

// Asks the processor to bring memory into its caches before it is read, so
// that a pass over objects far larger than the caches waits on memory for
// few of them. Nothing is read: a prefetch changes no result.

constexpr std::size_t kCacheLineBytes = 64;

inline void Prefetch(const void* address)
{
    __builtin_prefetch(address);
}

// Every line of [begin, end), however the range lies across lines.
inline void PrefetchRange(const void* begin, const void* end)
{
    const char* first = static_cast<const char*>(begin);
    const char* last = static_cast<const char*>(end);
    if (first >= last)
        return;
    for (const char* line = first; line < last; line += kCacheLineBytes)
        Prefetch(line);
    Prefetch(last - 1);
}
