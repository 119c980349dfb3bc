/*
 * Compares modification times to decide whether one file is out of date against others.
 * IsStaleAgainst asks GetFileModificationTime for the reference first, then for the listed files.
 */
#include "morvanelib/io/filetime.h"

#include <sys/stat.h>

#include <cstdio>

#include "morvanelib/core/string.h"
#include "morvanelib/io/filepath.h"

bool GetFileModificationTime(const CString& path, std::int64_t& seconds)
{
    if (path.IsEmpty())
        return false;
    std::FILE* file = std::fopen(FindPathIgnoringCase(path).GetCharPtr(), "rb");
    if (!file)
        return false;
    struct stat status{};
    // Linux lets fopen open a directory for reading, so directories are refused here; seconds is
    // then left unchanged.
    const bool known = ::fstat(::fileno(file), &status) == 0 && !S_ISDIR(status.st_mode);
    std::fclose(file);
    if (known)
        seconds = status.st_mtime;
    return known;
}

bool IsStaleAgainst(const CString& reference, const std::vector<CString>& files)
{
    std::int64_t referenceTime = 0;
    if (!GetFileModificationTime(reference, referenceTime))
        return true;
    for (const CString& path : files) {
        std::int64_t fileTime = 0;
        if (!GetFileModificationTime(path, fileTime) || fileTime > referenceTime)
            return true;
    }
    return false;
}
