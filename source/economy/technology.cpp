#include "source/economy/technology.h"

namespace {

CString UpperCase(CString text)
{
    text.ToUpperAscii();
    return text;
}

} // namespace

CTechnologyDataBase::CTechnologyDataBase()
{
    m_categories.Add(GetNullTechnologyCategory());
}

const CTechnologyCategory* CTechnologyDataBase::GetCategoryByName(const CString& name) const
{
    for (const CTechnologyCategory* category : m_categories) {
        if (UpperCase(category->GetKey()) == UpperCase(name))
            return category;
    }
    return nullptr;
}

const CTechnology* CTechnologyDataBase::GetTechnologyByName(const CString&) const
{
    return nullptr;
}

CTechnologyDataBase& GetTechnologyDataBase()
{
    static CTechnologyDataBase dataBase;
    return dataBase;
}

const CTechnologyCategory* GetNullTechnologyCategory()
{
    static const CTechnologyCategory nullCategory("nocategory", 0);
    return &nullCategory;
}
