/*
 * Keeps one registry of graphical cultures, which can be looked up by name or by number.
 * ReadGraphicalCultureTypes throws away the old registry, adds the shared null culture and then
 * one culture per token. A culture's number is its index in the number array, so the null culture
 * has to go in first for the numbers to start at 1.
 */
#include "source/country/graphicalculturetype.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "morvanelib/tokens/lexer.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/common/localisedtext.h"

namespace
{
constexpr unsigned int kCultureBuckets = 511;
const CString kNullCultureName = "noCultureType";

std::unique_ptr<CGraphicalCultureTypes>& Registry()
{
    static std::unique_ptr<CGraphicalCultureTypes> registry;
    return registry;
}
} // namespace

CGraphicalCultureType::CGraphicalCultureType(const CString& name, int number)
    : m_keywordId(GetOrAddKeywordId(name)), m_name(name), m_number(number)
{
}

CString CGraphicalCultureType::GetDisplayName() const
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), m_name);
}

CNullGraphicalCultureType::CNullGraphicalCultureType() : CGraphicalCultureType(kNullCultureName, 0)
{
}

CNullGraphicalCultureType* GetNullGraphicalCultureType()
{
    static CNullGraphicalCultureType nullCulture;
    return &nullCulture;
}

CGraphicalCultureTypes::CGraphicalCultureTypes() : m_byName(kCultureBuckets)
{
}

CGraphicalCultureTypes::~CGraphicalCultureTypes()
{
    // The name table is emptied first, so it never points at deleted cultures. The null culture is
    // a function's static object and must not be deleted; the next registry takes in the same one.
    m_byName.RemoveAll();
    for (CGraphicalCultureType* type : m_byNumber) {
        if (type != GetNullGraphicalCultureType())
            delete type;
    }
}

void CGraphicalCultureTypes::Insert(CGraphicalCultureType* type)
{
    m_byName.Insert(type);
    m_byNumber.Add(type);
}

CGraphicalCultureType* CGraphicalCultureTypes::Add(const CString& name)
{
    // The size before insertion is the new index: with only the null culture present it is 1.
    CGraphicalCultureType* type = new CGraphicalCultureType(name, m_byNumber.GetSize());
    Insert(type);
    return type;
}

void CGraphicalCultureTypes::AddNull()
{
    Insert(GetNullGraphicalCultureType());
}

CGraphicalCultureType* CGraphicalCultureTypes::Find(const CString& name) const
{
    return m_byName.Find(name);
}

CGraphicalCultureType* CGraphicalCultureTypes::GetByNumber(int number) const
{
    return number >= 0 && number < m_byNumber.GetSize() ? m_byNumber.GetAt(number) : nullptr;
}

CGraphicalCultureTypes& GetGraphicalCultureTypes()
{
    std::unique_ptr<CGraphicalCultureTypes>& registry = Registry();
    if (!registry)
        registry = std::make_unique<CGraphicalCultureTypes>();
    return *registry;
}

void DestroyGraphicalCultureTypes()
{
    // Pointers to cultures from this registry, save the null one, dangle from here on and must be
    // looked up again.
    Registry().reset();
}

CGraphicalCultureType* FindGraphicalCultureType(const CString& name)
{
    return GetGraphicalCultureTypes().Find(name);
}

void ReadGraphicalCultureTypes(std::unique_ptr<CTokenReader> reader)
{
    // A second start-up read (a world loaded after the graphics) numbers the
    // file afresh rather than after the first copy.
    DestroyGraphicalCultureTypes();
    CGraphicalCultureTypes& types = GetGraphicalCultureTypes();
    types.AddNull();
    CLexer& lexer = *reader->GetLexer();
    // A repeated name still takes a number of its own: the tokens a, b, a become 1, 2 and 3, and
    // finding a gives number 3.
    while (lexer.NextToken())
        types.Add(lexer.GetToken().text);
}
