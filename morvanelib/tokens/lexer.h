#pragma once

#include <memory>

#include "morvanelib/tokens/token.h"

class CAbstractStream;
class CString;

// Cuts a character source into tokens, one per NextToken, with one token of
// look-ahead for the token reader. The lexer owns its source.
class CLexer
{
public:
    // Builds the keyword registry when no lexer has yet.
    explicit CLexer(CAbstractStream* source);
    virtual ~CLexer();
    CLexer(const CLexer&) = delete;
    CLexer& operator=(const CLexer&) = delete;

    // True when a token was read into the current token; false at the end of
    // the input, and again on every later call. A pending token (see Peek) is
    // delivered again without reading.
    // Inline, as the reader calls both for every token.
    bool NextToken()
    {
        if (!m_pending)
            return ReadToken();
        m_pending = false;
        return m_lastResult;
    }
    virtual bool IsBinary() const = 0;

    // Makes sure a token is pending; at the end of the input its code is 19.
    void Peek()
    {
        if (m_pending)
            return;
        m_lastResult = ReadToken();
        if (!m_lastResult)
            m_token.type = kTokenEnd;
        m_pending = true;
    }
    CToken& GetToken() { return m_token; }
    const CString& GetFileName() const;
    // The line, counted from 1, of the last character the source delivered.
    virtual int GetLineNumber() const;

protected:
    // Reads the next token from the source into the current token.
    virtual bool ReadToken() = 0;

    std::unique_ptr<CAbstractStream> m_source;
    bool m_lastResult = false;
    bool m_pending = false;
    CToken m_token;
};
