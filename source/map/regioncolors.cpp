/*
 * Reads a flat list of colours and deals it out with one running index, first to regions, then to
 * continents, and last to the map's area colours.
 */
#include "source/map/regioncolors.h"

#include <vector>

#include "morvanelib/tokens/color.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/common/datafile.h"
#include "source/common/fieldreading.h"
#include "source/common/pairreader.h"
#include "source/config/directorysettings.h"
#include "source/map/continent.h"
#include "source/map/map.h"
#include "source/map/region.h"

namespace
{

std::vector<CColor> ReadColorList(CTokenReader& reader)
{
    std::vector<CColor> colours;
    CPairReader pairs([&colours](CTokenReader& pairReader) {
        if (pairReader.GetKey().type != kKeywordColor) {
            // The value of another key has to be consumed, or the reader would not stand at the
            // next pair.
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
    size_t next = 0;
    for (const auto& region : map.GetRegions()) {
        // The index moves only when a colour is given, so an empty region uses none up.
        if (next < colours.size() && !region->IsEmpty())
            region->SetColor(colours[next++]);
    }
    for (const auto& continent : map.GetContinents()) {
        if (next < colours.size())
            continent->SetColor(colours[next++]);
    }
    // With 5 colours, 2 filled regions and 1 continent, next is 3 and the last 2 colours go here.
    map.SetAreaColors(std::vector<CColor>(colours.begin() + static_cast<std::ptrdiff_t>(next), colours.end()));
}
