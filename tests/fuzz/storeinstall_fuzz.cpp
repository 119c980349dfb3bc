// Installs arbitrary bytes as a content pack: whatever the archive holds,
// nothing may appear outside the install folder, and no link is made.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "morvanelib/platform/system.h"
#include "morvanelib/platform/systeminterface.h"
#include "source/store/storeinstall.h"

namespace
{

// Gives the process one working folder, made on first use, where each input is written to
// pack.zip, installed into game and judged by what is then on disk. The process id in the name
// keeps parallel runs apart. Between inputs game is emptied and the archive overwritten.
const std::filesystem::path& FuzzFolder()
{
    static const std::filesystem::path folder = [] {
        SetSystemInterface(new CSystem());
        const std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("storeinstall-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(path / "game");
        return path;
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path& folder = FuzzFolder();
    const std::filesystem::path archive = folder / "pack.zip";
    // The temporary stream dies at the end of this statement, which flushes and closes the file
    // before the install opens it.
    std::ofstream(archive, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<long>(size));
    InstallArchive(archive.c_str(), (folder / "game").c_str());
    // An entry unpacked as ../x would land beside game and be found here.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path() != archive && entry.path() != folder / "game")
            std::abort();
    // is_symlink tests the entry itself, not its target, so a dangling link counts too.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder / "game"))
        if (entry.is_symlink())
            std::abort();
    std::filesystem::remove_all(folder / "game");
    std::filesystem::create_directories(folder / "game");
    return 0;
}
