#pragma once

#include "morvanelib/string.h"
#include "source/countrytag.h"
#include "source/rawblock.h"

// The counter type key of a unit whose counter shows no brigade type.
extern const CString kUnknownCounterType;
// The type names of a land unit, a fleet and an air group without a typed
// first sub-unit.
extern const CString kDefaultLandTypeName;
extern const CString kDefaultNavalTypeName;
extern const CString kDefaultAirTypeName;
// The graphical culture of a unit without sub-units.
extern const CString kDefaultGraphicalCulture;

class CKovIdler;

// Stand-ins until units come: the units of a country, kept as their saved
// blocks; there is no unit tree yet, so every unit is at the top.
class CUnit : public CRawBlock
{
public:
    // Levels 0 theatre, 1 army group, 2 army, 3 corps, 4 division, 5 fleet, 6 air group.
    explicit CUnit(int level) : m_level(level) {}

    int GetLevel() const { return m_level; }
    void SetLevel(int level) { m_level = level; }
    // The keyword of the level.
    int GetLevelToken() const;
    CUnit* GetParent() const { return nullptr; }
    bool IsTopLevel() const { return GetParent() == nullptr; }
    // Based on a carrier, which writes the unit in its own block; there are
    // no carriers yet.
    bool IsBasedOnCarrier() const { return false; }
    virtual bool IsArmy() const { return false; }

    const CCountryTag& GetOwner() const { return m_owner; }
    void SetOwner(const CCountryTag& owner) { m_owner = owner; }
    void SetMapObject(CKovIdler* idler) { m_idler = idler; }
    void MarkNew() { m_new = true; }

private:
    int m_level;
    CCountryTag m_owner;
    CKovIdler* m_idler = nullptr;
    bool m_new = false;
};

class CArmy : public CUnit
{
public:
    using CUnit::CUnit;

    bool IsArmy() const override { return true; }
    // Carried by a fleet or by air units, which write the army; there are no
    // carriers yet.
    bool IsOnTransport() const { return false; }
    bool IsOnPlane() const { return false; }
};

class CNavy : public CUnit
{
public:
    CNavy() : CUnit(5) {}
};

class CAir : public CUnit
{
public:
    CAir() : CUnit(6) {}
};

// The level of a level keyword (theatre, armygroup, army, corps, division,
// navy, air), -1 for any other keyword.
int GetUnitLevelFromToken(int keyword);
