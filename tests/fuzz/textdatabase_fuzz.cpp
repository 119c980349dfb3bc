// Builds a text database from arbitrary CSV bytes and renders every key with
// variables of each kind and every grammar request; nothing may crash,
// overflow or leak.

#include <cstddef>
#include <cstdint>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/text/internationalizedtext.h"
#include "morvanelib/text/textdatabase.h"
#include "morvanelib/text/texttable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const int language = data[0] % 15;
    CByteBuffer buffer;
    buffer.Append(data + 1, static_cast<int>(size - 1));
    CreateTextDatabase(buffer, language);

    const CTextTable table(CString(reinterpret_cast<const char*>(data + 1), static_cast<int>(size - 1)), language);
    const CSourceLocation location(__FILE__, __LINE__);
    for (int row = 0; row < table.GetRowCount(); ++row)
    {
        const CString& key = table.GetCell(0, row);
        CInternationalizedText text = GetText(location, key);
        text.AddString(key, table.GetCell(1, row));
        text.AddInt(key, row - 1);
        text.AddText(key, GetText(location, table.GetCell(0, row / 2)));
        for (int tags = 0; tags < 16; ++tags)
            text.GetString(CGrammarTags(tags & 1, (tags >> 1) % 3, (tags >> 2) % 3, tags % 14));
    }
    SetTextDatabase(nullptr);
    return 0;
}
