/*
 * Turns a data folder id and a relative name into a path, choosing between the base folder and a
 * mod's copy. LoadMod reads the mod's file: ReadField records a mode per folder, and AfterRead
 * then builds the mod paths from those modes. The lookups afterwards depend only on the mode and
 * the two path arrays, and they refuse relative paths that leave the folder. One global object,
 * created and destroyed explicitly, serves the program.
 */
#include "source/config/directorysettings.h"

#include <memory>

#include "morvanelib/core/exception.h"
#include "morvanelib/io/safepath.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/common/datafile.h"

namespace {

// Indexed by EDataFolder, so the order must match the enum. The names serve both as paths and as
// the words a mod file may use, and they must stay lower-case because ReadFolderMode compares them
// with lowered text.
const char* const kFolderNames[kFolderCount] = {
    "common",    "events", "gfx",       "history",  "interface", "localisation",
    "map",       "sound",  "decisions", "missions", "units",     "technologies",
};

CDirectorySettings* g_directorySettings = nullptr;

CString Lower(CString text)
{
    text.ToLower();
    return text;
}

} // namespace

CDirectorySettings::CDirectorySettings()
{
    for (int folder = 0; folder < kFolderCount; ++folder)
        m_basePaths[folder] = kFolderNames[folder];
}

bool CDirectorySettings::LoadMod(const CString& name)
{
    CLogStream(__FILE__, __LINE__, LOG_KERNEL_RELEASE) << "Loading mod " << name << "\n";
    if (!IsPlainName(name)) {
        CLogStream(__FILE__, __LINE__, LOG_MORVANE_ERROR)
            << "Mod name \"" << name
            << "\" refused: a mod is named by a plain name, without separators or \"..\".\n";
        return false;
    }
    // Every folder starts from its base path; AfterRead overwrites just the redirected ones.
    ResetModPaths();
    const CString fileName = "mod/" + name + ".mod";
    // Set before reading, since AfterRead puts the name into the mod paths.
    m_modName = name;
    m_error = false;
    try {
        Read(*OpenDataFile(fileName));
    } catch (const CFileException&) {
        CLogStream(__FILE__, __LINE__, LOG_MORVANE_ERROR)
            << "Modfile " << fileName << " couldn't be opened.\n";
        m_error = true;
    }
    // The flag covers both failures: the file that could not be opened, and an unknown folder met
    // by ReadFolderMode.
    if (!m_error)
        return true;
    // Undoes the whole mod, including lines that were good. If "map" was replaced and a later line
    // names an unknown folder, "map" is back to its base folder too.
    m_modes.fill(kModeBase);
    ResetModPaths();
    m_modName = CString();
    m_modDisplayName = CString();
    return false;
}

int CDirectorySettings::GetModMode(int folder) const
{
    return m_modes.at(folder);
}

CString CDirectorySettings::GetGamePath(int folder) const
{
    return m_basePaths.at(folder);
}

CString CDirectorySettings::GetModPath(int folder) const
{
    return m_modPaths.at(folder);
}

CString CDirectorySettings::GetModDisplayName() const
{
    return m_modDisplayName;
}

CString CDirectorySettings::GetFilePath(int folder, const CString& relativePath) const
{
    if (!IsInside(folder, relativePath))
        return CString();
    switch (GetModMode(folder)) {
    case kModeReplace:
        // Returned without looking for the file: under replace, a file the mod lacks does not fall
        // back to the base folder.
        return InFolder(GetModPath(folder), relativePath);
    case kModeExtend:
        // The prefixes need their trailing slash here, as ChooseModOrBasePath joins the parts
        // directly.
        return ChooseModOrBasePath(GetModPath(folder) + "/", GetGamePath(folder) + "/", relativePath);
    default:
        return InFolder(GetGamePath(folder), relativePath);
    }
}

CList<CString> CDirectorySettings::ListFiles(int folder, const CString& subfolder,
                                             const CString& extension) const
{
    CList<CString> modPaths;
    CList<CString> basePaths;
    CollectFiles(folder, subfolder, extension, modPaths, basePaths);
    modPaths.AppendAll(basePaths);
    return modPaths;
}

CList<CString> CDirectorySettings::ListFilesBaseFirst(int folder, const CString& subfolder,
                                                      const CString& extension) const
{
    CList<CString> modPaths;
    CList<CString> basePaths;
    CollectFiles(folder, subfolder, extension, modPaths, basePaths);
    basePaths.AppendAll(modPaths);
    return basePaths;
}

// Fills the two lists that ListFiles and ListFilesBaseFirst join in opposite orders. In extend
// mode, a mod's "Units.txt" hides the base "units.txt", while a base "other.txt" is still listed.
// In base mode no mod names are gathered, so nothing is hidden. A refused sub-folder leaves both
// lists empty.
void CDirectorySettings::CollectFiles(int folder, const CString& subfolder, const CString& extension,
                                      CList<CString>& modPaths, CList<CString>& basePaths) const
{
    if (!subfolder.IsEmpty() && !IsInside(folder, subfolder))
        return;
    const int mode = GetModMode(folder);
    CList<CString> modNames;
    if (mode != kModeBase) {
        const CString directory = InFolder(GetModPath(folder), subfolder);
        const CList<CString> names = GetSystemInterface()->ListFiles(directory, extension, false);
        for (const auto* node = names.GetHead(); node; node = node->next) {
            modPaths.AddTail(InFolder(directory, node->value));
            modNames.AddTail(Lower(node->value));
        }
    }
    if (mode != kModeReplace) {
        const CString directory = InFolder(GetGamePath(folder), subfolder);
        const CList<CString> names = GetSystemInterface()->ListFiles(directory, extension, false);
        for (const auto* node = names.GetHead(); node; node = node->next) {
            if (!modNames.Contains(Lower(node->value)))
                basePaths.AddTail(InFolder(directory, node->value));
        }
    }
}

void CDirectorySettings::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordName:
        reader.ReadString(m_modDisplayName);
        break;
    case kKeywordReplace:
        ReadFolderMode(reader, kModeReplace);
        break;
    case kKeywordExtend:
        ReadFolderMode(reader, kModeExtend);
        break;
    default:
        // Other keys are no error; a block under one is passed over whole.
        reader.SkipValue();
        break;
    }
}

// Waits until all keys are read, so the order of lines in the mod file does not matter. Mod "abc"
// extending "map" gets "mod/abc/map".
void CDirectorySettings::AfterRead()
{
    for (int folder = 0; folder < kFolderCount; ++folder) {
        if (m_modes[folder] != kModeBase)
            m_modPaths[folder] = "mod/" + m_modName + "/" + m_basePaths[folder];
    }
}

// A folder named twice keeps the mode of its last line. An unknown name sets m_error, which makes
// LoadMod drop the mod once reading is over.
void CDirectorySettings::ReadFolderMode(CTokenReader& reader, EModMode mode)
{
    CString value;
    reader.ReadString(value);
    const CString wanted = Lower(value);
    for (int folder = 0; folder < kFolderCount; ++folder) {
        if (m_basePaths[folder] == wanted) {
            m_modes[folder] = mode;
            return;
        }
    }
    CLogStream(__FILE__, __LINE__, LOG_MORVANE_ERROR)
        << "Error in modfile. Token \"" << value << "\" is not recognised.\n";
    m_error = true;
    reader.SkipValue();
}

void CDirectorySettings::ResetModPaths()
{
    m_modPaths = m_basePaths;
}

bool CDirectorySettings::IsInside(int folder, const CString& relativePath) const
{
    if (IsPathInsideFolder(relativePath))
        return true;
    CLogStream(__FILE__, __LINE__, LOG_ERROR)
        << "File name \"" << relativePath << "\" refused: it leaves the folder "
        << GetGamePath(folder) << ".\n";
    return false;
}

CString CDirectorySettings::InFolder(const CString& folderPath, const CString& subfolder)
{
    return subfolder.IsEmpty() ? folderPath : folderPath + "/" + subfolder;
}

void CreateDirectorySettings()
{
    // A second call replaces the object, so pointers fetched earlier become invalid.
    DestroyDirectorySettings();
    g_directorySettings = new CDirectorySettings();
}

CDirectorySettings* GetDirectorySettings()
{
    return g_directorySettings;
}

void DestroyDirectorySettings()
{
    delete g_directorySettings;
    g_directorySettings = nullptr;
}

// Only the mod's file is looked up; the base path may name a file that does not exist.
CString ChooseModOrBasePath(const CString& modPrefix, const CString& basePrefix,
                            const CString& relativePath)
{
    const CString modPath = modPrefix + relativePath;
    return GetSystemInterface()->FileExists(modPath) ? modPath : basePrefix + relativePath;
}
