/*
 * Works out which localisation CSV files to read and joins their contents into one buffer. The
 * folder's mod mode decides whether base files, mod files or both are listed, and a mod file
 * displaces the base file of the same name. The resulting list of paths is what the reading half
 * walks, so the order of the list is the order of the bytes.
 */
#include "source/game/localisationfiles.h"

#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/io/discfile.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/platform/systeminterface.h"
#include "source/config/directorysettings.h"

namespace {

CList<CString> ListCsvFiles(const CString& folder, const char* logLine)
{
    CList<CString> names = GetSystemInterface()->ListFiles(folder, ".csv", false);
    if (!names.IsEmpty())
        CLogStream(__FILE__, __LINE__, LOG_KERNEL_RELEASE) << logLine << "\n";
    return names;
}

void AppendPaths(CList<CString>& paths, const CString& folder, const CList<CString>& names,
                 const CList<CString>& skipped)
{
    for (const auto* node = names.GetHead(); node; node = node->next) {
        if (!skipped.Contains(node->value))
            paths.AddTail(folder + "/" + node->value);
    }
}

} // namespace

CList<CString> ListLocalisationFiles()
{
    const CDirectorySettings& folders = *GetDirectorySettings();
    const int mode = folders.GetModMode(kFolderLocalisation);
    const CString modPath = folders.GetModPath(kFolderLocalisation);
    const CString basePath = folders.GetGamePath(kFolderLocalisation);
    CList<CString> modNames;
    if (mode != kModeBase)
        modNames = ListCsvFiles(modPath, "Collecting files (GAME_NOTHING)");
    CList<CString> paths;
    // The mod's names must be known before this call. With base a.csv and b.csv and mod b.csv and
    // c.csv, the paths are base a.csv, then mod b.csv and c.csv.
    if (mode != kModeReplace)
        AppendPaths(paths, basePath, ListCsvFiles(basePath, "Collecting files (GAME_REPLACE)"), modNames);
    // In base mode the mod list is still empty, so this adds nothing.
    AppendPaths(paths, modPath, modNames, CList<CString>());
    return paths;
}

CByteBuffer ReadLocalisationFiles(const CList<CString>& paths)
{
    CByteBuffer bytes;
    for (const auto* node = paths.GetHead(); node; node = node->next) {
        CByteBuffer content;
        CDiscFile(node->value, false).ReadIntoBuffer(content);
        bytes.AppendBuffer(content);
    }
    return bytes;
}
