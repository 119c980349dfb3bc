// Writes a synthetic world for benchmarks into a map folder:
//
//     worldgen <map folder> [<width> <height> <provinces> [<seed>]]
//
// Generated worlds are large and never committed.

#include <iostream>
#include <stdexcept>
#include <string>

#include "morvanelib/core/exception.h"
#include "tools/world.h"
#include "tools/worldgenerator.h"

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 5 && argc != 6) {
        std::cerr << "usage: worldgen <map folder> [<width> <height> <provinces> [<seed>]]\n";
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
