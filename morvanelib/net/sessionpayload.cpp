/*
 * Turns commands, command lists and versions into bytes of the token form and back. Each non-empty
 * payload is read through ReadRefusingFailures, which checks the size, runs the parse and turns a
 * failed parse or a CFileException into one log line and false. The parse itself steps through a
 * CPayloadReader: NextBlock for the key, ReadBlock for the fields, then AtEnd to rule out trailing
 * bytes. Results are built in local objects and handed over as the last step, which is why refused
 * input leaves the caller's output untouched.
 */
#include "morvanelib/net/sessionpayload.h"

#include <vector>

#include "morvanelib/core/exception.h"
#include "morvanelib/io/memoryfile.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/net/command.h"
#include "morvanelib/net/commandregistry.h"
#include "morvanelib/net/controlrecord.h"
#include "morvanelib/net/version.h"
#include "morvanelib/tokens/binarylexer.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"

namespace {

// A block in the binary token form, read over a copy of the received bytes.
class CPayloadReader
{
public:
    // The reader works on m_bytes through a pointer, so the copy has to exist before the lexer is
    // made.
    CPayloadReader(const unsigned char* data, int length, const CString& sessionName)
        : m_bytes(Copy(data, length)),
          m_reader(new CBinaryLexer(new CMemoryFile(&m_bytes, false, 0)), sessionName)
    {
    }

    // The next pair, which must have a block as its value; the key goes to
    // key.
    bool NextBlock(int& key)
    {
        if (AtEnd())
            return false;
        m_reader.NextKey();
        key = m_reader.GetKey().type;
        return m_reader.IsOk() && m_reader.GetValue().type == kTokenOpenBrace;
    }

    // The block's fields into the object, up to a "}" that must be there.
    bool ReadBlock(CPersistent& object)
    {
        // ReadObject is expected to stop with the closing brace as the current token; input that
        // ends early leaves some other token there and is refused.
        m_reader.ReadObject(&object);
        return m_reader.IsOk() && Lexer().GetToken().type == kTokenCloseBrace;
    }

    // Takes the "}" that closes the enclosing block when it is next.
    bool TakeBlockEnd()
    {
        // Peeking first leaves the token in place when it is not a brace, so the next NextBlock
        // can still read it as a key.
        Lexer().Peek();
        if (Lexer().GetToken().type != kTokenCloseBrace)
            return false;
        Lexer().NextToken();
        return true;
    }

    bool AtEnd()
    {
        Lexer().Peek();
        return Lexer().GetToken().type == kTokenEnd;
    }

    CTokenReader& GetReader() { return m_reader; }

private:
    static CByteBuffer Copy(const unsigned char* data, int length)
    {
        CByteBuffer bytes(length);
        bytes.Append(data, length);
        return bytes;
    }

    CLexer& Lexer() { return *m_reader.GetLexer(); }

    // Members are built in the order of declaration and destroyed in reverse, so m_bytes must stay
    // above m_reader, which points into it.
    CByteBuffer m_bytes;
    CTokenReader m_reader;
};

void LogRefused(const char* what, int length, const char* reason)
{
    CLogStream(__FILE__, __LINE__, LOG_MESSAGING_DEBUG)
        << "Dropped " << what << " of " << length << " bytes: " << reason << "\n";
}

bool CheckSize(const char* what, int length)
{
    // A packet of exactly kMaxPacketSize bytes still passes.
    if (length >= 0 && length <= kMaxPacketSize)
        return true;
    LogRefused(what, length, "too large");
    return false;
}

// One command block whose key names a registered command type.
std::unique_ptr<CCommand> ReadCommandBlock(CPayloadReader& payload, const char*& failure)
{
    int type = 0;
    if (!payload.NextBlock(type)) {
        failure = "not a command block";
        return nullptr;
    }
    // The key decides which class of command is made, and that object then reads its own fields in
    // ReadBlock, so creation has to come first.
    std::unique_ptr<CCommand> command = CreateCommandByType(payload.GetReader(), type);
    if (!command) {
        failure = "unknown command type";
        return nullptr;
    }
    if (!payload.ReadBlock(*command)) {
        failure = "malformed or cut short";
        return nullptr;
    }
    return command;
}

std::unique_ptr<CCommand> ReadOneCommand(const unsigned char* data, int length,
                                         const CString& sessionName, const char*& failure)
{
    CPayloadReader payload(data, length, sessionName);
    std::unique_ptr<CCommand> command = ReadCommandBlock(payload, failure);
    // A complete command followed by even one more token is refused, and the command already read
    // is deleted on return.
    if (command && !payload.AtEnd()) {
        failure = "bytes after the command";
        return nullptr;
    }
    return command;
}

bool ReadCommands(const CByteBuffer& bytes, const CString& sessionName,
                  CList<CCommand*>& commands, const char*& failure)
{
    CPayloadReader payload(bytes.GetData(), bytes.GetSize(), sessionName);
    int key = 0;
    // NextBlock must run first, since it fills in the key that the second test compares.
    if (!payload.NextBlock(key) || key != kKeywordCommandlist) {
        failure = "not a command list";
        return false;
    }
    // Owns the commands until the whole list has proved good. If the third of five is malformed,
    // the first two are deleted here and the caller's list has gained nothing.
    std::vector<std::unique_ptr<CCommand>> read;
    // Input that stops before the closing brace cannot loop for ever: TakeBlockEnd sees no brace,
    // then NextBlock finds the end and ReadCommandBlock fails.
    while (!payload.TakeBlockEnd()) {
        read.push_back(ReadCommandBlock(payload, failure));
        if (!read.back())
            return false;
    }
    if (!payload.AtEnd()) {
        failure = "bytes after the command list";
        return false;
    }
    // Nothing can be refused from here on, so ownership passes to the list, in the order of the
    // payload.
    for (std::unique_ptr<CCommand>& command : read)
        commands.AddTail(command.release());
    return true;
}

bool ReadVersion(const CByteBuffer& bytes, CVersion& version, const char*& failure)
{
    CPayloadReader payload(bytes.GetData(), bytes.GetSize(), CString("UNNAMED_SESSION"));
    int key = 0;
    // The fields go into a local version, because a block that fails halfway would otherwise leave
    // the caller's version partly overwritten.
    CVersion read("");
    if (!payload.NextBlock(key) || key != kKeywordVersion || !payload.ReadBlock(read) ||
        !payload.AtEnd()) {
        failure = "not a version block";
        return false;
    }
    version = read;
    return true;
}

// The binary lexer reports bytes that end inside a token by throwing.
template <class Read>
bool ReadRefusingFailures(const char* what, int length, Read read)
{
    // The size is checked before the parse, so an oversized payload is never copied or lexed.
    if (!CheckSize(what, length))
        return false;
    const char* failure = "empty";
    try {
        // The callback returns true on success; otherwise it puts the reason for the log into
        // failure.
        if (read(failure))
            return true;
    } catch (const CFileException&) {
        failure = "cut short";
    }
    LogRefused(what, length, failure);
    return false;
}

} // namespace

// The command's type serves as the key of the block, the same value that ReadCommandBlock looks up
// to create the object again.
CByteBuffer WriteCommandPacket(CCommand& command)
{
    CByteBuffer bytes;
    try {
        CTokenWriter writer(new CMemoryFile(&bytes, true, 0));
        writer.WriteObject(command.GetType(), command);
    } catch (const CFileException&) {
        // What was written goes as it is; the reader refuses it.
    }
    return bytes;
}

std::unique_ptr<CCommand> ReadCommandPacket(const unsigned char* data, int length,
                                            const CString& sessionName)
{
    // Stays null when the packet is refused, whether by size, by content or by an exception, so
    // callers must test the result.
    std::unique_ptr<CCommand> command;
    ReadRefusingFailures("command packet", length, [&](const char*& failure) {
        command = ReadOneCommand(data, length, sessionName, failure);
        return command != nullptr;
    });
    return command;
}

CByteBuffer WriteCommandList(const CList<CCommand*>& commands)
{
    CByteBuffer bytes;
    // An empty list becomes zero bytes rather than an empty block; ReadCommandList has the
    // matching case, and the two must change together.
    if (commands.IsEmpty())
        return bytes;
    try {
        CTokenWriter writer(new CMemoryFile(&bytes, true, 0));
        writer.WriteObjectList(kKeywordCommandlist, commands);
    } catch (const CFileException&) {
    }
    return bytes;
}

bool ReadCommandList(const CByteBuffer& payload, const CString& sessionName,
                     CList<CCommand*>& commands)
{
    // Zero bytes stand for an empty list and count as success. Without this test NextBlock would
    // find the end at once and the payload would be refused as not a command list.
    if (payload.GetSize() == 0)
        return true;
    return ReadRefusingFailures("game state", payload.GetSize(), [&](const char*& failure) {
        return ReadCommands(payload, sessionName, commands, failure);
    });
}

// Unlike the two writers above, this one catches nothing, so a CFileException from the writer
// reaches the caller.
CByteBuffer WriteVersionPayload(CVersion& version)
{
    CByteBuffer bytes;
    CTokenWriter writer(new CMemoryFile(&bytes, true, 0));
    writer.WriteObject(kKeywordVersion, version);
    return bytes;
}

bool ReadVersionPayload(const CByteBuffer& payload, CVersion& version)
{
    return ReadRefusingFailures("version message", payload.GetSize(), [&](const char*& failure) {
        return ReadVersion(payload, version, failure);
    });
}
