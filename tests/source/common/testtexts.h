#pragma once

#include <string>

#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/text/textdatabase.h"

// Makes the text database of English rows "KEY;text;x\n"; the owner ends it
// with SetTextDatabase(nullptr).
inline void CreateEnglishTexts(const std::string& rows)
{
    const std::string file = "#CODE;ENGLISH;x\n" + rows;
    CByteBuffer bytes;
    bytes.Append(file.data(), static_cast<int>(file.size()));
    CreateTextDatabase(bytes, 1);
}
