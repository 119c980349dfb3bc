// Writes a generated game folder, whose world the game and the game driver
// play. Generated worlds are large and never committed.

#include <cstring>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>

#include "morvanelib/core/exception.h"
#include "morvanelib/core/numberscan.h"
#include "tools/gameworld.h"

namespace
{

// Goes to the error stream on its own after a bad command line, and to standard output in front of
// kHelp when the help is asked for.
const char* const kUsage = "usage: worldgen [options] <game folder>\n";

const char* const kHelp =
    "\n"
    "Writes a generated world as a whole game folder, which must be new or\n"
    "empty: continents cut into provinces with their names, seas, lakes,\n"
    "rivers, terrain, climate and regions; countries cut from the land of each\n"
    "continent, with tags, names, colours, flags, politics and capitals; the\n"
    "history of their provinces (owners, cores, industry, resources,\n"
    "infrastructure); orders of battle with divisions on each country's land;\n"
    "and the texts of every name. The rules, units, technologies, scripts,\n"
    "interface, pictures, sounds and music are copied from the sample game\n"
    "folder, without its map, history, countries, bookmarks, events,\n"
    "decisions, missions, tutorial, flags and the triggered modifiers that name\n"
    "its countries. The same options write the same files. Play it with\n"
    "\"gamedriver <game folder>\"; for the program's window draw the map's\n"
    "ground first (\"python3 tools/maketextures.py <game folder> map\"), then\n"
    "start \"morvane\" in the folder.\n"
    "\n"
    "Options:\n"
    "  --provinces N  land, sea and lake provinces together; the result comes\n"
    "                 close (default 10000)\n"
    "  --countries N  countries (default 150)\n"
    "  --size W H     the map's size in pixels (default: 4096 x 2048 at 10000\n"
    "                 provinces, the same pixels per province for others)\n"
    "  --seed N       the generator's seed (default 1)\n"
    "  --sample DIR   the sample game folder to copy from (default \"game\")\n"
    "  --help         this text\n";

// Up to nine decimal digits, so within the 32-bit range.
std::optional<int> ParseCount(const char* text)
{
    // strspn must cover the whole text, so a sign, a blank or a trailing letter makes it no
    // number: "-5" and "12a" both give nullopt, while "0" is accepted. The length limit comes
    // before ScanInteger, so the largest value is 999999999, which is below 2147483647 and makes
    // the cast to int exact.
    const std::size_t length = std::strlen(text);
    std::uint32_t value = 0;
    if (length == 0 || length > 9 || std::strspn(text, "0123456789") != length || !ScanInteger(text, 10, value))
        return std::nullopt;
    return static_cast<int>(value);
}

struct COptions
{
    // ParseOptions replaces the map part as a whole after the loop, which is why the numbers that
    // belong to it are first kept in the optionals below.
    CGameWorldSettings world;
    std::optional<int> provinces;
    std::optional<int> width;
    std::optional<int> height;
    std::string folder;
};

// Each option with its values; an option unknown or without its values,
// a number that is none, or no folder or two is a usage error.
std::optional<COptions> ParseOptions(int argc, char** argv)
{
    COptions options;
    std::optional<int> seed;
    std::optional<int> countries;
    for (int index = 1; index < argc; ++index) {
        const std::string option = argv[index];
        // Takes the next argument and moves index onto it, so the loop goes on behind the value.
        // Two calls in a row read the two numbers of --size. At the end of the arguments the value
        // becomes nullopt and index stays.
        const auto readNumber = [&](std::optional<int>& value) {
            value = index + 1 < argc ? ParseCount(argv[++index]) : std::nullopt;
            return value.has_value();
        };
        bool good = true;
        // The order of the tests matters. A "--sample" that is the last argument fails its own
        // test and falls through to the '-' test, which rejects it like an unknown option. A
        // second folder is rejected there too.
        if (option == "--provinces")
            good = readNumber(options.provinces);
        else if (option == "--countries")
            good = readNumber(countries);
        else if (option == "--seed")
            good = readNumber(seed);
        else if (option == "--size")
            good = readNumber(options.width) && readNumber(options.height);
        else if (option == "--sample" && index + 1 < argc)
            options.world.sampleFolder = argv[++index];
        else if (option[0] == '-' || !options.folder.empty())
            good = false;
        else
            options.folder = option;
        if (!good)
            return std::nullopt;
    }
    if (options.folder.empty())
        return std::nullopt;
    // Scaling returns fresh settings, so it has to come before the size and the seed, which it
    // would otherwise overwrite. With --provinces 2500 it gives 2048 x 1024, a quarter of the
    // default pixels for a quarter of the provinces.
    options.world.map = ScaleWorldSettings(options.provinces.value_or(options.world.map.provinces));
    // Testing the width alone is enough: --size reads both numbers or fails the whole parse, so
    // the height is set whenever the width is.
    if (options.width) {
        options.world.map.width = *options.width;
        options.world.map.height = *options.height;
    }
    options.world.map.seed = static_cast<std::uint32_t>(seed.value_or(1));
    options.world.countries = countries.value_or(options.world.countries);
    return options;
}

} // namespace

int main(int argc, char** argv)
{
    // Help is recognised only as the sole argument. Next to others, "--help" reaches ParseOptions,
    // counts as an unknown option and ends with status 2.
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::cout << kUsage << kHelp;
        return 0;
    }
    const std::optional<COptions> options = ParseOptions(argc, argv);
    if (!options) {
        std::cerr << kUsage;
        return 2;
    }
    try {
        // The summary line is printed only once the call has returned, so a run that throws prints
        // no counts. The statuses are 0 for success, 1 for a failure while writing and 2 for a
        // usage error.
        const CGameWorldSummary summary = WriteGameFolder(options->world, options->folder);
        std::cout << summary.provinces << " provinces, " << summary.countries << " countries, "
                  << summary.divisions << " divisions, " << options->world.map.width << " x "
                  << options->world.map.height << " pixels\n";
    } catch (const std::exception& error) {
        std::cerr << "worldgen: " << error.what() << "\n";
        return 1;
    } catch (const CException& error) {
        std::cerr << "worldgen: " << error.GetText().GetCharPtr() << "\n";
        return 1;
    }
    return 0;
}
