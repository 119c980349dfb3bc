/*
 * Stores modifiers in an array that owns them, with a hash table beside it to find them by name.
 * The static database adds an array of direct pointers, indexed by an enum, so that code wanting a
 * well-known modifier needs no name lookup. Those pointers are filled by a separate step after
 * loading and refer to modifiers the array owns.
 */
#pragma once

#include <memory>

#include "morvanelib/core/array.h"
#include "morvanelib/core/hashtable.h"
#include "source/modifiers/staticmodifier.h"

class CTokenReader;

// Keys both databases' tables, so a triggered modifier is taken here as a CStaticModifier.
struct CModifierKey
{
    const CString& operator()(const CStaticModifier& modifier) const { return modifier.GetKey(); }
};

// Named modifiers in load order, found by exact name. A name loaded twice
// gives two modifiers; the one loaded last is found.
template <typename T>
class CModifierDataBase
{
public:
    CModifierDataBase() = default;
    // A copy would hold the same pointers and delete every modifier a second time.
    CModifierDataBase(const CModifierDataBase&) = delete;
    CModifierDataBase& operator=(const CModifierDataBase&) = delete;
    ~CModifierDataBase() { RemoveAll(); }

    // Null for an unknown name.
    T* GetModifier(const CString& name) const { return m_names.Find(name); }
    int GetSize() const { return m_modifiers.GetSize(); }
    T* GetAt(int index) const { return m_modifiers.GetAt(index); }

    // Takes ownership: the modifier must come from new and must not be deleted by the caller.
    void Add(T* modifier)
    {
        m_names.Insert(modifier);
        m_modifiers.Add(modifier);
    }

    void RemoveAll()
    {
        // The table goes first, so that it never refers to deleted modifiers.
        m_names.RemoveAll();
        for (T* modifier : m_modifiers)
            delete modifier;
        m_modifiers.RemoveAll();
    }

private:
    CHashTable<T, CModifierKey> m_names{511};
    // Owns the modifiers, including an earlier one whose name was loaded again.
    CArray<T*> m_modifiers;
};

// The well-known static modifiers that game code reaches directly.
enum EStaticModifierSlot : int
{
    // The values index both the slot pointers and the name list in the source file, so a new slot
    // needs its name at the same position there.
    kStaticModifierWar,
    kStaticModifierPeace,
    kStaticModifierWarExhaustion,
    kStaticModifierTotalBlockaded,
    kStaticModifierOverseas,
    kStaticModifierCoastal,
    kStaticModifierNonCoastal,
    kStaticModifierCoastalSea,
    kStaticModifierNoAdjacentControlled,
    kStaticModifierOutOfSupply,
    kStaticModifierBlockaded,
    kStaticModifierLandProvince,
    kStaticModifierSeaZone,
    kStaticModifierCore,
    kStaticModifierManpower,
    kStaticModifierNationalism,
    kStaticModifierRevoltRisk,
    kStaticModifierLandMaintenance,
    kStaticModifierNavalMaintenance,
    kStaticModifierBaseValues,
    kStaticModifierVeryEasyPlayer,
    kStaticModifierEasyPlayer,
    kStaticModifierHardPlayer,
    kStaticModifierVeryHardPlayer,
    kStaticModifierVeryEasyAi,
    kStaticModifierEasyAi,
    kStaticModifierHardAi,
    kStaticModifierVeryHardAi,
    kStaticModifierDisruptProduction,
    kStaticModifierDisruptResearch,
    kStaticModifierSpyLowerNationalUnity,
    kStaticModifierSpyRaiseNationalUnity,
    kStaticModifierSpyLowerNeutrality,
    kStaticModifierSpySupportResistance,
    kStaticModifierDissent,
    kStaticModifierNeutrality,
    // Stays last, as it gives the size of both arrays.
    kStaticModifierSlotCount
};

// The static and event modifiers, with the well-known ones at hand.
class CStaticModifierDataBase : public CModifierDataBase<CStaticModifier>
{
public:
    // Null until a load names it.
    CStaticModifier* GetNamed(EStaticModifierSlot slot) const { return m_slots[slot]; }
    // To be called again after further modifiers are added, or the slots keep what they had.
    void ResolveNamedSlots();

private:
    // Not owned; all null at first.
    CStaticModifier* m_slots[kStaticModifierSlotCount] = {};
};

using CTriggeredModifierDataBase = CModifierDataBase<CTriggeredModifier>;

CStaticModifierDataBase& GetStaticModifierDataBase();
CTriggeredModifierDataBase& GetTriggeredModifierDataBase();
// References to the database and pointers to its modifiers are invalid after this.
void DestroyStaticModifierDataBase();
void DestroyTriggeredModifierDataBase();

// Each reads one file to its end and deletes the reader.
void LoadStaticModifiers(CStaticModifierDataBase& dataBase, std::unique_ptr<CTokenReader> reader);
void LoadTriggeredModifiers(CTriggeredModifierDataBase& dataBase,
                            std::unique_ptr<CTokenReader> reader);
