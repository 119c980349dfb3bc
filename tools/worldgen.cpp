// Writes a synthetic world for benchmarks into a map folder:
//
//     worldgen <map folder> [<width> <height> <provinces> [<seed>]]
//
// Generated worlds are large and never committed.

#include <cstring>
#include <iostream>
#include <stdexcept>
#include <string>

#include "morvanelib/core/exception.h"
#include "tools/world.h"
#include "tools/worldgenerator.h"

namespace
{

const char* const kUsage = "usage: worldgen <map folder> [<width> <height> <provinces> [<seed>]]\n";

const char* const kHelp =
    "\n"
    "Writes a generated world into the map folder: continents cut into\n"
    "provinces, seas, lakes, rivers, terrain, climate and regions, for\n"
    "benchmarks on maps larger than the sample's.\n"
    "\n"
    "  width, height  the map's size in pixels (default 4096 x 2048)\n"
    "  provinces      land, sea and lake provinces together; the result comes\n"
    "                 close (default 10000)\n"
    "  seed           the generator's seed (default 1)\n"
    "  --help         this text\n";

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::cout << kUsage << kHelp;
        return 0;
    }
    // An option mistyped is no folder to write into.
    if ((argc != 2 && argc != 5 && argc != 6) || argv[1][0] == '-') {
        std::cerr << kUsage;
        return 2;
    }
    try {
        CWorldSettings settings;
        if (argc >= 5) {
            settings.width = std::stoi(argv[2]);
            settings.height = std::stoi(argv[3]);
            settings.provinces = std::stoi(argv[4]);
        }
        if (argc == 6)
            settings.seed = static_cast<std::uint32_t>(std::stoul(argv[5]));
        const CWorld world = GenerateWorld(settings);
        WriteWorldFiles(world, argv[1], "");
        std::cout << world.provinces.size() - 1 << " provinces, " << world.width << " x "
                  << world.height << " pixels\n";
    } catch (const std::exception& error) {
        std::cerr << "worldgen: " << error.what() << "\n";
        return 1;
    } catch (const CException& error) {
        std::cerr << "worldgen: " << error.GetText().GetCharPtr() << "\n";
        return 1;
    }
    return 0;
}
