/*
 * Collects a statement's template and its values, and renders both together for logs. The chained
 * calls append values, so they must come in the order of the "?" marks. ToLogText only reads what
 * was collected and can be called at any point.
 */
#include "morvanelib/lobby/lobbystatement.h"

namespace {

CString QuotedText(const CString& text)
{
    CString quoted("\"");
    for (int index = 0; index < text.GetLength(); ++index) {
        const char character = text.GetAt(index);
        // Doubling keeps the end of a text recognisable: a"b is shown as "a""b".
        quoted += character == '"' ? CString("\"\"") : CString::FromChar(character);
    }
    return quoted + "\"";
}

CString LogForm(const CLobbyStatement::CValue& value)
{
    switch (value.kind) {
    case CLobbyStatement::EKind::Text:
        return QuotedText(value.text);
    case CLobbyStatement::EKind::Secret:
        return "\"***\"";
    case CLobbyStatement::EKind::NewId:
        return "0";
    case CLobbyStatement::EKind::Number:
        // A number was already turned into digits when added, so its text is returned bare.
        break;
    }
    return value.text;
}

} // namespace

CLobbyStatement& CLobbyStatement::Text(const CString& value)
{
    m_values.push_back({EKind::Text, value});
    return *this;
}

CLobbyStatement& CLobbyStatement::Number(int value)
{
    m_values.push_back({EKind::Number, CString::FromInt(value)});
    return *this;
}

CLobbyStatement& CLobbyStatement::Unsigned(unsigned int value)
{
    // Shares the Number kind but is converted as unsigned, so 4000000000 does not turn negative.
    m_values.push_back({EKind::Number, CString::FromUnsigned(value)});
    return *this;
}

CLobbyStatement& CLobbyStatement::Secret(const CString& value)
{
    m_values.push_back({EKind::Secret, value});
    return *this;
}

CLobbyStatement& CLobbyStatement::NewId()
{
    m_values.push_back({EKind::NewId, CString()});
    return *this;
}

CLobbyStatement& CLobbyStatement::OrderedById()
{
    m_orderedById = true;
    return *this;
}

CString CLobbyStatement::ToLogText() const
{
    CString text;
    size_t next = 0;
    for (int index = 0; index < m_template.GetLength(); ++index) {
        const char character = m_template.GetAt(index);
        // Inserted values are not scanned again, so a "?" inside a name uses up no value. A mark
        // without a value stays: "a = ? AND b = ?" with only 7 gives "a = 7 AND b = ?".
        if (character == '?' && next < m_values.size())
            text += LogForm(m_values[next++]);
        else
            text += CString::FromChar(character);
    }
    return text;
}
