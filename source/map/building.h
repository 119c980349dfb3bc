#pragma once

#include <memory>

#include "morvanelib/core/array.h"
#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/hashtable.h"
#include "morvanelib/core/string.h"
#include "morvanelib/tokens/persistent.h"
#include "source/modifiers/modifier.h"

class CBuildingDataBase;
class CTechnology;
class CTechnologyCategory;

// One kind of province improvement: its effect per level (one modifier type
// and value), its construction data and its display flags.
class CBuilding : public CModifierEntry, public CPersistent
{
public:
    CBuilding(const CString& name, int index);

    void ReadField(CTokenReader& reader, int key) override;

    virtual CString GetName() const { return m_displayName; }
    virtual CString GetShortName() const;
    virtual bool IsReal() const { return true; }
    // The effect of one level.
    virtual CString GetEffectsText() const;

    const CString& GetKey() const { return m_name; }
    int GetKeywordId() const { return m_keywordId; }
    int GetIndex() const { return m_index; }
    CFixedPoint GetCost() const { return m_cost; }
    int GetTime() const { return m_time; }
    bool IsCapital() const { return m_isCapital; }
    bool IsPort() const { return m_isPort; }
    bool IsOnMap() const { return m_isOnMap; }
    bool IsVisible() const { return m_visibility; }
    int GetMaxLevel() const { return m_maxLevel; }
    bool NeedsConfirm() const { return m_confirm; }
    bool HasOrientation() const { return m_orientation; }
    CFixedPoint GetCompletionSize() const { return m_completionSize; }
    const CTechnologyCategory* GetCompletionCategory() const { return m_completionCategory; }
    CTechnology* GetEnablingTechnology() const { return m_enablingTechnology; }
    void SetEnablingTechnology(CTechnology* technology) { m_enablingTechnology = technology; }
    const CArray<CBuilding*>& GetPrerequisites() const { return m_prerequisites; }
    const CArray<CBuilding*>& GetNotIfExists() const { return m_notIfExists; }

    int GetProvinceCount() const { return m_provinceCount; }
    void ResetProvinceCount() { m_provinceCount = 0; }
    void AddProvince() { ++m_provinceCount; }

    // Turns the names of the prerequisite and exclusion lists into types.
    void ResolveNames(const CBuildingDataBase& dataBase);
    void ResolveCompletionCategory();

private:
    CTechnology* m_enablingTechnology = nullptr;
    int m_keywordId;
    CString m_name;
    CString m_displayName;
    int m_index;
    CFixedPoint m_cost;
    int m_time = 0;
    bool m_isCapital = false;
    bool m_isPort = false;
    int m_maxLevel = 99;
    CString m_onCompletion;
    const CTechnologyCategory* m_completionCategory;
    CFixedPoint m_completionSize;
    bool m_isOnMap = false;
    bool m_visibility = false;
    int m_provinceCount = 0;
    CArray<CBuilding*> m_prerequisites;
    CArray<CString> m_prerequisiteNames;
    CArray<CBuilding*> m_notIfExists;
    CArray<CString> m_notIfExistsNames;
    bool m_confirm = false;
    bool m_orientation = false;
};

// The type that stands for no building, index 0.
class CNullBuilding : public CBuilding
{
public:
    CNullBuilding() : CBuilding("nobuilding", 0) {}
    bool IsReal() const override { return false; }
};

CBuilding* GetNullBuilding();
// Made again on next use, with the display name of the texts then installed.
void DestroyNullBuilding();

struct CBuildingKey
{
    const CString& operator()(const CBuilding& building) const { return building.GetKey(); }
};

// The building types of "buildings.txt" by name and by index; index 0 is
// the null type.
class CBuildingDataBase
{
public:
    CBuildingDataBase();
    CBuildingDataBase(const CBuildingDataBase&) = delete;
    CBuildingDataBase& operator=(const CBuildingDataBase&) = delete;
    ~CBuildingDataBase();

    // Reads the whole file and deletes the reader.
    void Load(std::unique_ptr<CTokenReader> reader);

    // Exact and case-sensitive; the later of two equal names.
    CBuilding* GetBuildingByName(const CString& name) const { return m_names.Find(name); }
    CBuilding* GetBuilding(int index) const { return m_buildings.GetAt(index); }
    int GetBuildingCount() const { return m_buildings.GetSize(); }
    CBuilding* GetNavalBaseType() const { return m_navalBaseType; }
    CBuilding* GetAirBaseType() const { return m_airBaseType; }

    // Once the technology categories exist.
    void ResolveCompletionCategories();

private:
    void RemoveAll();
    void Add(CBuilding* building);

    CHashTable<CBuilding, CBuildingKey> m_names{511};
    CArray<CBuilding*> m_buildings;
    CBuilding* m_navalBaseType;
    CBuilding* m_airBaseType;
};

CBuildingDataBase& GetBuildingDataBase();
void DestroyBuildingDataBase();
