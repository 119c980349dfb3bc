#pragma once

#include <memory>
#include <string>

#include "morvanelib/net/command.h"
#include "morvanelib/tokens/binarylexer.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/textlexer.h"
#include "morvanelib/tokens/tokenreader.h"
#include "tests/morvanelib/tokens/textsource.h"
#include "tests/morvanelib/tokens/writtenbytes.h"

// A command as a sender puts it on a stream: its type keyword as the key and
// its block as the value, in text or in the binary form of the wire.
inline std::string WrittenCommand(CCommand& command, bool binary)
{
    return Written(binary, [&](CTokenWriter& writer) { writer.WriteObject(command.GetType(), command); });
}

// A reader over the bytes, named as a session's reader is.
inline std::unique_ptr<CTokenReader> MakeReader(const std::string& bytes, bool binary,
                                                const CString& sessionName = CString("SESSION"))
{
    CLexer* lexer = binary ? static_cast<CLexer*>(new CBinaryLexer(MakeBinarySource(bytes)))
                           : new CTextLexer(MakeTextSource(bytes));
    return std::make_unique<CTokenReader>(lexer, sessionName);
}

// A command with one key of its own, "value", written after the base keys.
class CValueCommand : public CCommand
{
public:
    explicit CValueCommand(int type = kKeywordPausegame, bool asynchronous = false)
        : CCommand(type, asynchronous)
    {
    }

    void WriteFields(CTokenWriter& writer) override
    {
        CCommand::WriteFields(writer);
        writer.WriteInt(kKeywordValue, m_value);
    }
    void ReadField(CTokenReader& reader, int key) override
    {
        if (key == kKeywordValue)
            reader.ReadInt(m_value);
        else
            CCommand::ReadField(reader, key);
    }
    bool IsValid() override { return true; }
    bool IsSessionCommand() const override { return false; }
    std::unique_ptr<CCommand> Clone(const CString&) const override { return std::make_unique<CValueCommand>(*this); }

    int m_value = 0;
};
