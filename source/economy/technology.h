#pragma once

#include <memory>
#include <string_view>

#include "morvanelib/core/array.h"
#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/hashtable.h"
#include "morvanelib/core/list.h"
#include "morvanelib/core/string.h"
#include "source/economy/techstatistics.h"

class CAndTrigger;
class CBuilding;
class CCountryTag;
class CSubUnitDefinition;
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

// One entry of a technology's research bonus: the category whose ability
// speeds its research, and how much it counts.
struct CResearchBonus
{
    const CTechnologyCategory* category;
    CFixedPoint weight;
};

// A technology of the technologies folder: what one level adds to a
// country (its statistics, the increments of sub-unit types, build-cost and
// build-time modifiers, the unit and building it enables) and what governs
// its research (years, difficulty, categories, conditions).
class CTechnology : public CTechStatistics
{
public:
    // The modifier arrays are sized to the sub-unit database.
    CTechnology(const CString& key, int index);
    CTechnology(const CTechnology&) = delete;
    CTechnology& operator=(const CTechnology&) = delete;
    ~CTechnology() override;

    void ReadField(CTokenReader& reader, int key) override;

    virtual CString GetName() const { return m_name; }
    virtual CString GetShortName() const;
    virtual bool IsValid() const { return true; }

    // False once a single-level technology is researched; otherwise whether
    // the allow conditions hold for the country.
    bool CanResearch(const CCountryTag& tag) const;

    // The texts of the technology screen and the research message
    // (source/economy/technologytexts.cpp).
    // The country's own text of the level, else the level's, else the key's.
    CString GetDescriptionText(const CCountryTag& tag, int level) const;
    // Why the country cannot research it.
    CString GetResearchBlockText(const CCountryTag& tag) const;
    // What levels of it enable and add, for every sub-unit type or only for
    // the filter's.
    CString GetEnablesText(int levels, const CSubUnitDefinition* filter = nullptr) const;

    int GetKeywordId() const { return m_keywordId; }
    const CString& GetKey() const { return m_key; }
    int GetIndex() const { return m_index; }
    bool CanChange() const { return m_change; }
    bool CanUpgrade() const { return m_canUpgrade; }
    const CTechnologyCategory* GetCompletionCategory() const { return m_onCompletion; }
    const CTechnologyFolder* GetFolder() const { return m_folder; }
    int GetDifficulty() const { return m_difficulty; }
    int GetStartYear() const { return m_startYear; }
    int GetFirstOffset() const { return m_firstOffset; }
    int GetAdditionalOffset() const { return m_additionalOffset; }
    bool IsOneLevelOnly() const { return m_additionalOffset == 0; }
    bool HasAllowConditions() const;
    const CList<CResearchBonus>& GetResearchBonus() const { return m_researchBonus; }
    const CList<CSubUnitDefinition*>& GetUnitBlocks() const { return m_unitBlocks; }
    bool HasUnitBlock(const CSubUnitDefinition& type) const;
    const CSubUnitDefinition* GetEnableUnit() const { return m_activateUnit; }
    const CBuilding* GetEnableBuilding() const { return m_activateBuilding; }
    // By sub-unit type index.
    const CArray<CFixedPoint>& GetBuildCostICModifiers() const { return m_buildCostIC; }
    const CArray<CFixedPoint>& GetBuildCostMPModifiers() const { return m_buildCostMP; }
    const CArray<CFixedPoint>& GetBuildTimeModifiers() const { return m_buildTime; }

private:
    void CheckId(CTokenReader& reader);
    void ReadResearchBonus(CTokenReader& reader);
    void ReadActivateUnit(CTokenReader& reader);
    void ReadActivateBuilding(CTokenReader& reader);
    void ReadAllow(CTokenReader& reader);
    bool ReadUnitBlock(CTokenReader& reader);

    int m_keywordId;
    CString m_key;
    CString m_name;
    int m_index;
    std::unique_ptr<CAndTrigger> m_allow;
    bool m_change = true;
    const CTechnologyCategory* m_onCompletion;
    const CTechnologyFolder* m_folder;
    CList<CSubUnitDefinition*> m_unitBlocks;
    CList<CResearchBonus> m_researchBonus;
    int m_startYear = 0;
    int m_firstOffset = 0;
    int m_additionalOffset = 0;
    int m_difficulty = 0;
    CArray<CFixedPoint> m_buildCostIC;
    CArray<CFixedPoint> m_buildCostMP;
    CArray<CFixedPoint> m_buildTime;
    const CSubUnitDefinition* m_activateUnit;
    const CBuilding* m_activateBuilding;
    bool m_canUpgrade = true;
};

// The technology that stands for none: key "notech", index 0.
class CNullTechnology : public CTechnology
{
public:
    CNullTechnology() : CTechnology("notech", 0) {}
    bool IsValid() const override { return false; }
};

struct CTechnologyTopObjectKey
{
    const CString& operator()(const CTechnologyTopObject& object) const { return object.GetKey(); }
    const CString& operator()(const CTechnology& technology) const { return technology.GetKey(); }
};

// The entries of one kind of the technology database by index and by key; index 0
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
    T* FindText(std::string_view key) const { return m_names.FindText(key); }
    T* GetAt(int index) const { return m_objects.GetAt(index); }
    int GetSize() const { return m_objects.GetSize(); }
    const CArray<T*>& GetAll() const { return m_objects; }

private:
    T* m_null;
    CArray<T*> m_objects;
    CHashTable<T, CTechnologyTopObjectKey> m_names{511};
};

// The technology categories and folders of "technology.txt" and the
// technologies of the technologies folder. It starts empty: the files put
// the null object of each kind first.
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

    // Null, not the null object, when no technology has the key: callers
    // test it.
    const CTechnology* GetTechnologyByName(const CString& name) const;
    // The same for a name that no CString holds, such as a token's text.
    const CTechnology* GetTechnologyByText(std::string_view name) const { return m_technologies.FindText(name); }
    // The index must be below the count, which counts the null technology.
    const CTechnology* GetTechnology(int index) const { return m_technologies.GetAt(index); }
    int GetNumberOfTechnologies() const { return m_technologies.GetSize(); }
    static const CArray<CTechnology*>& GetTechnologies();

    // Empties the database and reads the categories and folders of the top
    // file.
    void ReadTopObjects(CTokenReader& reader);
    // Leaves the null technology alone.
    void RemoveTechnologies();
    // Reads every technology of one file, with the next indexes.
    void LoadFile(CTokenReader& reader);

private:
    void ReadCategories(CTokenReader& reader);
    void ReadFolders(CTokenReader& reader);

    CTechnologyTopObjectTable<CTechnologyCategory> m_categories;
    CTechnologyTopObjectTable<CTechnologyFolder> m_folders;
    CTechnologyTopObjectTable<CTechnology> m_technologies;
};

// Made on first use.
CTechnologyDataBase& GetTechnologyDataBase();
void DestroyTechnologyDataBase();
// The shared null objects, kept until shut-down.
CTechnologyCategory* GetNullTechnologyCategory();
CTechnologyFolder* GetNullTechnologyFolder();
CTechnology* GetNullTechnology();

// Reads "technology.txt": a brace list of category keys under "categories"
// and one of folder keys under "folders".
void ReadTechnologyTopObjects(std::unique_ptr<CTokenReader> reader);

// Reads the "*.txt" files of the technologies folder after the top file,
// the sub-unit types, the buildings and the combat events: the base files,
// without those whose lower-cased name the mod also has, then the mod's.
void LoadTechnologyDatabase();
