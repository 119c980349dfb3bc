#pragma once

class CMap;

// Gives the map's regions and continents the colours of "colors.txt" in the
// interface folder, in file order: first each region that holds provinces,
// then each continent. Those left over when the colours run out keep theirs;
// the colours left over after them are the owner areas' list.
// A file that cannot be read throws CFileException.
void LoadRegionColors(CMap& map);
