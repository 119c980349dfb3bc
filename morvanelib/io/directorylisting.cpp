/*
 * Lists a directory through opendir and readdir, taking the kind and time of each entry from stat.
 * ReadDirectory collects the entries beside a lower-cased key, sorts them and then drops the keys.
 * SortNewestFirst is a separate pass that a caller may run on the result; being stable, it keeps
 * the name order among equal times.
 */
#include "morvanelib/io/directorylisting.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>

namespace {

bool IsDotEntry(const char* name)
{
    return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

CString Lowered(const CString& text)
{
    CString lowered = text;
    lowered.ToLower();
    return lowered;
}

} // namespace

std::vector<CDirectoryEntry> ReadDirectory(const CString& path)
{
    // Each entry is held with its lower-cased name, the sort key.
    std::vector<std::pair<CString, CDirectoryEntry>> keyed;
    DIR* directory = opendir(path.GetCharPtr());
    if (directory == nullptr)
        return {};
    while (const dirent* found = readdir(directory)) {
        if (IsDotEntry(found->d_name))
            continue;
        const CString name(found->d_name);
        struct stat status{};
        // stat follows symbolic links: a link to a directory is listed as a directory, and a
        // dangling link is left out.
        if (stat((path + CString("/") + name).GetCharPtr(), &status) != 0)
            continue;
        // Widened before the multiplication, so that the product is formed in 64 bits; 2 s and 5
        // ns give 2000000005.
        const int64_t modified =
            static_cast<int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
        keyed.emplace_back(Lowered(name), CDirectoryEntry{name, S_ISDIR(status.st_mode), modified});
    }
    closedir(directory);

    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        if (a.first == b.first)
            return a.second.name < b.second.name;
        return a.first < b.first;
    });
    std::vector<CDirectoryEntry> entries;
    entries.reserve(keyed.size());
    for (auto& [lowered, entry] : keyed)
        entries.push_back(std::move(entry));
    return entries;
}

void SortNewestFirst(std::vector<CDirectoryEntry>& entries)
{
    std::stable_sort(entries.begin(), entries.end(),
                     [](const CDirectoryEntry& a, const CDirectoryEntry& b) {
                         return a.modified > b.modified;
                     });
}
