#include "morvanelib/tokens/lexer.h"

#include "morvanelib/io/abstractstream.h"
#include "morvanelib/tokens/keywordregistry.h"

CLexer::CLexer(CAbstractStream* source) : m_source(source), m_token()
{
    InitKeywordTree();
    m_token.type = kTokenWord;
    m_token.text[0] = '\0';
}

CLexer::~CLexer() = default;

bool CLexer::NextToken()
{
    if (m_pending)
    {
        m_pending = false;
        return m_lastResult;
    }
    return ReadToken();
}

void CLexer::Peek()
{
    if (m_pending)
    {
        return;
    }
    m_lastResult = ReadToken();
    if (!m_lastResult)
    {
        m_token.type = kTokenEnd;
    }
    m_pending = true;
}

const CString& CLexer::GetFileName() const
{
    return m_source->GetName();
}

int CLexer::GetLineNumber() const
{
    return m_source->GetLine();
}
