/*
 * Adapts a lobby statement's text and number parameters to what a database adapter runs.
 */
#include "lobbyserver/lobbydialect.h"

#include <cstdint>

#include "morvanelib/core/numberscan.h"
#include "morvanelib/lobby/lobbystatement.h"

CString GetOrderedTemplate(const CLobbyStatement& statement)
{
    const CString& text = statement.GetTemplate();
    if (!statement.IsOrderedById())
        return text;
    // Steps back over closing semicolons and spaces, so "SELECT a FROM b; " becomes "SELECT a FROM
    // b ORDER BY id; ".
    int end = text.GetLength();
    while (end > 0 && (text.GetAt(end - 1) == ';' || text.GetAt(end - 1) == ' '))
        --end;
    return text.Mid(0, end) + " ORDER BY id" + text.Mid(end, text.GetLength());
}

long long GetNumberValue(const CString& text)
{
    if (text.GetLength() > 0 && text.GetAt(0) == '-')
        return ReadDecimalInt(text.GetCharPtr());
    // Scanned as unsigned, since 4294967295 would not fit an int.
    std::uint32_t value = 0;
    ScanInteger(text.GetCharPtr(), 10, value);
    return value;
}
