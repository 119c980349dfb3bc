/*
 * Reads and writes disc files through a C runtime FILE. Each open goes through OpenFoundPath,
 * which gets a path already matched to the disc and throws when it cannot be opened. The write
 * methods end in WriteBytes, which expands line feeds in mode 1 and reports failure as false; its
 * public callers turn that into an exception. The name opened last is kept in one variable shared
 * by the whole program.
 */
#include "morvanelib/io/discfile.h"

#include <sys/stat.h>

#include <cstring>
#include <string>

#include "morvanelib/core/exception.h"
#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/io/filepath.h"

namespace {

// A static inside a function is constructed on first use, so the name is usable even by
// constructors of global objects in other files.
CString& LastOpenedFileNameStorage()
{
    static CString name;
    return name;
}

[[noreturn]] void ThrowFileException(int line, const CString& description)
{
    throw CFileException(line, __FILE__, description);
}

// Asks the open handle rather than the path, so the answer concerns the very file that was opened.
bool IsDirectory(std::FILE* file)
{
    struct stat status {};
    return ::fstat(::fileno(file), &status) == 0 && S_ISDIR(status.st_mode);
}

// A directory opens for reading on Linux but not on the platform that the
// data files were made for; it is refused here as there.
std::FILE* OpenFoundPath(const CString& path, const CString& name, const CString& modeText)
{
    std::FILE* file = std::fopen(path.GetCharPtr(), modeText.GetCharPtr());
    if (file && IsDirectory(file)) {
        std::fclose(file);
        file = nullptr;
    }
    // The message carries the name as the caller gave it, not the path it was matched to.
    if (!file)
        ThrowFileException(__LINE__, "Could not open file: " + name);
    return file;
}

} // namespace

const CString& LastOpenedFileName()
{
    return LastOpenedFileNameStorage();
}

void SetLastOpenedFileName(const CString& name)
{
    LastOpenedFileNameStorage() = name;
}

std::FILE* OpenDiscFileHandle(const CString& name, const CString& modeText)
{
    return OpenFoundPath(FindPathIgnoringCase(name), name, modeText);
}

CDiscFile::CDiscFile(const CString& name, int mode, bool write, CString modeSuffix)
    : CAbstractStream(name, mode)
{
    SetLastOpenedFileName(name);
    Open(name, write, modeSuffix);
}

CDiscFile::CDiscFile(const CString& name, bool write) : CDiscFile(name, 1, write)
{
}

CDiscFile::~CDiscFile()
{
    // m_file is null after opening for reading in mode 2, and fclose must not be given a null
    // pointer.
    if (m_file)
        std::fclose(m_file);
}

void CDiscFile::Open(const CString& name, bool write, const CString& modeSuffix)
{
    m_binary = m_mode == 0;
    // Leaves m_file null, which the other methods allow for: ReadChar delivers EOF, Read answers
    // false, GetSize gives 0 and IsGood is false.
    if (m_mode == 2 && !write)
        return;
    // A new file's name matches nothing on the disc, so finding it lists its
    // folder: that is done once for the directories and the file.
    const CString path = FindPathIgnoringCase(name);
    if (write)
        CreateDirectories(path);
    if (m_mode == 2) {
        m_file = OpenFoundPath(path, name, "wb");
        const unsigned char byteOrderMark[] = {0xFF, 0xFE};
        std::fwrite(byteOrderMark, 1, sizeof byteOrderMark, m_file);
        return;
    }
    // The suffix is appended to the runtime's mode: writing in mode 0 with the suffix "+" opens
    // with "wb+". Mode 2 has returned above and ignores the suffix.
    const char* modeText = !write ? "rb" : m_binary ? "wb" : "w";
    m_file = OpenFoundPath(path, name, modeText + modeSuffix);
}

void CDiscFile::CreateDirectories(const CString& path)
{
    const CString converted = ToSystemPath(path);
    // Parents are created before children: "a/b/c.txt" has slashes at 1 and 3, which give "a" and
    // then "a/b". The search starts at 1 so that the leading '/' of an absolute path does not
    // yield an empty name.
    for (int end = converted.Find('/', 1); end > 0; end = converted.Find('/', end + 1))
        ::mkdir(converted.Mid(0, end).GetCharPtr(), 0777);
}

char CDiscFile::ReadChar()
{
    if (RepeatPushedBack())
        return m_currentChar;
    return Deliver(m_file ? std::fgetc(m_file) : EOF);
}

bool CDiscFile::ReadIntoBuffer(CByteBuffer& buffer)
{
    const int size = GetSize();
    buffer.Resize(size);
    // GetSize answers 0 without a file, so this test also keeps a null m_file away from fread.
    if (size > 0)
        std::fread(buffer.GetData(), 1, size, m_file);
    return true;
}

bool CDiscFile::Read(void* destination, int count)
{
    if (!m_file || count <= 0)
        return false;
    // The block is requested as a single item of count bytes, so the result is 1 only for a
    // complete block. A shorter rest gives 0, although some bytes may already have been stored in
    // destination.
    if (std::fread(destination, count, 1, m_file) == 1)
        return true;
    if (std::ferror(m_file))
        ThrowFileException(__LINE__, "Error reading datafile");
    return false;
}

bool CDiscFile::ReadWideLines(CByteBuffer&)
{
    return true;
}

void CDiscFile::WriteString(const CString& text)
{
    const bool written = m_wideCharacters ? WriteWide(text) : WriteBytes(text.GetCharPtr(), text.GetLength());
    if (!written)
        ThrowFileException(__LINE__, "Error while writing string: " + text);
}

void CDiscFile::WriteLong(int value)
{
    // Shifting the unsigned value gives the two's complement bytes for negative numbers too: -2 is
    // written as FE FF FF FF.
    const auto bits = static_cast<unsigned int>(value);
    const unsigned char bytes[] = {static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8),
        static_cast<unsigned char>(bits >> 16), static_cast<unsigned char>(bits >> 24)};
    if (!WriteBytes(bytes, sizeof bytes))
        ThrowFileException(__LINE__, "Error while writing long");
}

void CDiscFile::WriteByte(char value)
{
    if (!WriteBytes(&value, 1))
        ThrowFileException(__LINE__, "Error while writing byte");
}

void CDiscFile::Write(const void* source, int count)
{
    if (count <= 0 || !WriteBytes(source, count))
        ThrowFileException(__LINE__, "Error while writing data");
}

bool CDiscFile::IsGood() const
{
    return m_file && !std::feof(m_file) && !std::ferror(m_file);
}

bool CDiscFile::Seek(int position)
{
    // A successful fseek clears the end-of-file flag, so a file that was read to its end can be
    // read again after Seek or Rewind.
    return m_file && std::fseek(m_file, position, SEEK_SET) == 0;
}

bool CDiscFile::Rewind()
{
    return Seek(0);
}

bool CDiscFile::Flush()
{
    return m_file && std::fflush(m_file) == 0;
}

int CDiscFile::GetSize()
{
    if (!m_file)
        return 0;
    // The size is found by moving to the end, so the position is noted first and restored
    // afterwards for the next read or write.
    const long position = std::ftell(m_file);
    std::fseek(m_file, 0, SEEK_END);
    const long size = std::ftell(m_file);
    std::fseek(m_file, position, SEEK_SET);
    return static_cast<int>(size);
}

std::FILE* CDiscFile::GetHandle()
{
    return m_file;
}

// Text files get the CR LF line ends of the platform that the game's files
// come from, whatever platform writes them.
bool CDiscFile::WriteBytes(const void* source, std::size_t size)
{
    if (!m_file)
        return false;
    const char* bytes = static_cast<const char*>(source);
    if (m_mode != 1)
        return std::fwrite(bytes, 1, size, m_file) == size;
    // Writes the stretch up to each line feed, then CR LF in its place. "a\nb" takes two rounds:
    // "a" with CR LF, then "b", where no line feed is found and the loop ends. A CR already in
    // front of a line feed is not looked at, so "\r\n" comes out as CR CR LF.
    const char* const end = bytes + size;
    while (bytes < end) {
        // memchr takes a length and does not stop at zero bytes, which the data may contain.
        const char* lineFeed = static_cast<const char*>(std::memchr(bytes, '\n', end - bytes));
        const char* stop = lineFeed ? lineFeed : end;
        const std::size_t length = stop - bytes;
        if (std::fwrite(bytes, 1, length, m_file) != length)
            return false;
        if (lineFeed && std::fwrite("\r\n", 1, 2, m_file) != 2)
            return false;
        bytes = lineFeed ? lineFeed + 1 : end;
    }
    return true;
}

// Each character becomes one 16-bit unit of its byte value, low byte first.
bool CDiscFile::WriteWide(const CString& text)
{
    std::string units;
    units.reserve(2 * text.GetLength());
    for (int index = 0; index < text.GetLength(); ++index) {
        units += text.GetAt(index);
        units += '\0';
    }
    return WriteBytes(units.data(), units.size());
}
