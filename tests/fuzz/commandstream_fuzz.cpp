// Reads arbitrary bytes as a stream of commands from another machine, in the
// binary form of the wire and in text, and writes back every command made;
// malformed input may only end in the CFileException that reports it or in
// commands that are dropped, never in a crash, an overflow or a leak.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "morvanelib/core/exception.h"
#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/io/memoryfile.h"
#include "morvanelib/net/command.h"
#include "morvanelib/net/commandregistry.h"
#include "morvanelib/tokens/binarylexer.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "morvanelib/tokens/textlexer.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/game/commandtable.h"

namespace {

void ReadCommands(CByteBuffer& bytes, bool binary)
{
    CAbstractStream* source = new CMemoryFile(&bytes, false, binary ? 0 : 1);
    CLexer* lexer = binary ? static_cast<CLexer*>(new CBinaryLexer(source)) : new CTextLexer(source);
    CTokenReader reader(lexer, "session");
    for (lexer->Peek(); lexer->GetToken().type != kTokenEnd; lexer->Peek()) {
        if (lexer->GetToken().type == kTokenCloseBrace) {
            lexer->NextToken();
            continue;
        }
        CPersistent* object = nullptr;
        try {
            reader.ReadNewObject(&object, GetCommandFactory());
        } catch (const CFileException&) {
            // The slot holds the command whose block broke off.
            delete object;
            throw;
        }
        std::unique_ptr<CCommand> command(static_cast<CCommand*>(object));
        if (command) {
            CByteBuffer written;
            CTokenWriter writer(new CMemoryFile(&written, true, 0));
            writer.WriteObject(command->GetType(), *command);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool registered = [] {
        InitKeywordTree();
        RegisterAllCommands();
        return true;
    }();
    (void)registered;
    CByteBuffer bytes;
    bytes.Append(data, static_cast<int>(size));
    for (bool binary : {false, true}) {
        try {
            ReadCommands(bytes, binary);
        } catch (const CFileException&) {
        }
    }
    return 0;
}
