/*
 * Keeps a version's name, checksums and minimum value, stores them as keyed tokens, and builds the
 * data checksum from files on disc. File and folder sums all end in AddToDataChecksum, which adds
 * to what is already there, so several calls accumulate. Addition wraps at 32 bits and does not
 * depend on order, so the order in which the system lists files has no effect.
 */
#include "morvanelib/net/version.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "morvanelib/core/exception.h"
#include "morvanelib/io/discfile.h"
#include "morvanelib/io/filepattern.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"

CVersion::CVersion(const CString& name) : m_name(name)
{
}

void CVersion::WriteFields(CTokenWriter& writer)
{
    writer.WriteInt(kKeywordExecutable, m_executableChecksum);
    writer.WriteInt(kKeywordData, m_dataChecksum);
    writer.WriteString(kKeywordName, m_name);
    // A minimum of zero or less is left out, and a reader that meets no such key keeps the value
    // it had.
    if (m_minimumValue.GetRaw() > 0)
        writer.WriteFixedPoint(kKeywordMinValue, m_minimumValue);
}

void CVersion::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordName:
        reader.ReadString(m_name);
        break;
    case kKeywordMinValue:
        reader.ReadFixedPoint(m_minimumValue);
        break;
    case kKeywordExecutable:
        reader.ReadInt(m_executableChecksum);
        break;
    case kKeywordData:
        reader.ReadInt(m_dataChecksum);
        break;
    default:
        CPersistent::ReadField(reader, key);
    }
}

bool CVersion::IsSame(const CVersion& other) const
{
    return m_executableChecksum == other.m_executableChecksum &&
           m_dataChecksum == other.m_dataChecksum && m_name == other.m_name;
}

// Each letter is a remainder by 26 of the checksums' sum shifted right; the
// remainder keeps the sign of the shifted sum, and its magnitude is taken.
CString CVersion::ToString() const
{
    // Added as unsigned because the sum may pass the range of int, where signed overflow is
    // undefined.
    const int sum = static_cast<int>(static_cast<unsigned int>(m_executableChecksum) +
                                     static_cast<unsigned int>(m_dataChecksum));
    CString letters;
    // The shifts are 0, 4, 8 and 12. A sum of 1000 gives 1000, 62, 3 and 0, with remainders 12,
    // 10, 3 and 0, hence "MKDA".
    for (int shift = 0; shift <= 12; shift += 4)
        letters += CString::FromChar(static_cast<char>('A' + std::abs((sum >> shift) % 26)));
    return m_name + " (" + letters + ")";
}

namespace {

std::uint32_t SumBytes(const unsigned char* bytes, std::size_t count)
{
    std::uint32_t sum = 0;
    for (std::size_t index = 0; index < count; ++index)
        sum += bytes[index];
    return sum;
}

// The folder a pattern lists, with its separator: "" for a pattern without
// one, which lists the working folder.
CString FolderOf(const CString& pattern)
{
    const int separator = std::max(pattern.ReverseFind('\\', -1), pattern.ReverseFind('/', -1));
    return pattern.Mid(0, separator + 1);
}

bool IsSkippedFolder(CString name)
{
    // The name is a copy, so lowering it leaves the caller's string alone, and ".SVN" is skipped
    // as well.
    name.ToLower();
    return name == CString(".svn");
}

} // namespace

int SumFileBytes(const CString& path)
{
    std::uint32_t sum = 0;
    try {
        CDiscFile file(path, 0, false);
        std::array<unsigned char, 65536> buffer;
        std::size_t count = 0;
        // Reading in blocks keeps memory use fixed whatever the file's size, and the block borders
        // do not affect the sum.
        while ((count = std::fread(buffer.data(), 1, buffer.size(), file.GetHandle())) > 0)
            sum += SumBytes(buffer.data(), count);
    } catch (const CFileException&) {
        // A file that cannot be opened counts as 0, so a folder sum carries on with the other
        // files.
        return 0;
    }
    return static_cast<int>(sum);
}

int CVersion::AddFileChecksum(const CString& path)
{
    const int sum = SumFileBytes(path);
    AddToDataChecksum(sum);
    return sum;
}

void CVersion::AddFolderChecksum(const CString& pattern, bool recurse)
{
    const CString folder = FolderOf(pattern);
    const CString namePattern = pattern.Mid(folder.GetLength(), -1);
    // Only the listing needs "."; the paths below are built from the empty folder and stay
    // relative.
    const CString listed = folder.IsEmpty() ? CString(".") : folder;
    CSystemInterface* system = GetSystemInterface();
    if (recurse) {
        const CList<CString> folders = system->ListDirectories(listed);
        for (const auto* node = folders.GetHead(); node; node = node->next) {
            // A sub-folder is entered only if its own name matches the pattern; below it the
            // pattern becomes "*.*". Each nested call adds its own files to the checksum directly,
            // so total covers this folder alone.
            if (MatchesFilePattern(node->value, namePattern) && !IsSkippedFolder(node->value))
                AddFolderChecksum(folder + node->value + "\\*.*", true);
        }
    }
    std::uint32_t total = 0;
    const CList<CString> files = system->ListFiles(listed, CString(), false);
    for (const auto* node = files.GetHead(); node; node = node->next) {
        if (MatchesFilePattern(node->value, namePattern))
            total += static_cast<std::uint32_t>(SumFileBytes(folder + node->value));
    }
    AddToDataChecksum(static_cast<int>(total));
}

void CVersion::AddToDataChecksum(int sum)
{
    // The unsigned sum wraps instead of overflowing: 2147483647 plus 1 becomes -2147483648.
    m_dataChecksum = static_cast<int>(static_cast<std::uint32_t>(m_dataChecksum) + static_cast<std::uint32_t>(sum));
}
