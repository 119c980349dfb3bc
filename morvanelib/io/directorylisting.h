#pragma once

#include <cstdint>
#include <vector>

#include "morvanelib/core/string.h"

struct CDirectoryEntry
{
    CString name;
    bool directory = false;
    // Last write, in nanoseconds since the epoch.
    int64_t modified = 0;
};

// The entries of a directory but "." and "..", ordered by lower-cased name
// and, among names equal in lower case, by exact name, so that every machine
// lists alike. A missing or unreadable directory gives no entries.
std::vector<CDirectoryEntry> ReadDirectory(const CString& path);

// Newest first; equal times keep their order.
void SortNewestFirst(std::vector<CDirectoryEntry>& entries);
