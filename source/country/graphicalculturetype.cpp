#include "source/country/graphicalculturetype.h"

#include "morvanelib/tokens/lexer.h"
#include "morvanelib/tokens/tokenreader.h"

CGraphicalCultureTypes::~CGraphicalCultureTypes()
{
    RemoveAll();
}

void CGraphicalCultureTypes::Add(const CString& name)
{
    m_types.Add(new CGraphicalCultureType(name));
}

void CGraphicalCultureTypes::RemoveAll()
{
    for (CGraphicalCultureType* type : m_types)
        delete type;
    m_types.RemoveAll();
}

CGraphicalCultureType* CGraphicalCultureTypes::Find(const CString& name) const
{
    for (int index = m_types.GetSize() - 1; index >= 0; --index) {
        if (m_types.GetAt(index)->GetName() == name)
            return m_types.GetAt(index);
    }
    return nullptr;
}

CGraphicalCultureTypes& GetGraphicalCultureTypes()
{
    static CGraphicalCultureTypes types;
    return types;
}

CGraphicalCultureType* FindGraphicalCultureType(const CString& name)
{
    return GetGraphicalCultureTypes().Find(name);
}

void ReadGraphicalCultureTypes(std::unique_ptr<CTokenReader> reader)
{
    CLexer& lexer = *reader->GetLexer();
    while (lexer.NextToken())
        GetGraphicalCultureTypes().Add(lexer.GetToken().text);
}
