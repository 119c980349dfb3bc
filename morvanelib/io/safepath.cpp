/*
 * Judges paths by their text alone, without looking at the disc. IsPathInsideFolder converts '\'
 * first, so its tests need to handle only '/'.
 */
#include "morvanelib/io/safepath.h"

#include "morvanelib/core/string.h"
#include "morvanelib/io/filepath.h"

bool IsPlainName(const CString& name)
{
    return !name.IsEmpty() && name.Find('/', 0) < 0 && name.Find('\\', 0) < 0 && name != "." &&
           name != "..";
}

bool IsPathInsideFolder(const CString& path)
{
    const CString converted = ToSystemPath(path);
    if (converted.IsEmpty() || converted.GetAt(0) == '/')
        return false;
    for (const CString& component : converted.Split('/')) {
        // Whole components are compared: "a..b" passes, "a/../b" does not.
        if (component == "..")
            return false;
    }
    return true;
}
