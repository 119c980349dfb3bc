#pragma once

#include <memory>
#include <string>

class CBitmap;

// The bytes of "cache/provincecache.bin": the province id of every pixel
// of a 16-bit id map, kept as runs of equal ids row by row, top row first.
// Provinces span many pixels of a row, so the runs are a small fraction of
// the map's own size.
std::string EncodeProvinceIds(const CBitmap& ids);

// The 16-bit id map of width x height pixels the bytes hold; null when they
// are of another kind or version, of another size, cut short or longer, when
// a run is empty or passes the end of its row, or when an id other than 0
// (no province) is not below maxProvinces.
std::unique_ptr<CBitmap> DecodeProvinceIds(const std::string& bytes, int width, int height, int maxProvinces);
