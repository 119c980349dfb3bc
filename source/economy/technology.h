#pragma once

#include <memory>

#include "morvanelib/core/array.h"
#include "morvanelib/core/hashtable.h"
#include "morvanelib/core/string.h"

class CTokenReader;

// What technology categories and folders share: a key of "technology.txt"
// with its keyword id, which saved data uses as a key, its name in the
// player's language and its index in the database.
class CTechnologyTopObject
{
public:
    CTechnologyTopObject(const CString& key, int index);
    virtual ~CTechnologyTopObject() = default;

    virtual CString GetName() const { return m_name; }
    virtual CString GetShortName() const;
    virtual bool IsValid() const { return true; }

    int GetKeywordId() const { return m_keywordId; }
    const CString& GetKey() const { return m_key; }
    int GetIndex() const { return m_index; }

private:
    int m_keywordId;
    CString m_key;
    CString m_name;
    int m_index;
};

// A kind of practical experience that research, buildings and combat add
// to; index 0 is the null category, "nocategory".
class CTechnologyCategory : public CTechnologyTopObject
{
public:
    using CTechnologyTopObject::CTechnologyTopObject;
};

class CNullTechnologyCategory : public CTechnologyCategory
{
public:
    CNullTechnologyCategory() : CTechnologyCategory("nocategory", 0) {}
    bool IsValid() const override { return false; }
};

// A group of technologies for display and for the computer players; index 0
// is the null folder, "noFolder".
class CTechnologyFolder : public CTechnologyTopObject
{
public:
    using CTechnologyTopObject::CTechnologyTopObject;
};

class CNullTechnologyFolder : public CTechnologyFolder
{
public:
    CNullTechnologyFolder() : CTechnologyFolder("noFolder", 0) {}
    bool IsValid() const override { return false; }
};

// Stand-in until the technology database comes: a technology known by its
// key.
class CTechnology
{
public:
    const CString& GetKey() const { return m_key; }

private:
    CString m_key;
};

struct CTechnologyTopObjectKey
{
    const CString& operator()(const CTechnologyTopObject& object) const { return object.GetKey(); }
};

// The entries of one kind of "technology.txt" by index and by key; index 0
// holds the kind's shared null object, which the table does not own.
template <class T>
class CTechnologyTopObjectTable
{
public:
    explicit CTechnologyTopObjectTable(T* null) : m_null(null) {}
    CTechnologyTopObjectTable(const CTechnologyTopObjectTable&) = delete;
    CTechnologyTopObjectTable& operator=(const CTechnologyTopObjectTable&) = delete;
    ~CTechnologyTopObjectTable() { RemoveAll(); }

    void AddNull() { Add(m_null); }
    void Add(T* object)
    {
        m_objects.Add(object);
        m_names.Insert(object);
    }
    void RemoveAll()
    {
        m_names.RemoveAll();
        for (T* object : m_objects) {
            if (object != m_null)
                delete object;
        }
        m_objects.RemoveAll();
    }
    // Exact and case-sensitive; the later of two equal keys.
    T* Find(const CString& key) const { return m_names.Find(key); }
    T* GetAt(int index) const { return m_objects.GetAt(index); }
    int GetSize() const { return m_objects.GetSize(); }
    const CArray<T*>& GetAll() const { return m_objects; }

private:
    T* m_null;
    CArray<T*> m_objects;
    CHashTable<T, CTechnologyTopObjectKey> m_names{511};
};

// The technology categories and folders of "technology.txt". Until the
// file is read it holds the null category alone; it holds no technologies
// yet.
class CTechnologyDataBase
{
public:
    CTechnologyDataBase();

    // Null, not the null object, when no entry has the key.
    CTechnologyCategory* GetCategoryByName(const CString& name) const { return m_categories.Find(name); }
    CTechnologyFolder* GetFolderByName(const CString& name) const { return m_folders.Find(name); }
    // The index must be below the count.
    CTechnologyCategory* GetCategory(int index) const { return m_categories.GetAt(index); }
    CTechnologyFolder* GetFolder(int index) const { return m_folders.GetAt(index); }
    // The null entries included.
    int GetNumberOfCategories() const { return m_categories.GetSize(); }
    int GetNumberOfFolders() const { return m_folders.GetSize(); }
    static const CArray<CTechnologyCategory*>& GetCategories();

    const CTechnology* GetTechnologyByName(const CString& name) const;

    // Empties the database and reads the categories and folders of the top
    // file.
    void ReadTopObjects(CTokenReader& reader);

private:
    void ReadCategories(CTokenReader& reader);
    void ReadFolders(CTokenReader& reader);

    CTechnologyTopObjectTable<CTechnologyCategory> m_categories;
    CTechnologyTopObjectTable<CTechnologyFolder> m_folders;
};

// Made on first use.
CTechnologyDataBase& GetTechnologyDataBase();
void DestroyTechnologyDataBase();
// The shared null objects, kept until shut-down.
CTechnologyCategory* GetNullTechnologyCategory();
CTechnologyFolder* GetNullTechnologyFolder();

// Reads "technology.txt": a brace list of category keys under "categories"
// and one of folder keys under "folders".
void ReadTechnologyTopObjects(std::unique_ptr<CTokenReader> reader);
