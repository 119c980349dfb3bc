/*
 * Compares a name with a wildcard pattern by walking both strings and going back to the last '*'
 * on a mismatch. MatchesFilePattern tries the whole pattern first, then, for a name without a dot,
 * the pattern without its final ".*".
 */
#include "morvanelib/io/filepattern.h"

#include <cctype>

namespace {

bool SameLetter(char a, char b)
{
    // tolower is defined only for unsigned char values and EOF, hence the casts.
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

// Matching with a single backtrack point: the last '*' seen.
bool Matches(const char* name, const char* pattern)
{
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name != '\0') {
        if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == '?' || (*pattern != '\0' && SameLetter(*pattern, *name))) {
            ++pattern;
            ++name;
        } else if (star != nullptr) {
            // The '*' takes one more character: "aab" against "*ab" fails at index 1, then matches
            // from there.
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == '*')
        ++pattern;
    return *pattern == '\0';
}

} // namespace

bool MatchesFilePattern(const CString& name, const CString& pattern)
{
    if (Matches(name.GetCharPtr(), pattern.GetCharPtr()))
        return true;
    const int length = pattern.GetLength();
    const bool anyExtension = length >= 2 && pattern.GetAt(length - 2) == '.' && pattern.GetAt(length - 1) == '*';
    return anyExtension && name.Find('.', 0) < 0 && Matches(name.GetCharPtr(), pattern.Mid(0, length - 2).GetCharPtr());
}
