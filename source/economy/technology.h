#pragma once

#include "morvanelib/core/array.h"
#include "morvanelib/core/string.h"

// A kind of practical experience that research and buildings add to, known
// by its key; index 0 is the null category, "nocategory".
class CTechnologyCategory
{
public:
    CTechnologyCategory(const CString& key, int index) : m_key(key), m_index(index) {}
    virtual ~CTechnologyCategory() = default;

    const CString& GetKey() const { return m_key; }
    int GetIndex() const { return m_index; }

private:
    CString m_key;
    int m_index;
};

// Stand-in until research comes: a technology known by its key.
class CTechnology
{
public:
    const CString& GetKey() const { return m_key; }

private:
    CString m_key;
};

// So far without technology data: the null category alone, and no
// technologies.
class CTechnologyDataBase
{
public:
    CTechnologyDataBase();

    int GetCategoryCount() const { return m_categories.GetSize(); }
    const CTechnologyCategory& GetCategoryAt(int index) const { return *m_categories.GetAt(index); }
    // Null when no category has the key, compared without regard to the
    // case of A to Z.
    const CTechnologyCategory* GetCategoryByName(const CString& name) const;
    const CTechnology* GetTechnologyByName(const CString& name) const;

private:
    CArray<const CTechnologyCategory*> m_categories;
};

CTechnologyDataBase& GetTechnologyDataBase();
// The category "nocategory".
const CTechnologyCategory* GetNullTechnologyCategory();
