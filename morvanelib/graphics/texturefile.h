#pragma once

#include <cstddef>
#include <cstdint>

#include "morvanelib/core/string.h"

struct CTextureImage;

// Reads a texture file held in memory: a DDS file (it starts "DDS ") with
// its levels as the file has them, compressed with DXT1, DXT3 or DXT5 or in
// 32 or 24 bits a pixel, or a TGA file as one RGBA level. Every size the
// headers give is checked against the bytes there are. False, with the
// reason, when the file cannot be read.
bool ReadTextureImage(const std::uint8_t* data, std::size_t size, CTextureImage& image, CString& error);
// The same for a file on disc.
bool ReadTextureImageFile(const CString& path, CTextureImage& image, CString& error);
// Writes one level of width x height texels, four bytes each in the memory
// order B, G, R, A, as an uncompressed 32-bit A8R8G8B8 DDS file.
bool WriteDdsFile(const CString& path, int width, int height, const std::uint8_t* texels);
