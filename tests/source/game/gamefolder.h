#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "morvanelib/platform/system.h"
#include "tests/morvanelib/io/tempdirectory.h"

// Runs each test in a fresh, empty game folder as the working directory,
// with the file system visible through the Linux platform.
class CGameFolderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(m_folder / "");
        SetSystemInterface(new CSystem());
    }

    void TearDown() override
    {
        ReleaseSystemInterface();
        std::filesystem::current_path(m_previousFolder);
    }

    // A file of the game folder, with the folders on its way.
    void WriteGameFile(const std::string& name, const std::string& bytes)
    {
        WriteFileBytes(m_folder / name, bytes);
    }

    std::string ReadGameFile(const std::string& name) { return ReadFileBytes(m_folder / name); }

private:
    CTempDirectory m_folder;
    std::filesystem::path m_previousFolder;
};
