#pragma once

#include <memory>

#include "morvanelib/core/array.h"
#include "morvanelib/core/hashtable.h"
#include "morvanelib/core/string.h"
#include "morvanelib/tokens/persistent.h"

class CTokenReader;

// A named family of unit models and pictures, numbered from 1 in the order of
// its file.
class CGraphicalCultureType : public CPersistent
{
public:
    CGraphicalCultureType(const CString& name, int number);

    // The localised text whose key is the name.
    virtual CString GetDisplayName() const;

    const CString& GetName() const { return m_name; }
    int GetNumber() const { return m_number; }
    int GetKeywordId() const { return m_keywordId; }

private:
    int m_keywordId;
    CString m_name;
    int m_number;
};

// Stands for no culture: "noCultureType", number 0.
class CNullGraphicalCultureType : public CGraphicalCultureType
{
public:
    CNullGraphicalCultureType();

    virtual bool IsValid() const { return false; }
};

// The one null culture, made on first use.
CNullGraphicalCultureType* GetNullGraphicalCultureType();

struct CGraphicalCultureName
{
    const CString& operator()(const CGraphicalCultureType& type) const { return type.GetName(); }
};

// The culture types by name and by number; it owns them, all but the null
// culture.
class CGraphicalCultureTypes
{
public:
    CGraphicalCultureTypes();
    CGraphicalCultureTypes(const CGraphicalCultureTypes&) = delete;
    CGraphicalCultureTypes& operator=(const CGraphicalCultureTypes&) = delete;
    ~CGraphicalCultureTypes();

    // A new culture numbered after the last one; a name already there is
    // shadowed by it.
    CGraphicalCultureType* Add(const CString& name);
    void AddNull();
    CGraphicalCultureType* Find(const CString& name) const;
    // The culture of that number; null outside the table.
    CGraphicalCultureType* GetByNumber(int number) const;
    int GetSize() const { return m_byNumber.GetSize(); }

private:
    void Insert(CGraphicalCultureType* type);

    CHashTable<CGraphicalCultureType, CGraphicalCultureName> m_byName;
    CArray<CGraphicalCultureType*> m_byNumber;
};

// The registry, made on first use.
CGraphicalCultureTypes& GetGraphicalCultureTypes();
// Deletes the registry and its cultures; a later GetGraphicalCultureTypes
// makes an empty one.
void DestroyGraphicalCultureTypes();
// Fills an empty registry with the null culture, then one culture per token
// of the file, in order.
void ReadGraphicalCultureTypes(std::unique_ptr<CTokenReader> reader);
// The last culture read with exactly the name; null when none has it.
CGraphicalCultureType* FindGraphicalCultureType(const CString& name);
