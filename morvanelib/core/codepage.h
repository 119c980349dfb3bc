#pragma once

#include <string>

// UTF-8 text in the game's 8-bit code page (Windows-1252). Characters the
// code page lacks, and malformed bytes, are left out.
std::string Utf8ToWindows1252(const char* text);
