// Reads arbitrary bytes as a bitmap file and as a field-separated table:
// damaged headers, sizes and run-length data may only make the reading fail,
// never read or write outside the image or overflow.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "morvanelib/core/string.h"
#include "morvanelib/io/bitmap.h"
#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/io/csvreader.h"
#include "morvanelib/io/memoryfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CByteBuffer bytes;
    bytes.Append(data, static_cast<int>(size));
    {
        CMemoryFile file(&bytes, false, 0);
        std::unique_ptr<CBitmap> bitmap = CBitmap::Load(file);
        if (bitmap) {
            std::uint32_t sum = 0;
            for (int row = 0; row < bitmap->GetHeight(); ++row) {
                const std::uint8_t* pixels = bitmap->GetRow(row);
                for (int byte = 0; byte < bitmap->GetPitch(); ++byte)
                    sum += pixels[byte];
            }
            (void)sum;
        }
    }
    CCsvReader table(std::make_unique<CMemoryFile>(&bytes, false, 0));
    int value = 0;
    CString field;
    while (table.ReadInt(value) && table.ReadString(field) && table.SkipLines(value & 1)) {
    }
    return 0;
}
