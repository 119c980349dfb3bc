/*
 * Unpacks a zip archive in two passes over one minizip handle. The first pass checks the name,
 * kind and declared sizes of the entries without writing; the second inflates them and counts the
 * real bytes against the limits, since declared sizes are only claims. Minizip result codes carry
 * a failure from Inflate through ExtractFile and ExtractEntry to InstallArchive, which logs it and
 * stops.
 */
#include "source/store/storeinstall.h"

#include <minizip/unzip.h>
#include <sys/stat.h>
#include <utime.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "morvanelib/io/safepath.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/platform/systeminterface.h"

namespace
{

constexpr int kUnixHost = 3;
constexpr unsigned int kMaxNameLength = 1024;

struct SEntry
{
    CString name;
    unz_file_info64 info{};
};

bool ReadEntry(unzFile zip, SEntry& entry)
{
    // The extra byte holds the terminator of a name of exactly 1024 characters. Minizip cuts a
    // longer name to the buffer, so size_filename is compared as well.
    char name[kMaxNameLength + 1] = {};
    if (unzGetCurrentFileInfo64(zip, &entry.info, name, sizeof(name), nullptr, 0, nullptr, 0) != UNZ_OK ||
        entry.info.size_filename > kMaxNameLength)
        return false;
    entry.name = name;
    // Done before the name is checked or used, so that "a\..\b" is judged as the path "a/../b".
    entry.name.ReplaceChar('\\', '/');
    return true;
}

// Only the text is lowered, so the tail must be given in lower case: "LIB.SO" then ends with
// ".so".
bool EndsWith(const CString& text, const std::string& tail)
{
    CString lower = text;
    lower.ToLower();
    const std::string name = lower.GetCharPtr();
    return name.size() >= tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
}

bool IsAcceptedName(const CString& name)
{
    return IsPathInsideFolder(name) && name.Find(':', 0) < 0 && !EndsWith(name, ".so") && !EndsWith(name, ".dll") &&
           !EndsWith(name, ".exe");
}

// Only plain files and folders; an archive from elsewhere gives no mode.
bool IsAcceptedKind(const unz_file_info64& info)
{
    // The high byte of the zip's version field names the system that made the entry: 0x031E >> 8
    // is 3, Unix.
    if ((info.version >> 8) != kUnixHost)
        return true;
    // A Unix mode sits in the upper 16 bits. 0x81A40000 gives octal 100644, whose type bits are
    // S_IFREG; a symbolic link has 120000 and is refused. Zero means that no type was recorded.
    const unsigned int kind = static_cast<unsigned int>(info.external_fa >> 16) & S_IFMT;
    return kind == 0 || kind == S_IFREG || kind == S_IFDIR;
}

bool IsWithinRatio(unsigned long long inflated, unsigned long long compressed)
{
    // 100 compressed bytes may become at most 100000. A compressed size of 0 counts as 1, so an
    // empty entry passes.
    return inflated <= kInstallMaxRatio * (compressed == 0 ? 1 : compressed);
}

bool IsAcceptedEntry(const SEntry& entry, long long& total)
{
    // The caller keeps the total across entries, so this adds up the declared size of the whole
    // archive so far.
    total += static_cast<long long>(entry.info.uncompressed_size);
    return IsAcceptedName(entry.name) && IsAcceptedKind(entry.info) &&
           entry.info.uncompressed_size <= static_cast<unsigned long long>(kInstallMaxEntryBytes) &&
           total <= kInstallMaxArchiveBytes && IsWithinRatio(entry.info.uncompressed_size, entry.info.compressed_size);
}

void LogRefused(const CString& archivePath, const CString& entry)
{
    CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Micro unzip refused << " << archivePath << ": " << entry << "\n";
}

// Every entry, before anything is written.
bool CheckArchive(unzFile zip, const CString& archivePath)
{
    unz_global_info64 global{};
    if (unzGetGlobalInfo64(zip, &global) != UNZ_OK || global.number_entry > kInstallMaxEntries) {
        LogRefused(archivePath, "entry count");
        return false;
    }
    long long total = 0;
    long long count = 0;
    for (int result = unzGoToFirstFile(zip); result != UNZ_END_OF_LIST_OF_FILE; result = unzGoToNextFile(zip)) {
        SEntry entry;
        // Entries are counted again while walking, so the limit does not depend on the number the
        // archive declares. ReadEntry must come before IsAcceptedEntry, which uses what it filled
        // in.
        if (result != UNZ_OK || ++count > kInstallMaxEntries || !ReadEntry(zip, entry) ||
            !IsAcceptedEntry(entry, total)) {
            LogRefused(archivePath, entry.name);
            return false;
        }
    }
    return true;
}

void SetFileTime(const CString& path, const tm_unz& date)
{
    std::tm time{};
    time.tm_sec = static_cast<int>(date.tm_sec);
    time.tm_min = static_cast<int>(date.tm_min);
    time.tm_hour = static_cast<int>(date.tm_hour);
    time.tm_mday = static_cast<int>(date.tm_mday);
    time.tm_mon = static_cast<int>(date.tm_mon);
    // Minizip gives the full year, while std::tm counts from 1900: 2024 becomes 124. The month
    // starts at 0 in both and needs no change.
    time.tm_year = static_cast<int>(date.tm_year) - 1900;
    // Lets mktime work out whether daylight saving applies to this local time.
    time.tm_isdst = -1;
    utimbuf times{};
    times.actime = times.modtime = std::mktime(&time);
    utime(path.GetCharPtr(), &times);
}

// Inflates the current entry into the file, counting every byte against the
// entry's declared size and the archive's limits.
int Inflate(unzFile zip, const SEntry& entry, std::FILE* file, long long& total)
{
    std::vector<char> piece(64 * 1024);
    unsigned long long written = 0;
    for (;;) {
        const int count = unzReadCurrentFile(zip, piece.data(), static_cast<unsigned int>(piece.size()));
        // Zero is the end of the entry and equals UNZ_OK; a negative count is a minizip error.
        // Either one serves as the result.
        if (count <= 0)
            return count;
        written += static_cast<unsigned long long>(count);
        total += count;
        // Checked before the write, so the piece that breaks a limit does not reach the file.
        if (written > entry.info.uncompressed_size || total > kInstallMaxArchiveBytes ||
            !IsWithinRatio(written, entry.info.compressed_size))
            return UNZ_BADZIPFILE;
        if (std::fwrite(piece.data(), 1, static_cast<std::size_t>(count), file) != static_cast<std::size_t>(count))
            return UNZ_ERRNO;
    }
}

int ExtractFile(unzFile zip, const SEntry& entry, const CString& path, long long& total)
{
    int result = unzOpenCurrentFile(zip);
    if (result != UNZ_OK)
        return result;
    GetSystemInterface()->CreateDirectories(path);
    const CString aside = path + ".part";
    std::FILE* file = std::fopen(aside.GetCharPtr(), "wb");
    result = file == nullptr ? UNZ_ERRNO : Inflate(zip, entry, file, total);
    // Minizip compares the checksum when a fully read entry is closed, so a damaged file shows up
    // only here. An earlier error is kept in preference to this one.
    const int closed = unzCloseCurrentFile(zip);
    if (result == UNZ_OK)
        result = closed;
    // fclose stands before the test of the result so that the file is closed after a failed
    // inflate too.
    if (file != nullptr && std::fclose(file) != 0 && result == UNZ_OK)
        result = UNZ_ERRNO;
    // The rename comes last, so a failure up to here leaves an existing file at the path as it
    // was.
    if (result == UNZ_OK && std::rename(aside.GetCharPtr(), path.GetCharPtr()) != 0)
        result = UNZ_ERRNO;
    if (result != UNZ_OK)
        std::remove(aside.GetCharPtr());
    else
        SetFileTime(path, entry.info.tmu_date);
    return result;
}

int ExtractEntry(unzFile zip, const CString& folder, long long& total)
{
    SEntry entry;
    if (!ReadEntry(zip, entry))
        return UNZ_BADZIPFILE;
    const CString path = folder + "/" + entry.name;
    // The name already has its backslashes replaced, so a folder written as "maps\" is recognised
    // too.
    if (EndsWith(entry.name, "/")) {
        GetSystemInterface()->CreateDirectories(path);
        return UNZ_OK;
    }
    return ExtractFile(zip, entry, path, total);
}

} // namespace

bool InstallArchive(const CString& archivePath, const CString& folder)
{
    unzFile zip = unzOpen64(archivePath.GetCharPtr());
    if (zip == nullptr)
        return false;
    bool installed = CheckArchive(zip, archivePath);
    // Starts from zero and counts inflated bytes, apart from the sum of declared sizes in
    // CheckArchive.
    long long total = 0;
    // After a refused check the loop starts at the end of the list, so nothing is unpacked and the
    // archive is still closed below.
    for (int result = installed ? unzGoToFirstFile(zip) : UNZ_END_OF_LIST_OF_FILE; result != UNZ_END_OF_LIST_OF_FILE;
         result = unzGoToNextFile(zip)) {
        if (result == UNZ_OK)
            result = ExtractEntry(zip, folder, total);
        if (result != UNZ_OK) {
            CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Micro unzip error << " << CString::FromInt(result) << "\n";
            installed = false;
            break;
        }
    }
    unzClose(zip);
    return installed;
}
