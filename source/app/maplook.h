#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CBitmap;
class CMap;

// The colour of every province id of the map in a map look, packed
// 0x00RRGGBB. Land takes its controller's colour, no controller black; sea
// and id 0 stay white. The player colouring keeps only the countries that
// players lead, and their subjects darker.
std::vector<std::uint32_t> MakeMapLookColours(const CMap& map, bool playerColouring);

// A 24-bit image of the id image's size, each pixel in its province's colour;
// an id beyond the table is white. Rows keep the id image's order. An id
// image of fewer than two bytes a pixel gives a black image.
std::unique_ptr<CBitmap> PaintMapLook(const CBitmap& ids, const std::vector<std::uint32_t>& colours);
