#pragma once

#include <cstdint>

class CString;

// The modification time of a file in seconds, read from the open file, so
// that a file that exists but cannot be read counts as missing. False when
// it cannot be opened or its status cannot be read.
bool GetFileModificationTime(const CString& path, std::int64_t& seconds);
