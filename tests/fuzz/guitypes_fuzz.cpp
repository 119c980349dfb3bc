// Reads arbitrary bytes as a layout file, in text and in the binary form,
// into the game's GUI manager, resolves the types' parent chains and
// describes every type it filed; bad input
// may only end in recorded errors or the CFileException of a malformed
// binary token, never in a crash, an overflow or a leak.

#include <cstddef>
#include <cstdint>

#include "morvanelib/core/exception.h"
#include "morvanelib/gui/guitypedescription.h"
#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/io/memoryfile.h"
#include "morvanelib/tokens/binarylexer.h"
#include "morvanelib/tokens/textlexer.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/app/kovgui.h"

namespace {

void ReadLayout(CLexer* lexer)
{
    CKovGui gui(nullptr);
    CTokenReader reader(lexer, CString("UNNAMED_SESSION"));
    gui.Read(reader);
    gui.ForEachType();
    DescribeTypes(gui.GetTypes());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CByteBuffer bytes;
    bytes.Append(data, static_cast<int>(size));
    ReadLayout(new CTextLexer(new CMemoryFile(&bytes, false, 1)));
    try {
        ReadLayout(new CBinaryLexer(new CMemoryFile(&bytes, false, 0)));
    } catch (const CFileException&) {
    }
    return 0;
}
