#pragma once

#include "morvanelib/core/string.h"

// Limits of an archive that is unpacked, counted as it inflates.
constexpr long long kInstallMaxEntryBytes = 256LL * 1024 * 1024;
constexpr long long kInstallMaxArchiveBytes = 1024LL * 1024 * 1024;
constexpr long long kInstallMaxEntries = 10000;
constexpr long long kInstallMaxRatio = 1000;

// Unpacks the zip archive below the folder. Before anything is written,
// every entry must be a plain file or folder with a relative name inside the
// folder, no program or library, and the declared sizes within the limits;
// otherwise nothing is written. An entry that fails while it is unpacked
// (a bad checksum, more bytes than declared) is logged with its result and
// ends the install; the entries before it stay. Each file is written beside
// its place and then renamed over it. True when every entry was unpacked.
bool InstallArchive(const CString& archivePath, const CString& folder);
