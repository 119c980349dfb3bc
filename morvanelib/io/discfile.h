#pragma once

#include <cstddef>

#include "morvanelib/io/abstractstream.h"

// A file on disc, opened by its constructor for reading or for writing and
// closed by its destructor. Mode 0 binary, 1 text, 2 UTF-16 text. Files are
// read byte for byte in every mode (a CR before a LF reaches the reader);
// text written in mode 1 gets CR LF line ends, and a UTF-16 file starts with
// FF FE and holds each character as its byte value in two bytes. Opening for
// reading in mode 2 opens nothing. Names may use '\' and any letter case for
// files that exist; every failure throws CFileException.
class CDiscFile : public CAbstractStream
{
public:
    CDiscFile(const CString& name, int mode, bool write, CString modeSuffix = CString());
    // A text file.
    CDiscFile(const CString& name, bool write);
    ~CDiscFile() override;

    // -1 at the end, and for the byte 0xFF: IsGood tells them apart.
    char ReadChar() override;
    // The rest of the file, into a buffer of the file's whole size.
    bool ReadIntoBuffer(CByteBuffer& buffer) override;
    // True when the whole block was read; false at the end of the file.
    bool Read(void* destination, int count) override;
    bool ReadWideLines(CByteBuffer& buffer) override;
    void WriteString(const CString& text) override;
    // Least significant byte first.
    void WriteLong(int value) override;
    void WriteByte(char value) override;
    // A count of 0 throws, as no whole block is written.
    void Write(const void* source, int count) override;
    // False only once a read has found no more data, or on a read error.
    bool IsGood() const override;
    bool Seek(int position) override;
    bool Rewind() override;
    bool Flush() override;
    int GetSize() override;
    std::FILE* GetHandle() override;

    // Creates every directory on the path in front of its last component,
    // ignoring failures (most of them exist already).
    static void CreateDirectories(const CString& path);

private:
    void Open(const CString& name, bool write, const CString& modeSuffix);
    bool WriteBytes(const void* source, std::size_t size);
    bool WriteWide(const CString& text);

    std::FILE* m_file = nullptr;
};

// The name given to the most recent constructor of a disc or buffered file,
// kept also when the open failed.
const CString& LastOpenedFileName();

// The first steps of every disc and buffered file constructor: remembers the
// name as the last opened one.
void SetLastOpenedFileName(const CString& name);

// Opens the file of that name, found as FindPathIgnoringCase finds it, with
// the C runtime's mode text; throws "Could not open file: " and the name.
std::FILE* OpenDiscFileHandle(const CString& name, const CString& modeText);
