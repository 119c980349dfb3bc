#include "morvanelib/io/filepath.h"

#include <dirent.h>

#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

CString Lower(CString text)
{
    text.ToLower();
    return text;
}

// Of several names that differ only in case, the least by byte order, so that
// the choice does not depend on the order of the directory listing. Empty
// when none matches. Lowering keeps a name's length, so only names as long
// as the one wanted are compared.
CString FindEntryIgnoringCase(const fs::path& directory, const CString& name)
{
    const CString wanted = Lower(name);
    CString best;
    DIR* listing = opendir(directory.c_str());
    if (listing == nullptr)
        return best;
    while (const dirent* entry = readdir(listing)) {
        if (std::strlen(entry->d_name) != static_cast<std::size_t>(wanted.GetLength()))
            continue;
        const CString candidate(entry->d_name);
        if (Lower(candidate) == wanted && (best.IsEmpty() || candidate < best))
            best = candidate;
    }
    closedir(listing);
    return best;
}

} // namespace

CString ToSystemPath(const CString& path)
{
    CString converted = path;
    converted.ReplaceChar('\\', '/');
    return converted;
}

CString FindPathIgnoringCase(const CString& path)
{
    const CString converted = ToSystemPath(path);
    std::error_code error;
    if (converted.IsEmpty() || fs::exists(converted.GetString(), error))
        return converted;
    fs::path resolved = converted.GetAt(0) == '/' ? fs::path("/") : fs::path();
    bool matching = true;
    for (const CString& component : converted.Split('/')) {
        if (component.IsEmpty())
            continue;
        CString name = component;
        if (matching && !fs::exists(resolved / component.GetString(), error)) {
            const CString found = FindEntryIgnoringCase(resolved.empty() ? fs::path(".") : resolved, component);
            matching = !found.IsEmpty();
            if (matching)
                name = found;
        }
        resolved /= name.GetString();
    }
    const std::string text = resolved.string();
    return CString(text.c_str(), static_cast<int>(text.size()));
}
