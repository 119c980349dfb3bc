#pragma once

#include <cstdint>
#include <vector>

class CString;

// The modification time of a file in seconds, read from the open file, so
// that a file that exists but cannot be read counts as missing. False when
// it cannot be opened or its status cannot be read.
bool GetFileModificationTime(const CString& path, std::int64_t& seconds);

// True when the reference file cannot be read, or one of the files cannot be
// read or was modified after it; an equal time counts as up to date. Files
// are tested in order, stopping at the first that makes the reference stale.
bool IsStaleAgainst(const CString& reference, const std::vector<CString>& files);
