#pragma once

#include <memory>

#include "morvanelib/core/array.h"
#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/hashtable.h"
#include "morvanelib/core/string.h"
#include "morvanelib/tokens/persistent.h"
#include "source/events/meantimetohappen.h"
#include "source/script/effect.h"
#include "source/script/trigger.h"

class CCountryTag;
class CEventScope;
class CIdeology;
class CProvince;
class CSubUnitDefinition;
class CTokenReader;

// One kind of rebels: the regiment they raise, the ideology they favour,
// where they may roam, what they fight for and how likely they rise. Read
// once from "rebel_types.txt" and never written.
class CRebelType : public CPersistent
{
public:
    CRebelType(const CString& key, int keyId);

    void ReadField(CTokenReader& reader, int key) override;

    int GetKeyId() const { return m_keyId; }
    const CString& GetKey() const { return m_key; }
    CString GetTitle() const;
    CString GetNameKey() const { return m_key + "_name"; }
    CString GetDescKey() const { return m_key + "_desc"; }
    CString GetArmyKey() const { return m_key + "_army"; }

    // The weights, base in thousandths times the factor of each modifier
    // that holds in the scope.
    CFixedPoint EvaluateSpawnChance(CEventScope& scope);
    CFixedPoint EvaluateMovement(CEventScope& scope);
    bool IsSiegeWon(CEventScope& scope) { return m_siegeWonTrigger.IsTrue(scope); }
    void ApplySiegeWonEffect(CEventScope& scope) { m_siegeWonEffect.Execute(scope, 0); }
    CString GetSiegeWonEffectText(const CEventScope& scope);
    // The country rebels of an independence type would free in the
    // province: a core, or a country whose capital is the province or beside
    // it, that does not exist; the null tag when none.
    CCountryTag ChooseIndependenceTag(const CProvince* province) const;

    const CMeanTimeToHappen& GetSpawnChance() const { return m_spawnChance; }
    const CMeanTimeToHappen& GetMovementEvaluation() const { return m_movementEvaluation; }
    CAndTrigger& GetCanEnforceTrigger() { return m_canEnforceTrigger; }
    CEffect& GetDemandsEnforcedEffect() { return m_demandsEnforcedEffect; }
    int GetArea() const { return m_area; }
    CIdeology* GetIdeology() const { return m_ideology; }
    const CSubUnitDefinition* GetUnit() const { return m_unit; }
    int GetDefection() const { return m_defection; }
    int GetIndependence() const { return m_independence; }
    int GetDefectDelay() const { return m_defectDelay; }
    bool IsResilient() const { return m_resilient; }
    bool IsReinforcing() const { return m_reinforcing; }
    bool IsSmart() const { return m_smart; }
    bool IsAutoConvert() const { return m_autoConvert; }

private:
    int m_keyId;
    CString m_key;
    CMeanTimeToHappen m_spawnChance;
    CMeanTimeToHappen m_movementEvaluation;
    CAndTrigger m_siegeWonTrigger;
    CAndTrigger m_canEnforceTrigger;
    CEffect m_siegeWonEffect;
    CEffect m_demandsEnforcedEffect;
    // 1 when the rebels may roam any province, 0 when bound to their
    // country's.
    int m_area = 1;
    CIdeology* m_ideology;
    const CSubUnitDefinition* m_unit;
    int m_defection = 0;
    int m_independence = 0;
    // Months a province must be held before it defects or breaks away.
    int m_defectDelay;
    bool m_resilient = false;
    bool m_reinforcing = false;
    bool m_smart = false;
    bool m_autoConvert = false;
};

struct CRebelTypeKey
{
    const CString& operator()(const CRebelType& type) const { return type.GetKey(); }
};

// The rebel types by name and in file order; a type's index is its place
// in the file.
class CRebelTypeDataBase
{
public:
    CRebelTypeDataBase() = default;
    CRebelTypeDataBase(const CRebelTypeDataBase&) = delete;
    CRebelTypeDataBase& operator=(const CRebelTypeDataBase&) = delete;
    ~CRebelTypeDataBase();

    // Replaces the types by those of the file.
    void Load(std::unique_ptr<CTokenReader> reader);

    // Null when no type has the key; keys compare exactly.
    CRebelType* Find(const CString& key) const { return m_names.Find(key); }
    int GetCount() const { return m_types.GetSize(); }
    CRebelType* GetAt(int index) const { return m_types.GetAt(index); }
    // Null when no type was read under the key's keyword id.
    CRebelType* FindByKeyId(int keyId) const;
    // The type of the faction holding a rebel-held province, else the type
    // most likely to rise there (the first on a tie); null when none scores
    // above 0.
    CRebelType* GetRebelTypeForProvince(const CProvince& province) const;

private:
    void RemoveAll();

    CHashTable<CRebelType, CRebelTypeKey> m_names{511};
    CArray<CRebelType*> m_types;
};

// Created on first use.
CRebelTypeDataBase& GetRebelTypeDataBase();
void DestroyRebelTypeDataBase();
