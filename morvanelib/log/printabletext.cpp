/*
 * Copies the text into a buffer, replaces control bytes one for one, and returns a text of the
 * same length.
 */
#include "morvanelib/log/printabletext.h"

#include <string>

CString PrintableText(const CString& text)
{
    std::string printable(text.GetCharPtr(), static_cast<std::size_t>(text.GetLength()));
    for (char& byte : printable) {
        // Without the cast, bytes from 0x80 up could compare as negative and be replaced too.
        const auto code = static_cast<unsigned char>(byte);
        if ((code < 0x20 && byte != '\t' && byte != '\n') || code == 0x7F)
            byte = '?';
    }
    return CString(printable.c_str(), static_cast<int>(printable.size()));
}
