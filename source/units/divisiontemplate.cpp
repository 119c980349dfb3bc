#include "source/units/divisiontemplate.h"

#include <optional>

#include "morvanelib/tokens/keywordregistry.h"
#include "morvanelib/tokens/lexer.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/units/subunitdatabase.h"

namespace {

constexpr int kShortestName = 2;

// The token the text reader makes of a type key, so that a key which is also
// a keyword is written as one, as it was read.
CToken KeyToken(const CString& key)
{
    CToken token;
    const std::optional<int> id = FindKeywordId(key.GetCharPtr());
    return token.SetKeyword(id ? *id : kTokenString, key);
}

} // namespace

CDivisionTemplate& CDivisionTemplate::operator=(const CDivisionTemplate& other)
{
    if (other.m_name.GetLength() >= kShortestName)
        m_name = other.m_name;
    m_brigades = other.m_brigades;
    return *this;
}

void CDivisionTemplate::Read(CTokenReader& reader)
{
    m_brigades.RemoveAll();
    const CSubUnitDataBase& types = GetSubUnitDataBase();
    CLexer& lexer = *reader.GetLexer();
    while (lexer.NextToken() && lexer.GetToken().type != kTokenCloseBrace) {
        if (const CSubUnitDefinition* type = types.GetSubUnit(CString(lexer.GetToken().text)))
            m_brigades.AddTail(type);
    }
}

// The keys share one line, as a list of bare values does.
void CDivisionTemplate::WriteFields(CTokenWriter& writer)
{
    if (m_brigades.IsEmpty())
        return;
    writer.WriteIndent();
    for (auto* node = m_brigades.GetHead(); node; node = node->next) {
        writer.WriteValueToken(KeyToken(node->value->GetKey()));
        writer.WriteTokenId(kTokenSpace);
    }
    writer.WriteTokenId(kTokenLineBreak);
}
