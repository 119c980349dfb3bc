/*
 * Looks up a file's modification time through an open handle, after resolving the path with
 * FindPathIgnoringCase; on failure the caller's seconds keeps its value.
 */
#include "morvanelib/filetime.h"

#include <sys/stat.h>

#include <cstdio>

#include "morvanelib/filepath.h"
#include "morvanelib/string.h"

bool GetFileModificationTime(const CString& path, std::int64_t& seconds)
{
    if (path.IsEmpty())
        return false;
    std::FILE* file = std::fopen(FindPathIgnoringCase(path).GetCharPtr(), "rb");
    if (!file)
        return false;
    struct stat status{};
    // On Linux fopen can open a directory for reading, so directories are refused here.
    const bool known = ::fstat(::fileno(file), &status) == 0 && !S_ISDIR(status.st_mode);
    std::fclose(file);
    if (known)
        seconds = status.st_mtime;
    return known;
}
