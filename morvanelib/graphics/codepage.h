#pragma once

#include <cstdint>

// The character a byte of the engine's text stands for: the Western code
// page (1252), or the central European one (1250) for Polish. Bytes the
// page leaves undefined stand for themselves.
std::uint32_t MapCodePageByte(unsigned char byte, bool centralEuropean);
