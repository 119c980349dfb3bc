/*
 * Ties a lexer to its source, which answers for name and line, and starts it on an empty word
 * token.
 */
#include "morvanelib/tokens/lexer.h"

#include "morvanelib/io/abstractstream.h"
#include "morvanelib/tokens/keywordregistry.h"

CLexer::CLexer(CAbstractStream* source) : m_source(source), m_token()
{
    InitKeywordTree();
    m_token.SetText(kTokenWord, "", 0);
}

CLexer::~CLexer() = default;

const CString& CLexer::GetFileName() const
{
    return m_source->GetName();
}

int CLexer::GetLineNumber() const
{
    return m_source->GetLine();
}
