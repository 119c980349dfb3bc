/*
 * Writes a zip archive from entries held in memory, so a test can choose each entry's name, bytes,
 * mode and compression.
 */
#pragma once

#include <minizip/zip.h>
#include <sys/stat.h>

#include <string>
#include <vector>

// An entry of a zip archive the test writes: its name, bytes and Unix mode
// (0 leaves the mode out); deflated unless stored.
struct SZipEntry
{
    std::string name;
    std::string bytes;
    // A regular file that its owner may write and others may read.
    unsigned int mode = S_IFREG | 0644;
    bool stored = false;
};

inline bool WriteZip(const std::string& path, const std::vector<SZipEntry>& entries)
{
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (zip == nullptr)
        return false;
    bool written = true;
    for (const SZipEntry& entry : entries) {
        zip_fileinfo info{};
        // Zip keeps the Unix mode in the upper 16 bits of the external attributes: 0100644 becomes
        // 0x81A40000.
        info.external_fa = static_cast<uLong>(entry.mode) << 16;
        const int method = entry.stored ? 0 : Z_DEFLATED;
        // After the first failure the && skips the remaining entries.
        written = written &&
                  zipOpenNewFileInZip4_64(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method,
                                          Z_BEST_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY,
                                          nullptr, 0, 3 << 8, 0, 0) == ZIP_OK &&
                  zipWriteInFileInZip(zip, entry.bytes.data(), static_cast<unsigned int>(entry.bytes.size())) ==
                      ZIP_OK &&
                  zipCloseFileInZip(zip) == ZIP_OK;
    }
    // Closes first, so the handle is released even when an entry failed.
    return zipClose(zip, nullptr) == ZIP_OK && written;
}
