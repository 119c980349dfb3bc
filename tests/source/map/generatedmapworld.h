#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "tests/morvanelib/io/tempdirectory.h"
#include "tools/world.h"
#include "tools/worldgenerator.h"

// A generated world with the naval base building type, written into a
// temporary folder that goes with the returned object.
inline std::unique_ptr<CTempDirectory> WriteGeneratedMapWorld(const CWorldSettings& settings)
{
    auto folder = std::make_unique<CTempDirectory>();
    std::filesystem::create_directories(*folder / "map");
    std::filesystem::create_directories(*folder / "localisation");
    WriteFileBytes(*folder / "common/buildings.txt", "naval_base = { naval_capacity = 1 port = yes onmap = yes }\n");
    WriteWorldFiles(GenerateWorld(settings), *folder / "map", *folder / "localisation/map.csv");
    return folder;
}

// A generated world of about 3,000 provinces on 1024 x 512 pixels, written
// on first use into a folder that every test of the program shares and that
// goes when the program ends.
inline std::string GetGeneratedMapWorld()
{
    static const std::unique_ptr<CTempDirectory> world = [] {
        CWorldSettings settings;
        settings.width = 1024;
        settings.height = 512;
        settings.provinces = 3000;
        return WriteGeneratedMapWorld(settings);
    }();
    return *world / "";
}
