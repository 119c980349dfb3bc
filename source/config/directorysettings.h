#pragma once

#include <array>

#include "morvanelib/core/list.h"
#include "morvanelib/core/string.h"
#include "morvanelib/tokens/persistent.h"

// The data folders, by id.
enum EDataFolder
{
    kFolderCommon = 0,
    kFolderEvents = 1,
    kFolderGfx = 2,
    kFolderHistory = 3,
    kFolderInterface = 4,
    kFolderLocalisation = 5,
    kFolderMap = 6,
    kFolderSound = 7,
    kFolderDecisions = 8,
    kFolderMissions = 9,
    kFolderUnits = 10,
    kFolderTechnologies = 11,
    kFolderCount = 12,
};

// How a mod treats a data folder.
enum EModMode
{
    kModeBase = 0,
    kModeReplace = 1,
    kModeExtend = 2,
};

// The data folders and the mod, named on the command line, that replaces or
// extends some of them. Paths are relative to the game folder, without a
// trailing separator. A bad folder id is a caller error (std::out_of_range).
class CDirectorySettings : public CPersistent
{
public:
    CDirectorySettings();

    // Reads "mod/<name>.mod"; false, and no folder redirected, when the name
    // is not a plain name, the file cannot be read or names an unknown folder.
    bool LoadMod(const CString& name);

    int GetModMode(int folder) const;
    CString GetGamePath(int folder) const;
    // Empty for every folder until a mod is loaded.
    CString GetModPath(int folder) const;
    CString GetModDisplayName() const;
    // The loaded mod's plain name; empty without a mod.
    const CString& GetModName() const { return m_modName; }

    // The path of one file of a folder, taken from the mod's copy or the
    // base folder by the folder's mode; empty, with a log line, for a
    // relative path that would leave the folder.
    CString GetFilePath(int folder, const CString& relativePath) const;
    // The paths of the files of a sub-folder ("" for the folder itself) with
    // the extension: the mod's files first, then the base files whose names
    // (without regard to case) the mod does not have, unless it replaces them.
    CList<CString> ListFiles(int folder, const CString& subfolder, const CString& extension) const;
    // The same files in the order in which whole folders of types load, so
    // that the mod's come last and take the later indexes: the base files
    // first, then the mod's. Each part is sorted by lower-cased name.
    CList<CString> ListFilesBaseFirst(int folder, const CString& subfolder, const CString& extension) const;

    void ReadField(CTokenReader& reader, int key) override;
    void AfterRead() override;

private:
    void ReadFolderMode(CTokenReader& reader, EModMode mode);
    void CollectFiles(int folder, const CString& subfolder, const CString& extension,
                      CList<CString>& modPaths, CList<CString>& basePaths) const;
    void ResetModPaths();
    // Logs a relative path that would leave the folder.
    bool IsInside(int folder, const CString& relativePath) const;
    static CString InFolder(const CString& folderPath, const CString& subfolder);

    CString m_modName;
    bool m_error = false;
    CString m_modDisplayName;
    std::array<int, kFolderCount> m_modes{};
    std::array<CString, kFolderCount> m_basePaths;
    std::array<CString, kFolderCount> m_modPaths;
};

void CreateDirectorySettings();
// Null before CreateDirectorySettings and after DestroyDirectorySettings.
CDirectorySettings* GetDirectorySettings();
void DestroyDirectorySettings();

// modPrefix + relativePath when that file exists, else basePrefix + relativePath.
CString ChooseModOrBasePath(const CString& modPrefix, const CString& basePrefix,
                            const CString& relativePath);
