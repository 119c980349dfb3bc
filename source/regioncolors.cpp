/*
 * Reads a list of colours from the interface folder and deals them out in file order, first to the
 * map's regions and then to its continents. Regions and continents must therefore exist before
 * LoadRegionColors runs.
 */
#include "source/regioncolors.h"

#include <vector>

#include "morvanelib/color.h"
#include "morvanelib/tokenreader.h"
#include "source/continent.h"
#include "source/datafile.h"
#include "source/directorysettings.h"
#include "source/fieldreading.h"
#include "source/keywords.h"
#include "source/map.h"
#include "source/pairreader.h"
#include "source/region.h"

namespace
{

std::vector<CColor> ReadColorList(CTokenReader& reader)
{
    std::vector<CColor> colours;
    CPairReader pairs([&colours](CTokenReader& pairReader) {
        if (pairReader.GetKey().type != kKeywordColor) {
            // The value has to be consumed, or the next pair would not start at its key.
            pairReader.SkipValue();
            return;
        }
        CColor colour;
        if (ReadBlockInto(pairReader, colour))
            colours.push_back(colour);
    });
    pairs.Read(reader);
    return colours;
}

} // namespace

void LoadRegionColors(CMap& map)
{
    const CString path = GetDirectorySettings()->GetFilePath(kFolderInterface, "colors.txt");
    const std::vector<CColor> colours = ReadColorList(*OpenDataFile(path));
    // Shared by both loops. With three colours, two filled regions and an empty one between them,
    // the regions take colours 0 and 1 and the first continent takes 2. Once the colours run out,
    // the rest keep what they had.
    size_t next = 0;
    for (const auto& region : map.GetRegions()) {
        if (next < colours.size() && !region->IsEmpty())
            region->SetColor(colours[next++]);
    }
    for (const auto& continent : map.GetContinents()) {
        if (next < colours.size())
            continent->SetColor(colours[next++]);
    }
}
