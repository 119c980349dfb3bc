#pragma once

#include <vector>

#include "morvanelib/core/string.h"

// A statement for the lobby database: its template holds a "?" where each
// value goes, and the values are bound apart from it, so that no name or
// text a user sends can change what the statement does.
class CLobbyStatement
{
public:
    enum class EKind
    {
        Text,
        Number,
        // A password form: bound like a text, never shown.
        Secret,
        // The id of a new row, which the database makes.
        NewId,
    };
    struct CValue
    {
        EKind kind;
        CString text;
    };

    explicit CLobbyStatement(const CString& sqlTemplate) : m_template(sqlTemplate) {}

    CLobbyStatement& Text(const CString& value);
    CLobbyStatement& Number(int value);
    CLobbyStatement& Unsigned(unsigned int value);
    CLobbyStatement& Secret(const CString& value);
    CLobbyStatement& NewId();
    // A reader of the "last row" needs the rows in the order they were made.
    CLobbyStatement& OrderedById();

    const CString& GetTemplate() const { return m_template; }
    const std::vector<CValue>& GetValues() const { return m_values; }
    bool IsOrderedById() const { return m_orderedById; }

    // The statement as logs show it: texts between double quotes, a quote
    // inside one doubled, numbers bare, secrets as "***", a new id as 0.
    CString ToLogText() const;

private:
    CString m_template;
    std::vector<CValue> m_values;
    bool m_orderedById = false;
};
