#pragma once

// The technology categories, sub-unit types and technologies of a data
// folder in the system's temporary folder, loaded as the world load does;
// the folder is written once by the given function and kept for later runs.

#include <filesystem>
#include <string>

#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/platform/system.h"
#include "morvanelib/text/textdatabase.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/common/datafile.h"
#include "source/config/directorysettings.h"
#include "source/economy/technology.h"
#include "source/units/subunitdatabase.h"

class CTechnologyDataWorld
{
public:
    CTechnologyDataWorld(const std::string& folderName, void (*writeDataFiles)(const std::filesystem::path&))
        : m_previous(std::filesystem::current_path())
    {
        const std::filesystem::path folder = std::filesystem::temp_directory_path() / folderName;
        if (!std::filesystem::exists(folder / "technologies" / "all.txt"))
            writeDataFiles(folder);
        std::filesystem::current_path(folder);
        SetSystemInterface(new CSystem());
        const std::string texts = "#CODE;ENGLISH;x\n";
        CByteBuffer bytes;
        bytes.Append(texts.data(), static_cast<int>(texts.size()));
        CreateTextDatabase(bytes, 1);
        CreateDirectorySettings();
        ReadTechnologyTopObjects(OpenDataFile("common/technology.txt"));
        LoadSubUnitDatabase();
        LoadTechnologyDatabase();
    }

    ~CTechnologyDataWorld()
    {
        DestroyTechnologyDataBase();
        FreeSubUnitDataBase();
        DestroyDirectorySettings();
        SetTextDatabase(nullptr);
        ReleaseSystemInterface();
        std::filesystem::current_path(m_previous);
    }

    CTechnologyDataWorld(const CTechnologyDataWorld&) = delete;
    CTechnologyDataWorld& operator=(const CTechnologyDataWorld&) = delete;

private:
    std::filesystem::path m_previous;
};
