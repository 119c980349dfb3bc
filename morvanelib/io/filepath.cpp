#include "morvanelib/io/filepath.h"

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
// when none matches.
CString FindEntryIgnoringCase(const fs::path& directory, const CString& name)
{
    const CString wanted = Lower(name);
    CString best;
    std::error_code error;
    for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
        const std::string entry = it->path().filename().string();
        const CString candidate(entry.c_str(), static_cast<int>(entry.size()));
        if (Lower(candidate) == wanted && (best.IsEmpty() || candidate < best))
            best = candidate;
    }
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
